// A join corner between two sketched flanges: a 100 x 60 plate sketch with
// 90 degree flange bends on its top and left sides, and a sketch of each
// flange on its bend's far edge. The join holds the flanges' ends at the
// corner on the join line, the gap apart, through regeneration.

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/join_corner_feature.h"
#include "features/join_corner_neighbours.h"
#include "features/register_feature_classes.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_object.h"
#include "model/operations/model_queries.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/join_corner_snap_points.h"
#include "sketch/sketch_feature.h"
#include "sketch_test_support.h"
#include "unfold_workflow/parametric_features.h"

#include <array>
#include <cmath>

namespace {

constexpr double inner_radius = 1.0;
constexpr double flange_length = 20.0;

class SketchJoinCorner : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        register_feature_classes();
        active = std::make_unique<model_test::active_root>(root);
        plate = sketch_of({{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}}, {}, {});
        ASSERT_NE(plate, nullptr);
    }

    sketch_feature* sketch_of(const std::vector<SPAposition>& corners, const VERTEX_REFERENCE& a,
                              const VERTEX_REFERENCE& b)
    {
        unfold_workflow::SketchRequest request;
        request.sketch_plane = plane;
        request.ref_a = a;
        request.ref_b = b;
        request.vertices = corners;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const SPAposition& p = corners[i];
            const SPAposition& q = corners[(i + 1) % corners.size()];
            const SPAposition m(0.5 * (p.x() + q.x()), 0.5 * (p.y() + q.y()), 0.0);
            request.mid_points.push_back(m);
            request.centres.push_back(m);
        }
        unfold_workflow::ParametricFeatureCreator creator;
        feature* made = nullptr;
        const outcome created = creator.CreateSketchFeature(part, request, made);
        EXPECT_TRUE(created.ok()) << created.message();
        return static_cast<sketch_feature*>(made);
    }

    VERTEX_REFERENCE corner(flat_object* flat, double x, double y) const
    {
        VERTEX_REFERENCE reference;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(flat, SPAposition(x, y, 0.0), reference, vertex)) << x << ", " << y;
        return reference;
    }

    // A 90 degree bend over the plate's side from (x0, y0) to (x1, y1) and
    // the flange sketched on its far edge.
    sketch_feature* flange_on(double x0, double y0, double x1, double y1)
    {
        flange_bend_feature* bend = nullptr;
        EXPECT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
        const double width = std::hypot(x1 - x0, y1 - y0);
        bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, width, 0.0, 0.0});
        std::array<VERTEX_REFERENCE, 4> far_corners;
        flat_object* flat = plate->get_FlatObject();
        const outcome made = bend->create_on_edge(flat, nullptr, inner_radius, 90.0, false, corner(flat, x0, y0),
                                                  corner(flat, x1, y1), far_corners);
        EXPECT_TRUE(made.ok()) << made.message();
        regenerate();
        return sketch_of({{0, 0, 0}, {width, 0, 0}, {width, flange_length, 0}, {0, flange_length, 0}}, far_corners[3],
                         far_corners[2]);
    }

    objects_test::constant_k_factor k_half{50};
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration{&pass};
    SketchJoinCorners joins;
    ScopedNeighbour<JoinCornerSketches> joins_installed{&joins};
    std::unique_ptr<model_test::active_root> active;
    sketch_feature* plate = nullptr;
};

void expect_position_near_model(const SPAposition& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x(), x, 1e-6);
    EXPECT_NEAR(p.y(), y, 1e-6);
    EXPECT_NEAR(p.z(), z, 1e-6);
}

// The flanges stand at y = 61 (top, inner face) and x = -1 (left) from
// z = 3 to 23; the join line is their inner faces' meeting line x = -1,
// y = 61. Each flange's end at the corner stays the gap short of it.
void expect_ends_held(const sketch_feature* top, const sketch_feature* left, double gap)
{
    for (int i : {0, 3}) {
        const SPAposition p = top->get_Vertex3DPosition(i);
        EXPECT_NEAR(p.x(), -1.0 + gap, 1e-6) << "top vertex " << i;
        EXPECT_NEAR(p.y(), 61.0, 1e-6) << "top vertex " << i;
    }
    for (int i : {1, 2}) {
        const SPAposition p = left->get_Vertex3DPosition(i);
        EXPECT_NEAR(p.x(), -1.0, 1e-6) << "left vertex " << i;
        EXPECT_NEAR(p.y(), 61.0 - gap, 1e-6) << "left vertex " << i;
    }
    EXPECT_NEAR(top->get_Vertex3DPosition(0).z(), 3.0, 1e-6);
    EXPECT_NEAR(top->get_Vertex3DPosition(3).z(), 23.0, 1e-6);
    EXPECT_NEAR(left->get_Vertex3DPosition(1).z(), 3.0, 1e-6);
    EXPECT_NEAR(left->get_Vertex3DPosition(2).z(), 23.0, 1e-6);
}

TEST_F(SketchJoinCorner, BothEndsStayOnTheJoinLineTheGapApart)
{
    sketch_feature* top = flange_on(100, 60, 0, 60);
    sketch_feature* left = flange_on(0, 60, 0, 0);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(left, nullptr);
    // Before the join each flange ends where its bend does.
    expect_position_near_model(top->get_Vertex3DPosition(0), 0.0, 61.0, 3.0);
    expect_position_near_model(left->get_Vertex3DPosition(1), -1.0, 60.0, 3.0);

    join_corner_feature* join = nullptr;
    ASSERT_TRUE(api_run([&] {
                    ASSERT_TRUE(api_qvl_create_join_corner_feature(part, top->get_FlatObject(), left->get_FlatObject(),
                                                                   &join)
                                    .ok());
                    double taken = 0.0;
                    join->set_DoubleParameter(join_corner_feature::gap_id, 0.5, taken, 0);
                    EXPECT_TRUE(join->place_JoinSnapPoints());
                }).ok());
    regenerate();
    ASSERT_TRUE(join->is_JoinValid());
    expect_ends_held(top, left, 0.5);
    // The outline holds the same places as the profile.
    for (int i = 0; i < 4; ++i) {
        SPAposition in_body, in_model;
        ASSERT_TRUE(joins.get_OwnerPosition(join->get_JoinSnapPoint(i), in_body, in_model));
        SPAposition held = in_body;
        ASSERT_TRUE(join->get_JoinPosition(i, held));
        EXPECT_NEAR((held - in_body).len(), 0.0, 1e-6) << "snap point " << i;
    }

    // Another regeneration keeps them; a new gap moves both ends.
    regenerate();
    expect_ends_held(top, left, 0.5);
    double taken = 0.0;
    join->set_DoubleParameter(join_corner_feature::gap_id, 0.25, taken, 0);
    regenerate();
    expect_ends_held(top, left, 0.25);
    regenerate();
    expect_ends_held(top, left, 0.25);
}

}  // namespace
