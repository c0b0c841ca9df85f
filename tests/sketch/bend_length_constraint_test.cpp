// A bend's outline vertex carrying a length mark (const2d of type 0) takes
// the bend allowance again when the part's inner radius or thickness
// changes; marks of other types, or without a value, keep theirs.

#include "model/objects/bend_object.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/constraint_marks.h"
#include "sketch_test_support.h"

#include <cmath>

namespace {

class BendLengthConstraint : public sketch_test::SketchPart {};

TEST_F(BendLengthConstraint, PartRadiusAndThicknessChangesReachTheMark)
{
    const objects_test::constant_k_factor k(50);
    auto* owner = new objects_test::plate_feature(part, "Bend");
    bend_object* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_bend_object(owner, 0, 90.0, 2.0, nullptr, &bend).ok());
    ASSERT_TRUE(bend->build_Body1D(objects_test::rectangle(0.0, 0.0, 30.0, 5.0)).ok());
    owner->objects.push_back(bend);
    VERTEX* corner = sketch_test::outline_vertex_at(bend, 0.0, 0.0);
    VERTEX* other = sketch_test::outline_vertex_at(bend, 30.0, 0.0);
    const2d* length = nullptr;
    const2d* angle = nullptr;
    const2d* empty = nullptr;
    ASSERT_TRUE(api_run([&] {
                    length = new const2d(corner, corner, 0, 0, 1.0, 0);
                    angle = new const2d(other, other, 0, 0, 1.0, 1);
                    empty = new const2d(other, other, 0, 0, 0.0, 0);
                }).ok());

    // K 0.5: the neutral fibre a quarter of the thickness in, over 90 degrees.
    struct Step {
        double radius;
        double thickness;
    };
    for (const Step s : {Step{5.0, 2.0}, Step{8.0, 2.0}, Step{8.0, 3.0}}) {
        SCOPED_TRACE(s.radius * 10 + s.thickness);
        ASSERT_TRUE(api_run([&] {
                        part->set_Thickness(s.thickness);
                        part->set_InnerRadius(s.radius);
                    }).ok());
        EXPECT_NEAR(length->get_Value(), (0.25 * s.thickness + s.radius) * M_PI / 2.0, 1e-9);
        EXPECT_EQ(angle->get_Value(), 1.0);
        EXPECT_EQ(empty->get_Value(), 0.0);
    }
}

}  // namespace
