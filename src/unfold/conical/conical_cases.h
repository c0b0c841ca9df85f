#pragma once
// The cases of face the conical development can lay flat.

#include <memory>

#include "unfold/conical/conical_case.h"

std::unique_ptr<ConicalCase> make_circular_cylinder_case();
std::unique_ptr<ConicalCase> make_elliptical_cylinder_case();
std::unique_ptr<ConicalCase> make_circular_cone_case();
std::unique_ptr<ConicalCase> make_elliptical_cone_case();
