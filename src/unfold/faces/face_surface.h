#pragma once
// Turns one face of a sheet-metal body into one surface of the unfold
// geometry model: a plane, a conical surface (cones and cylinders, also
// spline faces that are in fact circular cylinders) or a spline surface,
// carrying the face's boundary as loops of Ge curves in world coordinates.
// The source body is never changed.

#include <memory>
#include <string>

class FACE;
class GeSurface;

// result receives a new surface the caller owns. no_cylinder_recognition
// keeps a spline face from being taken for a cylinder (a face whose unfold
// record holds saved bend lines). False, result null and error (when given)
// naming the face and the reason, for a null face, a surface kind that
// cannot be unfolded, a spline face curved in both directions, or an edge
// without a curve or on an unsupported curve.
bool CreateGeSurfaceFromFace(FACE* face, std::unique_ptr<GeSurface>& result, bool no_cylinder_recognition,
                             std::string* error = nullptr);
