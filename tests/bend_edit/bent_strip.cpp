/*
 * Builds the shared test part by laying out a flat plate at its unfolded length and letting the
 * kernel bend it twice about the y direction.
 */
#include "bent_strip.h"

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/modeling/bending.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bend_edit_test {

BODY* twice_bent_strip()
{
    const double t = strip_thickness;
    const double neutral_radius = strip_inner_radius + t / 2;
    // Arc length of the neutral fibre through 90 degrees: (3 + 2/2) · π/2 ≈ 6.28. Each bend takes
    // up this much flat length, so the plate is 40 + 6.28 + 40 + 6.28 + 30 ≈ 122.57 long.
    const double zone = neutral_radius * M_PI / 2;
    BODY* strip = nullptr;
    // The plate spans z = -2 to 0, which puts both bend axes below at mid-thickness, z = -1.
    EXPECT_TRUE(api_solid_block(SPAposition(0, 0, -t), SPAposition(40 + zone + 40 + zone + 30, 40, 0), strip).ok());
    // The far bend first, so that the near one turns a plate that is still
    // flat where it bends.
    outcome r = api_bend_entity(strip, SPAposition(80 + zone, 0, -t / 2), SPAunit_vector(0, 1, 0),
                                SPAunit_vector(0, 0, 1), neutral_radius, M_PI / 2);
    EXPECT_TRUE(r.ok()) << r.message();
    r = api_bend_entity(strip, SPAposition(40, 0, -t / 2), SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, 1),
                        neutral_radius, M_PI / 2);
    EXPECT_TRUE(r.ok()) << r.message();
    return strip;
}

}  // namespace bend_edit_test
