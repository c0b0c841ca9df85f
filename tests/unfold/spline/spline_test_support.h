#pragma once
// Small builders shared by the spline developer's tests.

#include <initializer_list>

#include "unfold/geometry/ge_point_array.h"

inline GePointArray points(std::initializer_list<GePoint4> list)
{
    GePointArray a;
    for (const GePoint4& p : list)
        a.Add(p);
    return a;
}
