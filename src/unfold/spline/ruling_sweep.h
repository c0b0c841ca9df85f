#pragma once
// The ruling sweep of a ruled spline face: it walks across the face, takes
// the iso-parameter line through each sampled point, accepts it as a ruling
// when it is straight and spans the whole parameter range, and groups
// consecutive rulings into planar pieces. The result is the list of dividing
// rulings between the pieces as pairs (first end, second end, first end,
// ...), the strip that the development lays flat. A twisted cell between two
// rulings that are not coplanar is split into two triangles, which adds its
// diagonal as a pair.
//
// A face that is not ruled (one curved iso-line, or one that stops short of
// the range end) is refused: false, with the result empty. Every walk is
// bounded, so a face the tracer cannot cross ends the sweep with false too.

#include "unfold/geometry/ge_point_array.h"

class GeSplineSurface;

struct RulingSweepSettings {
    double angle_tolerance = 0.1;       // tracing, and normal agreement of merged rulings (radians)
    double first_straightness = 1.0;    // an iso-line within this of its chord is straight...
    double largest_straightness = 2.0;  // ...or within a tolerance grown by 0.05 up to this
    double coplanarity = 0.001;         // distance of a ruling end from the plane of a piece
    double nudge_divisor = 5.0;         // a stalled walk advances by one step / (5 x this)
    double search_limit = 2.0;          // largest tolerance for finding points on the face
};

// The angle tolerance of a face closed across its rulings (a tube). Laid
// flat, its pieces of angle a fall short of the tube's perimeter by about
// a^2/24 of it: 4e-6 here, 0.003 mm round a 720 mm tube where the default
// 0.1 loses a quarter of a millimetre. Finer pieces cost more point
// look-ups, about four times the default's time for a whole tube.
inline constexpr double closed_tube_piece_angle = 0.01;

// Rulings along u (lines of constant v), swept from the corner (u start,
// v start). pairs is emptied first; pairs and pair_count are written only on
// success.
bool find_rulings_along_u(GeSplineSurface& surface, GePointArray& pairs, int& pair_count,
                          const RulingSweepSettings& settings = {});
// Rulings along v (lines of constant u); each sampled point is first
// confirmed on the face.
bool find_rulings_along_v(GeSplineSurface& surface, GePointArray& pairs, int& pair_count,
                          const RulingSweepSettings& settings = {});
// The same swept from the seed point forwards and then from it backwards;
// the backward rulings follow the forward ones in increasing parameter
// order, so a face closed across its rulings is walked once round from the
// seed.
bool find_rulings_along_u_from_point(GeSplineSurface& surface, GePointArray& pairs, int& pair_count,
                                     const GePoint4& seed, const RulingSweepSettings& settings = {});
bool find_rulings_along_v_from_point(GeSplineSurface& surface, GePointArray& pairs, int& pair_count,
                                     const GePoint4& seed, const RulingSweepSettings& settings = {});

// The grouping stage on its own: rulings first_ends[i]-second_ends[i] in
// sweep order, merged into planar pieces (normals looked up on the face).
bool group_rulings_into_pairs(GeSplineSurface& surface, const GePointArray& first_ends, const GePointArray& second_ends,
                              const RulingSweepSettings& settings, GePointArray& pairs, int& pair_count);
