#pragma once

// Kernel-wide resolutions: two positions closer than SPAresabs are the same
// point, two directions whose cross product is below SPAresnor are parallel.
extern const double SPAresabs;
extern const double SPAresnor;

// Two lengths within tol of each other are the same.
bool is_equal(double a, double b, double tol = SPAresabs);
