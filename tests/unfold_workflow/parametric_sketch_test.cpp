// The parametric build's request for a sketch feature: a profile in the
// flat's reference frame becomes a plate, a cut-out profile a hole in it,
// and a profile that cannot be a sketch is refused without making one.

#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "objects_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/register_sketch_classes.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "unfold_workflow/parametric_features.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace unfold_workflow;

// Used for the part and again in the expected volumes, which are profile area times this value.
constexpr double thickness = 2.0;

// SetUp stops at an empty sketch plane, so the plane is the last feature until a test asks for a
// sketch. The refusal test relies on that.
class ParametricSketch : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_sketch_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, thickness, thickness, "").ok());
        ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
    }

    // Straight sides: mid points and centres at the chord middles.
    SketchRequest polygon(const std::vector<SPAposition>& corners, bool outer) const
    {
        // The result describes straight sides only. A caller that wants an arc overwrites the
        // centre and mid point at the index of the side's first vertex. The outer flag decides
        // whether the profile becomes a plate or a hole.
        SketchRequest request;
        request.sketch_plane = plane;
        request.outer_loop = outer;
        request.vertices = corners;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const SPAposition& a = corners[i];
            // The modulo joins the last corner to the first, so there are as many sides as
            // corners.
            const SPAposition& b = corners[(i + 1) % corners.size()];
            const SPAposition m((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0, 0.0);
            request.mid_points.push_back(m);
            request.centres.push_back(m);
        }
        return request;
    }

    std::unique_ptr<model_test::active_root> active;
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    sketch_plane* plane = nullptr;
    ParametricFeatureCreator creator;
};

TEST_F(ParametricSketch, RoundedProfileBecomesAPlateAndACutOutAHole)
{
    SketchRequest plate =
        polygon({{0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}, {100.0, 40.0, 0.0}, {90.0, 50.0, 0.0}, {0.0, 50.0, 0.0}}, true);
    // The middle of a quarter arc of radius 10 lies 10 / sqrt(2), about 7.071, from its centre in
    // both x and y.
    const double s = 10.0 / std::sqrt(2.0);
    // Side 2 runs from (100, 40) to (90, 50). With its centre at (90, 40) and mid point near
    // (97.071, 47.071) it becomes a convex rounding of radius 10 instead of a chamfer.
    plate.centres[2] = {90.0, 40.0, 0.0};
    plate.mid_points[2] = {90.0 + s, 40.0 + s, 0.0};
    feature* made = nullptr;
    const outcome asked = creator.CreateSketchFeature(part, plate, made);
    ASSERT_TRUE(asked.ok()) << asked.message();
    ASSERT_TRUE(is_sketch_feature(made));
    auto* sketch = static_cast<sketch_feature*>(made);
    EXPECT_NEAR(sketch->get_Radius(2), 10.0, 1e-9);
    flat_object* flat = sketch->get_FlatObject();
    // The full 100 x 50 rectangle loses its 10 x 10 corner square and gets back a quarter disc:
    // 5000 - 100 + 25 pi = 4900 + 25 pi.
    EXPECT_NEAR(objects_test::volume_of(flat->get_Body3D()), (4900.0 + 25.0 * M_PI) * thickness, 1e-6);

    feature* hole = nullptr;
    const outcome cut = creator.CreateSketchFeature(
        part, polygon({{10.0, 10.0, 0.0}, {20.0, 10.0, 0.0}, {20.0, 20.0, 0.0}, {10.0, 20.0, 0.0}}, false), hole);
    ASSERT_TRUE(cut.ok()) << cut.message();
    ASSERT_NE(hole, nullptr);
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    // The body is fetched from the flat again after the regeneration. The 10 x 10 hole takes 100
    // from the area, which shows that the cut-out went into the existing plate.
    EXPECT_NEAR(objects_test::volume_of(flat->get_Body3D()), (4800.0 + 25.0 * M_PI) * thickness, 1e-6);
}

TEST_F(ParametricSketch, ProfilesThatAreNoSketchAreRefused)
{
    // Two corners enclose no area: both sides run over the same chord.
    SketchRequest two = polygon({{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}}, true);
    SketchRequest uneven = polygon({{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}, {10.0, 10.0, 0.0}}, true);
    // Leaves three vertices and three mid points but only two centres, so the lists no longer
    // match side for side.
    uneven.centres.pop_back();
    // A bow tie crosses itself: the outline refuses it.
    SketchRequest crossing =
        polygon({{0.0, 0.0, 0.0}, {10.0, 10.0, 0.0}, {10.0, 0.0, 0.0}, {0.0, 10.0, 0.0}}, true);
    for (const SketchRequest* request : {&two, &uneven, &crossing}) {
        feature* made = nullptr;
        bool refused = false;
        // The refusal is stored in a flag and not raised, so the enclosing run succeeds and undoes
        // nothing. Whatever the creator had left behind would therefore still be there for the
        // checks below.
        ASSERT_TRUE(api_run([&] { refused = !creator.CreateSketchFeature(part, *request, made).ok(); }).ok());
        EXPECT_TRUE(refused);
        EXPECT_EQ(made, nullptr);
        // The plane is still the last feature, so no sketch was added. The same part serves all
        // three requests, and a leftover from one would also show up in the next.
        EXPECT_EQ(plane->get_NextFeature(), nullptr);
    }
}

}  // namespace
