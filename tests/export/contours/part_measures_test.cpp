#include <gtest/gtest.h>

#include <vector>

#include "model/part/smpart.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "export/contours/part_measures.h"

namespace {

// Flat parts as the part model would unite them: a sheet-thick block per
// part, placed by its thickness so each part has its own extent.
BODY* flat_block(smpart* part, bool, double)
{
    const double t = part->get_Thickness();
    BODY* body = nullptr;
    if (!api_solid_block(SPAposition(10 * t, -5 * t, 0), SPAposition(10 * t + 20, 5 * t + 10, t), body).ok())
        return nullptr;
    return body;
}

class PartMeasures : public ::testing::Test {
protected:
    void SetUp() override
    {
        first_ = new smpart(nullptr, 1.0, 1.0, "first");
        second_ = new smpart(nullptr, 3.0, 1.0, "second");
        parts_.add(first_);
        parts_.add(second_);
    }
    void TearDown() override
    {
        api_delent(first_);
        api_delent(second_);
    }

    smpart* first_ = nullptr;
    smpart* second_ = nullptr;
    ENTITY_LIST parts_;
};

TEST_F(PartMeasures, CommonExtentAreaAndThickness)
{
    SPAposition low;
    SPAposition high;
    double area = -1.0;
    double thickness = -1.0;
    const std::vector<PartBody> united = {{first_->get_Thickness(), flat_block(first_, false, 15.0)},
                                          {second_->get_Thickness(), flat_block(second_, false, 15.0)}};
    const ENTITY_LIST bodies = measure_part_bodies(united, low, high, area, thickness);
    ASSERT_EQ(bodies.iteration_count(), 2);
    EXPECT_EQ(thickness, 3.0);  // the last part's
    // X and Y widen over both boxes; Z stays the first body's.
    EXPECT_NEAR(low.x(), 10.0, 1e-6);
    EXPECT_NEAR(low.y(), -15.0, 1e-6);
    EXPECT_NEAR(high.x(), 50.0, 1e-6);
    EXPECT_NEAR(high.y(), 25.0, 1e-6);
    EXPECT_NEAR(high.z(), 1.0, 1e-6);
    EXPECT_GT(area, 0.0);
    for (ENTITY* b : bodies)
        api_delent(b);
}

TEST_F(PartMeasures, PartsWithoutFlatBodiesMeasureNothing)
{
    // Parts without features unite to no body: nothing to measure, but the
    // thickness is still the last part's.
    SPAposition low;
    SPAposition high;
    double area = -1.0;
    double thickness = -1.0;
    const ENTITY_LIST bodies = compute_parts_box_area(parts_, low, high, area, thickness, false, 0.0);
    EXPECT_EQ(bodies.iteration_count(), 0);
    EXPECT_EQ(thickness, 3.0);
    EXPECT_EQ(area, 0.0);
}

}  // namespace
