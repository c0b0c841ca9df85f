// A sketch follows its moved origin (its vertex dimensions are solved
// again) unless it sits on a flange bend where it could not: the bend
// folded to 180 degrees, or a profile that would leave the flange's side of
// the bend line or cross itself.

#include "model/objects/part_regeneration.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/services/messages.h"
#include "sketch/construction_line.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "sketch_on_bend_test_support.h"

#include <vector>

namespace {

// The sketch on the bend measures from an origin snap point at its flat's
// origin.
class SketchOriginFollowing : public sketch_test::SketchOnFlangeBend {
protected:
    void SetUp() override
    {
        SketchOnFlangeBend::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(api_run([&] {
                        origin = new snap_point_position(on_bend, nullptr, true, SPAposition(0, 0, 0));
                        on_bend->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0);
                    }).ok());
    }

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

// A profile drawn on the bend as an outline with its dimensions, measured
// from an origin at the start of a line of the sketch plane; the line is
// then moved and the part regenerated from it, which marks the sketch to
// follow its origin (as any change that starts from the plane does).
class SketchOnBendFollowing : public SketchOriginFollowing {
protected:
    void SetUp() override
    {
        SketchOriginFollowing::SetUp();
        ASSERT_TRUE(api_run([&] {
                        line = new construction_line(plane, false);
                        line->set_StartPosition(SPAposition(0, 0, 0));
                        line->set_EndPosition(SPAposition(0, 10, 0));
                        origin = new snap_point_construction_line(on_bend, on_bend, true, line, snap_start);
                        on_bend->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0);
                    }).ok());
    }

    // The corners in the flat's frame; the dimensions of the vertices
    // listed measure from the vertex before them.
    void draw(const std::vector<SPAposition>& corners, const std::vector<int>& relative)
    {
        set_profile(on_bend, corners);
        ASSERT_TRUE(api_run([&] { on_bend->create_VertexDimensions(static_cast<int>(corners.size())); }).ok());
        ASSERT_TRUE(on_bend->rebuild_Wire(true).ok());
        for (int vertex : relative) {
            ASSERT_TRUE(api_run([&] { (void)on_bend->get_VertexDimensions(vertex)->set_Relative(true); }).ok());
            ASSERT_TRUE(on_bend->get_VertexDimensions(vertex)->get_Relative());
        }
        // Measured again, as the panel shows them after the switch.
        ASSERT_TRUE(api_run([&] { on_bend->update_VertexDimensions(); }).ok());
        ASSERT_FALSE(on_bend->follow_OriginReference()) << "the profile fits before the origin moves";
    }

    // The line, and with it the origin, moved by the offset given in the
    // flat's frame (x along the bend line, y into the flange), as one
    // change: a change the part cannot be regenerated with is taken back.
    RegenerationResult move_origin(const SPAvector& in_frame)
    {
        const SPAvector moved = in_frame * on_bend->get_FlatObject()->get_ReferenceTransf();
        RegenerationResult result;
        (void)api_run([&] {
            line->set_StartPosition(line->get_StartPosition() + moved);
            line->set_EndPosition(line->get_EndPosition() + moved);
            result = regenerate_part(part, line);
            if (result.status.is_error())
                sys_error(API_FAILED, "the part could not be regenerated");
        });
        return result;
    }

    std::vector<SPAposition> corners_in_frame() const
    {
        const SPAtransf to_frame = on_bend->get_FlatObject()->get_ReferenceTransf().inverse();
        std::vector<SPAposition> corners;
        for (int i = 0; i < on_bend->get_VertexCount(); ++i)
            corners.push_back(on_bend->get_VertexPosition(i) * to_frame);
        return corners;
    }

    static void expect_corners(const std::vector<SPAposition>& got, const std::vector<SPAposition>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR((got[i] - want[i]).len(), 0.0, 1e-9) << "corner " << i;
    }

    construction_line* line = nullptr;
};

// A 10 x 20 rectangle whose third corner measures from the second: its
// origin moved 15 along the bend line and 0.5 towards it, the corners
// measured from the origin go with it while the third stays where the
// second was, so the outline its dimensions give crosses itself, on the
// flange's side. It is solved again instead of refused: the second corner
// moves first and the third follows it; the first side stays on the bend
// line, the fourth corner comes 0.5 nearer to it.
TEST_F(SketchOnBendFollowing, AProfileThatNoLongerFitsButStaysOnTheFlangeIsSolvedAgain)
{
    draw({{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}}, {2});
    services::ScopedMessageRecorder messages;
    const RegenerationResult result = move_origin({15, -0.5, 0});
    EXPECT_FALSE(result.status.is_error()) << (result.messages.empty() ? "" : result.messages.front());
    EXPECT_EQ(messages->message_box_count(), 0u);
    EXPECT_EQ(on_bend->get_Invalid(), 0);
    const std::vector<SPAposition> corners = corners_in_frame();
    expect_corners(corners, {{15, 0, 0}, {25, 0, 0}, {25, 20, 0}, {15, 19.5, 0}});
    ASSERT_GE(corners.size(), 2u);
    EXPECT_NEAR(corners[0].y(), 0.0, 1e-9) << "on the bend line";
    EXPECT_NEAR(corners[1].y(), 0.0, 1e-9) << "on the bend line";
}

// A rectangle with a dent whose tip, measured from the origin, stands 1
// above the bend line: the origin moved 2 towards the bend line takes the
// tip across the first side. The profile stays on the flange's side, so it
// is solved again, and still crosses itself: the change is refused with
// the sketch's reason and the profile stays as it was.
TEST_F(SketchOnBendFollowing, AProfileThatCrossesItselfOnceSolvedAgainIsRefusedWithItsReason)
{
    const std::vector<SPAposition> drawn = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}, {5, 1, 0}};
    draw(drawn, {});
    services::ScopedMessageRecorder messages;
    const RegenerationResult result = move_origin({0, -2, 0});
    EXPECT_TRUE(result.status.is_error());
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages.front(), "The sketch \"" + on_bend->get_FeatureName() +
                                           "\" cannot follow its origin on the flange bend \"" +
                                           bend->get_FeatureName() + "\": its outline would cross itself.");
    expect_corners(corners_in_frame(), drawn);
    SPAposition at;
    ASSERT_TRUE(on_bend->get_ReferencePosition(at));
    EXPECT_NEAR((at - SPAposition(0, 0, 0)).len(), 0.0, 1e-9) << "the line and the origin as they were";
}

}  // namespace
