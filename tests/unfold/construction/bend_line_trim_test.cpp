#include <gtest/gtest.h>

#include "geometry_test_support.h"

#include <cmath>
#include <memory>

#include "platform/services/settings_profile.h"
#include "unfold/construction/bend_line_trim.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_line.h"

namespace {

class BendLineTrim : public ::testing::Test {
protected:
    services::ScopedTestProfile profile_;

    // The outline 100 x 50 with its corner at the origin.
    static void add_rectangle(GeBoundedCurve& loop)
    {
        const GePoint4 c[4] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
        for (int i = 0; i < 4; ++i)
            loop.AddCurve(std::make_unique<GeLine>(c[i], c[(i + 1) % 4]));
    }

    static void set_extra_length(const char* text)
    {
        services::SettingsProfile::current().set_string(bend_line_trim_section, bend_line_trim_setting, text);
    }
};

TEST_F(BendLineTrim, StretchesOntoTheOutline)
{
    GeBoundedCurve loop;
    add_rectangle(loop);
    GePoint4 start(30, 5, 0);
    GePoint4 end(30, 45, 0);
    ASSERT_TRUE(TrimBendLine(start, end, &loop));
    expect_point(start, 30, 0);
    expect_point(end, 30, 50);
    // The default is stored on first use, as "%.16f" text.
    EXPECT_EQ(services::SettingsProfile::current().raw_text(bend_line_trim_section, bend_line_trim_setting),
              "12.0000000000000000");
}

TEST_F(BendLineTrim, TooFarFromTheOutlineOrNoLines)
{
    GeBoundedCurve loop;
    add_rectangle(loop);
    GePoint4 start(30, 5, 0);
    GePoint4 end(30, 20, 0);  // 30 short of the top: one crossing only
    EXPECT_FALSE(TrimBendLine(start, end, &loop));
    expect_point(end, 30, 20);

    GeBoundedCurve circles;
    circles.AddCurve(std::make_unique<GeCircle>(GePoint4(50, 25, 0), 20, GeVector3(0, 0, 1)));
    GePoint4 a(30, 5, 0);
    GePoint4 b(30, 45, 0);
    EXPECT_FALSE(TrimBendLine(a, b, &circles));
    EXPECT_FALSE(TrimBendLine(a, b, nullptr));
    GePoint4 same = a;
    EXPECT_FALSE(TrimBendLine(a, same, &loop));
}

struct SettingCase {
    const char* text;
    bool trims;
};

TEST_F(BendLineTrim, SettingIsRangeChecked)
{
    // Zero and negative values behave as 1e-5; text that is no finite number
    // gives the default instead of passing the floor test; huge values stay
    // finite.
    const SettingCase cases[] = {{"0", false},  {"-3", false},  {"abc", false},  {"nan", true},
                                 {"inf", true}, {"-inf", true}, {"1e300", true}, {"6", true}};
    for (const SettingCase& c : cases) {
        set_extra_length(c.text);
        GeBoundedCurve loop;
        add_rectangle(loop);
        GePoint4 start(30, 5, 0);
        GePoint4 end(30, 45, 0);
        EXPECT_EQ(TrimBendLine(start, end, &loop), c.trims) << c.text;
        if (c.trims) {
            expect_point(start, 30, 0);
            expect_point(end, 30, 50);
        }
    }
    set_extra_length("nan");
    EXPECT_EQ(read_bend_line_extra_length(), 12.0);
    set_extra_length("1e300");
    EXPECT_EQ(read_bend_line_extra_length(), 1e6);
    set_extra_length("-1");
    EXPECT_EQ(read_bend_line_extra_length(), 1e-5);
}

TEST_F(BendLineTrim, RadialLineOnADevelopedCone)
{
    // An annular sector about the origin: arcs of radius 10 and 20.
    GeBoundedCurve loop;
    loop.AddCurve(std::make_unique<GeArc>(GePoint4(), 10, GeVector3(0, 0, 1), 0.0, 1.0));
    loop.AddCurve(std::make_unique<GeArc>(GePoint4(), 20, GeVector3(0, 0, 1), 0.0, 1.0));
    const GeVector3 ray(std::cos(0.5), std::sin(0.5), 0);
    GePoint4 start = GePoint4().AddVector(ray.Scaled(10.5));
    GePoint4 end = GePoint4().AddVector(ray.Scaled(19.5));
    ASSERT_TRUE(TrimBendLine(start, end, &loop));
    EXPECT_NEAR(start.AsVector().Length(), 10, 1e-9);
    EXPECT_NEAR(end.AsVector().Length(), 20, 1e-9);
}

TEST_F(BendLineTrim, AnArcShortensTheExtensionForLaterLines)
{
    GeBoundedCurve loop;
    // Met first, crossed nowhere: the extension becomes a tenth of the ends'
    // distance from its centre (about 3), short of the outline 5 away.
    loop.AddCurve(std::make_unique<GeArc>(GePoint4(), 1, GeVector3(0, 0, 1), 0.0, 0.1));
    add_rectangle(loop);
    GePoint4 start(30, 5, 0);
    GePoint4 end(30, 45, 0);
    EXPECT_FALSE(TrimBendLine(start, end, &loop));
}

}  // namespace
