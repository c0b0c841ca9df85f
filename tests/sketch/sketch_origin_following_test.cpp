// A sketch follows its moved origin (its vertex dimensions are solved
// again) unless it sits on a flange bend where it could not: the bend
// folded to 180 degrees, or a profile that would leave the flange's side of
// the bend line or cross itself.

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/register_feature_classes.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_object.h"
#include "model/operations/model_queries.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/sketch_feature.h"
#include "sketch/snap_point_kinds.h"
#include "sketch_test_support.h"

#include <array>
#include <vector>

namespace {

struct flange_bends_known : FeatureKindsNeighbour {
    bool is_flange_bend_feature(const ENTITY* e) override { return ::is_flange_bend_feature(e); }
};

// A 40 square base sketch with a flange bend on its side from (40, 40) to
// (0, 40), and a second sketch whose flat is placed on two of the bend's
// far corners.
class SketchOriginFollowing : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        register_feature_classes();
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &base).ok());
        set_profile(base, {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}});
        ASSERT_TRUE(base->rebuild_Wire(true).ok());
        ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
        bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 40.0, 0.0, 0.0});
        std::array<VERTEX_REFERENCE, 4> far_corners;
        const outcome made = bend->create_on_edge(base->get_FlatObject(), nullptr, 2.0, 90.0, false,
                                                  corner(40, 40), corner(0, 40), far_corners);
        ASSERT_TRUE(made.ok()) << made.message();
        ASSERT_NE(bend->get_BendObject(), nullptr);

        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &on_bend).ok());
        ASSERT_TRUE(api_run([&] {
                        on_bend->get_FlatObject()->set_OriginReference(far_corners[0]);
                        on_bend->get_FlatObject()->set_AxisDirectionReference(far_corners[1]);
                    }).ok());
        ASSERT_TRUE(api_run([&] {
                        origin = new snap_point_position(on_bend, nullptr, true, SPAposition(0, 0, 0));
                        on_bend->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0);
                    }).ok());
    }

    VERTEX_REFERENCE corner(double x, double y) const
    {
        VERTEX_REFERENCE reference;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(base->get_FlatObject(), SPAposition(x, y, 0.0), reference, vertex));
        return reference;
    }

    // Straight sides through the corners, given in the flat's reference
    // frame (x along the bend line, y into the flange).
    static void set_profile(sketch_feature* sketch, const std::vector<SPAposition>& corners)
    {
        ASSERT_TRUE(api_run([&] {
                        sketch->reset_Vertices();
                        sketch->set_VertexCount(static_cast<int>(corners.size()));
                        for (int i = 0; i < static_cast<int>(corners.size()); ++i)
                            sketch->move_Vertex(i, corners[static_cast<std::size_t>(i)]);
                    }).ok());
    }

    objects_test::constant_k_factor k_half{50};
    flange_bends_known kinds;
    ScopedNeighbour<FeatureKindsNeighbour> installed_kinds{&kinds};
    std::unique_ptr<model_test::active_root> active;
    sketch_feature* base = nullptr;
    sketch_feature* on_bend = nullptr;
    flange_bend_feature* bend = nullptr;
    snap_point* origin = nullptr;
};

// A profile that fits on its bend keeps its place in the flat's frame (its
// dimensions are not solved again); one that no longer fits is solved again
// only while it stands on the flange's side of the bend line.
TEST_F(SketchOriginFollowing, AProfileOnTheBendIsSolvedAgainOnlyWhereItNoLongerFitsButStaysOnTheFlange)
{
    struct profile_case {
        const char* name;
        std::vector<SPAposition> corners;
        bool follows;
    };
    const profile_case cases[] = {
        {"on the flange", {{0, 0, 0}, {30, 0, 0}, {30, 20, 0}, {0, 20, 0}}, false},
        {"behind the bend line", {{0, 0, 0}, {30, 0, 0}, {30, -20, 0}, {0, -20, 0}}, false},
        {"crossing itself on the flange", {{0, 0, 0}, {30, 0, 0}, {0, 20, 0}, {30, 20, 0}}, true},
        {"a triangle on the flange", {{0, 0, 0}, {30, 0, 0}, {15, 10, 0}}, false},
    };
    for (const profile_case& c : cases) {
        SCOPED_TRACE(c.name);
        set_profile(on_bend, c.corners);
        EXPECT_EQ(on_bend->follow_OriginReference(), c.follows);
    }
}

TEST_F(SketchOriginFollowing, ABendFoldedTo180DegreesIsNotFollowed)
{
    // Crossing itself on the flange: solved again while the bend stands.
    set_profile(on_bend, {{0, 0, 0}, {30, 0, 0}, {0, 20, 0}, {30, 20, 0}});
    ASSERT_TRUE(on_bend->follow_OriginReference());
    ASSERT_TRUE(api_run([&] { bend->get_BendObject()->set_Angle(180.0); }).ok());
    EXPECT_FALSE(on_bend->follow_OriginReference());
    EXPECT_TRUE(on_bend->origin_following_refusal().has_value());
}

TEST_F(SketchOriginFollowing, OffAFlangeBendOrWithoutAnOriginSnapPointTheSketchFollows)
{
    // A profile behind the bend line, which a sketch on the bend refuses.
    set_profile(on_bend, {{0, 0, 0}, {30, 0, 0}, {30, -20, 0}, {0, -20, 0}});
    ASSERT_FALSE(on_bend->follow_OriginReference());
    ASSERT_TRUE(api_run([&] {
                    on_bend->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, nullptr, 0);
                }).ok());
    EXPECT_TRUE(on_bend->follow_OriginReference()) << "no origin snap point";
    ASSERT_TRUE(api_run([&] {
                    on_bend->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0);
                    on_bend->get_FlatObject()->set_AxisDirectionReference(corner(40, 0));
                }).ok());
    EXPECT_TRUE(on_bend->follow_OriginReference()) << "the references are not both on the bend";
}

}  // namespace
