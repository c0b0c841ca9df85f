#pragma once
// The spline surface the geometry tests evaluate and invert: a bicubic
// 8 x 8 patch over 100 x 100 with a wave in z and uneven knots.

#include <cmath>

#include "platform/kernel/geometry/bs3_surface.h"

inline bs3_surface_data bicubic_wave_data()
{
    bs3_surface_data d;
    d.degree_u = d.degree_v = 3;
    d.num_u = d.num_v = 8;
    for (int j = 0; j < d.num_v; ++j)
        for (int i = 0; i < d.num_u; ++i)
            d.ctrlpts.emplace_back(i * 100.0 / 7, j * 100.0 / 7, 10.0 * std::sin(i * 0.9) * std::cos(j * 0.7));
    d.knots_u = {0, 0, 0, 0.1, 0.4, 0.5, 0.8, 1, 1, 1};
    d.knots_v = {0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1};
    return d;
}
