// The parametric build's request for a punch: a recognised round or
// rectangular opening becomes an older punch measured from its flat's
// reference vertex, and a request without that vertex is refused without
// making anything.

#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "objects_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"
#include "sketch/register_sketch_classes.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "unfold_workflow/parametric_features.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace unfold_workflow;

// Passed for both thickness arguments of the part and used again as the height factor in the
// volume check, so the two must stay the same value.
constexpr double punch_sheet = 2.0;

// SetUp leaves a part with a sketch plane and a 100 x 50 plate at the origin, plus a reference to
// the plate's corner. The tests only add punches to it.
class ParametricPunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both sets of classes are registered before the manager and the part are created, since
        // the fixture makes sketch features and the tests make punches.
        register_sketch_classes();
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, punch_sheet, punch_sheet, "").ok());
        ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
        SketchRequest request;
        request.sketch_plane = plane;
        request.vertices = {{0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}, {100.0, 50.0, 0.0}, {0.0, 50.0, 0.0}};
        // One mid point and one centre go with each side, at the index of its first vertex. The
        // modulo closes the outline: side 3 runs from (0, 50) back to (0, 0), with its middle at
        // (0, 25). For a straight side both points are the chord middle.
        for (std::size_t i = 0; i < 4; ++i) {
            const SPAposition& a = request.vertices[i];
            const SPAposition& b = request.vertices[(i + 1) % 4];
            const SPAposition m((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0, 0.0);
            request.mid_points.push_back(m);
            request.centres.push_back(m);
        }
        feature* made = nullptr;
        ASSERT_TRUE(creator.CreateSketchFeature(part, request, made).ok());
        // The plate belongs to the sketch feature just made; the fixture only borrows the pointer
        // to measure its body later.
        plate = static_cast<sketch_feature*>(made)->get_FlatObject();
        VERTEX* vertex = nullptr;
        // This corner at the origin is the vertex the punch distances are measured from, so
        // distances and expected positions have the same numbers.
        ASSERT_TRUE(find_vertex_reference_at(plate, SPAposition(0.0, 0.0, 0.0), corner, vertex));
    }

    // Serves both shapes by writing a to the diameter and to size_x. A round request (kind 0)
    // passes 0 for b, while a rectangular one (kind 1) gives its two sizes as a and b.
    PunchRequest request_of(int kind, double a, double b, double d1, double d2) const
    {
        PunchRequest request;
        request.shape.kind = kind;
        request.shape.diameter = a;
        request.shape.size_x = a;
        request.shape.size_y = b;
        request.shape.distance_1 = d1;
        request.shape.distance_2 = d2;
        request.sketch_plane = plane;
        request.reference = corner;
        return request;
    }

    std::unique_ptr<model_test::active_root> active;
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    sketch_plane* plane = nullptr;
    flat_object* plate = nullptr;
    VERTEX_REFERENCE corner;
    ParametricFeatureCreator creator;
};

TEST_F(ParametricPunch, RoundAndRectangularOpeningsBecomePunchesMeasuredFromTheFlatsCorner)
{
    feature* round = nullptr;
    const outcome asked = creator.CreatePunchFeature(part, request_of(0, 10.0, 0.0, 30.0, 20.0), round);
    ASSERT_TRUE(asked.ok()) << asked.message();
    ASSERT_TRUE(is_punch_feature(round));
    auto* punch = static_cast<punch_feature*>(round);
    EXPECT_EQ(punch->get_FeatureName(), "Circular 1");
    EXPECT_EQ(punch->get_SketchPlaneEntity(), plane);
    // The reference vertex is at (0, 0), so distances of 30 and 20 put the punch at (30, 20).
    EXPECT_TRUE(is_equal(punch->get_Position(), SPAposition(30.0, 20.0, 0.0)));

    feature* slot = nullptr;
    ASSERT_TRUE(creator.CreatePunchFeature(part, request_of(1, 20.0, 8.0, 70.0, 25.0), slot).ok());
    ASSERT_TRUE(is_punch_feature(slot));
    // Numbering is kept per shape: the rectangular punch is the second one made, yet its number is
    // 1.
    EXPECT_EQ(slot->get_FeatureName(), "Rectangular 1");

    // The punches have to be cut into the plate's body by a regeneration before its volume is
    // measured.
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The plate is 100 x 50 = 5000, the round opening of radius 5 takes 25 pi and the rectangular
    // one 20 x 8 = 160. The openings do not overlap, so the areas simply subtract; times 2 the
    // volume is about 9522.92.
    EXPECT_NEAR(objects_test::volume_of(plate->get_Body3D()),
                (5000.0 - 25.0 * std::numbers::pi - 160.0) * punch_sheet, 1e-6);
}

TEST_F(ParametricPunch, ARequestWithoutItsReferenceVertexIsRefusedAndMakesNothing)
{
    PunchRequest request = request_of(0, 10.0, 0.0, 30.0, 20.0);
    // The request is otherwise the one that succeeds in the test above, so the refusal can only
    // come from the empty reference.
    request.reference = VERTEX_REFERENCE();
    feature* made = nullptr;
    const outcome asked = creator.CreatePunchFeature(part, request, made);
    EXPECT_FALSE(asked.ok());
    EXPECT_NE(asked.message().find(punch_features_unavailable), std::string::npos) << asked.message();
    EXPECT_EQ(made, nullptr);
    // The part already holds the plane and the plate's sketch from SetUp, so an empty feature list
    // cannot be expected. Walking the whole list shows that no punch was added.
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        EXPECT_FALSE(is_punch_feature(f));
}

}  // namespace
