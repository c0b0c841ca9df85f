#pragma once
// A spline face that is really flat is laid out as a plane: exactly, and
// without needing rulings its curved boundaries may not provide.

#include <string>

#include "unfold/spline/cylinder_hand_on.h"

// All normals within this angle (radians) of each other count as flat.
inline constexpr double flat_face_angle = 1e-6;

// The flat face's point and unit normal (the middle of its parameter box);
// false for a face that is not flat.
bool get_flat_spline_plane(const GeSplineSurface& face, GePoint4& point, GeVector3& normal);

// Develops a flat spline face with the plane developer (the thickness taken
// as its magnitude). False, with the plane developer's message, when it
// fails; false with no message for a face that is not flat.
bool develop_plane_shaped_spline(const GeSplineSurface& face, const SplineDevelopmentRequest& request,
                                 SplineDevelopment& out, std::string& error);
