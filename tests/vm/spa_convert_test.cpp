/*
 * Checks that a kernel transform converted to a drawing matrix sends points where the kernel
 * itself sends them, and that a vector survives the trip to kernel types and back exactly.
 */
#include <gtest/gtest.h>

#include "platform/vm/math/spa_convert.h"

TEST(SpaConvert, KernelTransformsMapPointsAsTheDrawingMatrix)
{
    const SPAtransf transforms[] = {
        SPAtransf(),
        translate_transf(SPAvector(1, -2, 3)),
        rotate_transf(0.7, SPAvector(0, 0, 1)),
        rotate_transf(1.1, SPAvector(1, 1, 0)) * translate_transf(SPAvector(5, 0, -1)),
        scale_transf(2.5) * rotate_transf(-0.3, SPAvector(0, 1, 0)),
    };
    const SPAposition points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5, 7}};
    for (const auto& t : transforms) {
        const vm_mat4 m = vm_from_spa(t);
        for (const auto& p : points) {
            // With the point on the left, the left factor of a product acts first: the fourth
            // transform rotates, then translates.
            const SPAposition want = p * t;
            const vm_vec3 got = m.transform_point(vm_from_spa(p));
            EXPECT_NEAR(got.x, want.x(), 1e-12);
            EXPECT_NEAR(got.y, want.y(), 1e-12);
            EXPECT_NEAR(got.z, want.z(), 1e-12);
        }
    }
    const vm_vec3 v{1, 2, 3};
    EXPECT_EQ(vm_from_spa(vm_to_position(v)), v);
    EXPECT_EQ(vm_from_spa(vm_to_vector(v)), v);
}
