#pragma once
// What the corner feature tests share: a part 2 thick in an active model,
// its regeneration checked, and the measures the closed forms are held to.

#include "features/register_feature_classes.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace corner_test {

constexpr double thickness = 2.0;

class CornerPartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, thickness, 3.0, "").ok());
    }

    // Regenerates the part; any error or message fails the test.
    void regenerate()
    {
        const RegenerationResult r = regenerate_part(part);
        EXPECT_FALSE(r.status.is_error());
        for (const std::string& m : r.messages)
            ADD_FAILURE() << m;
    }

    static double area_of(BODY* body)
    {
        double area = 0.0;
        double accuracy = 0.0;
        EXPECT_TRUE(api_ent_area(body, 0.0, area, accuracy).ok());
        return area;
    }

    // The volume of the part's united solid.
    double part_volume()
    {
        BODY* solid = part->unite_Bodies3D();
        double volume = 0.0;
        EXPECT_NE(solid, nullptr);
        if (solid != nullptr) {
            EXPECT_TRUE(api_body_volume(solid, volume).ok());
            api_delent(solid);
        }
        return volume;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

}  // namespace corner_test
