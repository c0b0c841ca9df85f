/*
 * Defines the shared tolerances; a difference of exactly tol counts as equal.
 */
#include "platform/kernel/math/tolerances.h"

#include <cmath>

const double SPAresabs = 1e-6;
const double SPAresnor = 1e-10;

bool is_equal(double a, double b, double tol) { return std::fabs(a - b) <= tol; }
