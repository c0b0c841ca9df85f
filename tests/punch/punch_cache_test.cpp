/*
 * Checks how a punch_tool hands out its caches. A formed kind keeps one cache for each distinct
 * thickness, with a body built by the installed FormedPunchBodies neighbour; a plain kind answers
 * one cache without a body. CountingFormedBodies stands in for the builder, counts the requests
 * that reach it and can be made to fail. Each test that needs it installs it through a
 * ScopedNeighbour before making its tool.
 */
#include "punch/formed_punch_bodies.h"
#include "punch/punch_cache.h"
#include "punch/punch_tool.h"

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using punch::punch_tool;
using punch::PunchToolKind;

// Keeps the order in which the tool lists its caches, so a comparison with a literal vector checks
// the sorting as well as the values.
std::vector<double> cache_thicknesses(const punch_tool& tool)
{
    std::vector<double> thicknesses;
    for (const punch::punch_cache* cache : tool.caches())
        thicknesses.push_back(cache->get_Thickness());
    return thicknesses;
}

// Builds a small cylinder for the formed kinds, or nothing while told to fail.
class CountingFormedBodies : public punch::FormedPunchBodies {
public:
    BODY* build_formed_body(const punch_tool& /*tool*/, double thickness) override
    {
        // Counted before the failure check, so a failed attempt also counts as a build.
        ++builds;
        if (failing)
            return nullptr;
        BODY* body = nullptr;
        // Equal radii of 5 make the frustum a cylinder as high as the thickness.
        return api_make_frustum(thickness, 5.0, 5.0, 5.0, body).ok() ? body : nullptr;
    }
    int builds = 0;
    bool failing = false;
};

TEST(PunchCache, FormedToolsKeepOneCachePerThicknessInAscendingOrder)
{
    CountingFormedBodies bodies;
    ScopedNeighbour<punch::FormedPunchBodies> installed(&bodies);
    punch_tool tool(PunchToolKind::anchorage, std::vector{8.0});
    punch::punch_cache* two = tool.get_Cache(2.0);
    tool.get_Cache(1.0);
    tool.get_Cache(3.0);
    EXPECT_EQ(cache_thicknesses(tool), (std::vector<double>{1.0, 2.0, 3.0}));
    // A difference of 1e-9 finds the same cache, one of 1e-3 does not. The builds are therefore 2,
    // 1, 3 and 2.001: four in all.
    EXPECT_EQ(tool.get_Cache(2.0 + 1e-9), two);
    EXPECT_NE(tool.get_Cache(2.0 + 1e-3), two);
    EXPECT_EQ(cache_thicknesses(tool), (std::vector<double>{1.0, 2.0, 2.001, 3.0}));
    EXPECT_EQ(bodies.builds, 4);
    EXPECT_EQ(two->get_Tool(), &tool);

    BODY* copy = two->copy_Body();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, nullptr);
    api_delent(copy);
}

TEST(PunchCache, PlainToolsAnswerOneCacheWithoutABodyForEveryThickness)
{
    CountingFormedBodies bodies;
    ScopedNeighbour<punch::FormedPunchBodies> installed(&bodies);
    punch_tool tool(PunchToolKind::circular, std::vector{10.0});
    punch::punch_cache* cache = tool.get_Cache(1.0);
    EXPECT_EQ(tool.get_Cache(3.0), cache);
    EXPECT_EQ(cache->get_Thickness(), 0.0);
    EXPECT_EQ(cache->copy_Body(), nullptr);
    EXPECT_EQ(bodies.builds, 0);
}

TEST(PunchCache, AFailedBuildIsBuiltAgainAtTheNextRequest)
{
    CountingFormedBodies bodies;
    bodies.failing = true;
    ScopedNeighbour<punch::FormedPunchBodies> installed(&bodies);
    punch_tool tool(PunchToolKind::ball_imprint, std::vector{20.0, 3.0});
    punch::punch_cache* cache = tool.get_Cache(1.0);
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(cache->has_Body());
    EXPECT_EQ(cache->copy_Body(), nullptr);

    bodies.failing = false;
    EXPECT_EQ(tool.get_Cache(1.0), cache);
    EXPECT_TRUE(cache->has_Body());
    // One failed attempt and one that succeeded.
    EXPECT_EQ(bodies.builds, 2);
    // Once built, it is not built again.
    tool.get_Cache(1.0);
    EXPECT_EQ(bodies.builds, 2);
}

TEST(PunchCache, WithoutFormBuildersAFormedCacheHasNoBody)
{
    punch_tool tool(PunchToolKind::countersink, std::vector{20.0, 10.0, 90.0});
    punch::punch_cache* cache = tool.get_Cache(1.0);
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(cache->has_Body());
    EXPECT_TRUE(cache->get_PopDown());
}

}  // namespace
