#pragma once

// Kernel-wide resolutions: two positions closer than SPAresabs are the same
// point, two directions whose cross product is below SPAresnor are parallel.
extern const double SPAresabs;
extern const double SPAresnor;
