#pragma once
// The layer a spline tube is developed on. A face that closes round its axis
// is one bend of a whole turn: as for a cylinder, its flat length is that of
// the fibre K t / 2 from the inner skin (the one nearer the axis), K being
// the compensation's K-factor, not that of the middle layer.

namespace compensation {
class CompensationTable;
}
class GePoint4;
class GeSplineSurface;
struct SplineMeasure;

// Moves the measure's offset from the measured skin onto that fibre. The
// face must close across its rulings; reference is a point on it.
// thickness is the sheet's. Nothing changes without a compensation or a
// K-factor from it, without a thickness or a measured side (1, 2 or 3), or
// when the face's inside cannot be told at the reference point.
void move_onto_tube_neutral_fibre(GeSplineSurface& face, const GePoint4& reference, double thickness,
                                  const compensation::CompensationTable* compensation, SplineMeasure& measure);
