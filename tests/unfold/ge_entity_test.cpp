// The entity base: defaults, clones, the default bounding box, bare DXF
// entities, and the fuzz values read from the profile.

#include <gtest/gtest.h>

#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_tolerances.h"

namespace {

// Pins down what a new entity starts with, what cloning a point yields, how lines number
// themselves in DXF text, and how the fuzz tolerances come out of the settings profile. Each
// tolerance test opens a ScopedTestProfile first and then stores raw strings under
// OptionsUnfolder, which the getters read.
TEST(GeEntity, FreshEntitiesAreWhiteActiveAndUnnumbered)
{
    const GeEntity e;
    EXPECT_EQ(e.GetColor(), GeColor(100, 100, 100));
    EXPECT_TRUE(e.IsActive());
    EXPECT_EQ(e.GetMark(), 0);
    EXPECT_EQ(e.GetTag(), 0);
    EXPECT_EQ(e.m_id, -1);
}

TEST(GeEntity, CloneOfAPointIsAPlainEntity)
{
    GePoint p;
    p.SetMark(3);
    // GePoint gets the base class clone: neither its type nor its mark of 3 comes along.
    const auto copy = p.Clone();
    EXPECT_STREQ(copy->GetClassName(), "GeEntity");
    EXPECT_EQ(dynamic_cast<GePoint*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetMark(), 0);
}

TEST(GeCurve, EmptyTessellationLeavesTheBoxAlone)
{
    const GeCurve c;
    GePoint4 lo(1, 2, 3), hi(4, 5, 6);
    c.GetBoundingBox(lo, hi);
    EXPECT_EQ(lo.x, 1.0);
    EXPECT_EQ(hi.z, 6.0);
}

TEST(GeEntity, DxfHandlesRunOnePerEntity)
{
    int handle = 100;
    std::string text;
    // The handle goes in by reference and moves on by one per entity: 100, then 101, leaving 102.
    GeLine(GePoint4(0, 0, 0), GePoint4(1, 2, 3)).WriteDxf(text, 0, handle);
    GeLine(GePoint4(1, 2, 3), GePoint4(4, 5, 6)).WriteDxf(text, 0, handle);
    EXPECT_EQ(handle, 102);
    EXPECT_EQ(text.substr(0, 22), "LINE\n  5\n100\n  8\n0\n 10");
    EXPECT_NE(text.find("LINE\n  5\n101\n"), std::string::npos);
    EXPECT_NE(text.find(" 31\n3.0000000000000000\n  0\n"), std::string::npos);
}

struct FuzzCase {
    const char* stored;  // null: nothing stored
    double expected;
};

TEST(GeTolerances, FuzzIsReadWithItsDefaultsAndLimits)
{
    // The lower limit lies above 5e-9 and no higher than 1e-8; zero, negative and empty text also
    // give 0.006.
    const FuzzCase cases[] = {
        {nullptr, 0.006}, {"0.00000001", 1e-8}, {"0.000000005", 0.006}, {"0", 0.006},
        {"-1", 0.006},    {"", 0.006},          {"0.02", 0.02},
    };
    for (const auto& c : cases) {
        services::ScopedTestProfile profile;
        auto& p = services::SettingsProfile::current();
        if (c.stored != nullptr)
            p.set_string("OptionsUnfolder", "g_dblFuzz", c.stored);
        EXPECT_EQ(get_fuzz(), c.expected) << (c.stored ? c.stored : "none");
        const std::string stored_now = p.raw_text("OptionsUnfolder", "g_dblFuzz").value_or("?");
        // Reading a missing value stores the default, while a refused value stays in the profile
        // as it was.
        EXPECT_EQ(stored_now, c.stored == nullptr ? "0.0060000000000000" : c.stored);
    }
}

TEST(GeTolerances, SplineSpanFuzzHasNoLowerBoundButZero)
{
    services::ScopedTestProfile profile;
    services::SettingsProfile::current().set_string("OptionsUnfolder", "g_dblFuzzForSplineCurveSpan", "1e-12");
    EXPECT_EQ(get_fuzz_for_spline_curve_span(), 1e-12);
}

TEST(GeTolerances, AScopeReadsOnceForTheWholeRun)
{
    services::ScopedTestProfile profile;
    auto& p = services::SettingsProfile::current();
    p.set_string("OptionsUnfolder", "g_dblFuzz", "0.01");
    {
        // The value is taken no later than here, so the 0.02 stored next is seen only after the
        // scope ends.
        const GeToleranceScope run;
        p.set_string("OptionsUnfolder", "g_dblFuzz", "0.02");
        EXPECT_EQ(get_fuzz(), 0.01);
    }
    EXPECT_EQ(get_fuzz(), 0.02);
}

}  // namespace
