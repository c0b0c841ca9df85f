// Developing cone and cylinder faces: the checks made before any curve is
// developed and the kind of developer each face gets.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/services/messages.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

// Builds conical faces without loops and passes them to Unfold, checking what it refuses and which
// state the flat surface carries. The develop helper fixes the arguments that do not vary and
// gathers the returned surface and the outputs in one Outcome. Refusals are compared with the
// recorded message boxes, so a recorder must be alive before develop is called.
const GeVector3 z_axis(0, 0, 1);

struct Outcome {
    std::unique_ptr<GePlaneSurface> flat;
    std::string error;
    // Starts as the opposite of what a refusal reports, so the false seen afterwards must have
    // been written by Unfold; the zero sweep serves the same end.
    bool full_turn = true;
    double sweep = 0.0;
};

Outcome develop(const GeConicalSurface& face, double thickness, int side)
{
    Outcome o;
    GePointArray mapped;
    GePointArray pair;
    GeVector3 direction(1, 1, 1);
    o.flat = face.Unfold({}, mapped, {}, pair, direction, nullptr, thickness, side, GePoint4(10, 0, 0), false,
                         o.full_turn, o.sweep, &o.error);
    return o;
}

TEST(ConicalUnfoldChecks, SheetThatReachesTheAxisIsRefusedOnEverySide)
{
    struct Case {
        double radius;
        int side;
    };
    // Radius 1 with thickness 2: from the outer skin the middle surface
    // lies on the axis; from the middle surface the inner skin does.
    for (const Case c : {Case{1.0, 1}, Case{0.5, 1}, Case{1.5, 1}, Case{0.9, 3}, Case{0.99, -1}}) {
        // A new recorder for each case keeps the count at one box per refusal.
        services::ScopedMessageRecorder messages;
        const GeConicalSurface face({}, z_axis, {c.radius, 0, 0}, 1.0, {0, 1, 0});
        const Outcome o = develop(face, 2.0, c.side);
        EXPECT_EQ(o.flat, nullptr) << c.radius << " side " << c.side;
        ASSERT_EQ(messages->message_box_count(), 1u) << c.radius << " side " << c.side;
        EXPECT_EQ(messages->message_boxes()[0].text,
                  "Error: Could not offset surface as requested.\nChange the thickness and try again");
        EXPECT_EQ(o.error, messages->message_boxes()[0].text);
        EXPECT_FALSE(o.full_turn);
        EXPECT_DOUBLE_EQ(o.sweep, 2.0 * M_PI);
    }
}

TEST(ConicalUnfoldChecks, EllipticalCylinderIsCheckedOnItsMinorRadius)
{
    services::ScopedMessageRecorder messages;
    // The ratio 0.05 makes the minor radius 10 * 0.05 = 0.5. Half the thickness, 1, does not fit
    // inside it, although it fits easily inside the major radius 10.
    const GeConicalSurface face({}, z_axis, {10, 0, 0}, 0.05, {0, 1, 0});
    EXPECT_EQ(develop(face, 2.0, 3).flat, nullptr);
    EXPECT_EQ(messages->message_box_count(), 1u);
}

TEST(ConicalUnfoldChecks, EveryKindOfFaceHasItsDeveloper)
{
    const double sin30 = 0.5;
    const double cos30 = std::sqrt(3.0) / 2.0;
    struct Case {
        GeConicalSurface face;
        int state;
    };
    // Ratio 1.0 or 0.5 selects circular or elliptical, and a sine of 0 or 0.5 selects cylinder or
    // cone. Even the minor radius 5 leaves an inner skin at 3, so no case is refused for its
    // thickness.
    const Case cases[] = {
        {GeConicalSurface({}, z_axis, {10, 0, 0}, 1.0, {0, 1, 0}), 32},
        {GeConicalSurface({}, z_axis, {10, 0, 0}, 1.0, {sin30, cos30, 0}), 64},
        {GeConicalSurface({}, z_axis, {10, 0, 0}, 0.5, {0, 1, 0}), 128},
        {GeConicalSurface({}, z_axis, {10, 0, 0}, 0.5, {sin30, cos30, 0}), 264},
    };
    for (const Case& c : cases) {
        services::ScopedMessageRecorder messages;
        const Outcome o = develop(c.face, 2.0, 1);
        ASSERT_NE(o.flat, nullptr) << c.state << ": " << o.error;
        EXPECT_EQ(o.flat->m_state, c.state);
        EXPECT_EQ(o.error, "");
        EXPECT_EQ(messages->message_box_count(), 0u);
    }
}

}  // namespace
