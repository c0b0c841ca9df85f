// The circle and arc entities of a views drawing.

#include "export/views/ihl_circle.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// Checks that an arc counts as a circle but a circle not as an arc, so code that tells them apart
// must ask is_ihl_arc first, and that a default arc is hidden.
TEST(IhlCircle, ArcPassesBothIdentityTestsCircleOnlyItsOwn)
{
    ihl_circle* circle = new ihl_circle(SPAposition(1, 2, 0), 3, true);
    ihl_arc* arc = new ihl_arc(SPAposition(1, 2, 0), 3, false, 0.5, 2.5);
    EXPECT_TRUE(is_ihl_circle(circle));
    EXPECT_FALSE(is_ihl_arc(circle));
    EXPECT_TRUE(is_ihl_circle(arc));
    EXPECT_TRUE(is_ihl_arc(arc));
    EXPECT_FALSE(is_ihl_circle(nullptr));
    EXPECT_STREQ(circle->type_name(), "ihl_circle");
    EXPECT_STREQ(arc->type_name(), "ihl_arc");
    circle->lose();
    arc->lose();
}

TEST(IhlCircle, DefaultsAreTheUnitFullTurnHidden)
{
    ihl_arc* arc = new ihl_arc();
    EXPECT_EQ(arc->get_Center().x(), 0);
    EXPECT_EQ(arc->get_Radius(), 1.0);
    EXPECT_FALSE(arc->get_Visible());
    EXPECT_EQ(arc->get_StartAngle(), 0.0);
    // The end stays at 2 pi; wrapped to 0 it would equal the start.
    EXPECT_EQ(arc->get_EndAngle(), 2 * std::numbers::pi);
    arc->lose();
}

}  // namespace
