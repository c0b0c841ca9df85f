/*
 * Point comparison and distance both rest on one squared distance, so the tolerance test compares
 * squares and needs no root.
 */
#include "platform/kernel/math/spa_position.h"

#include <cmath>

bool is_equal(const SPAposition& a, const SPAposition& b, double tol)
{
    return distance_to_point_sq(a, b) <= tol * tol;
}

double distance_to_point_sq(const SPAposition& p, const SPAposition& q) { return (p - q).len_sq(); }

double distance_to_point(const SPAposition& p, const SPAposition& q) { return std::sqrt(distance_to_point_sq(p, q)); }
