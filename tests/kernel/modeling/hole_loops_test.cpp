// Holes lying wholly inside a flat sheet are cut as new loops without the
// engine's boolean; the body must come out as the boolean makes it, down to
// its saved text, and anything else must still go to the boolean.

#include "modeling_test_support.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/modeling/thicken.h"
#include "platform/kernel/ops/body_ops.h"

#include <functional>
#include <numbers>

namespace {

// The option that sends every cut to the engine, set for one scope.
class engine_only {
public:
    engine_only() { (void)api_set_int_option("boolean_holes_as_loops", 0); }
    ~engine_only() { (void)api_set_int_option("boolean_holes_as_loops", 1); }
};

struct hole_case {
    const char* name;
    std::vector<std::function<BODY*()>> tools;  // made anew for each road
    bool all_at_once;
    double area;  // of the 40 x 20 plate left
    int loops;
};

const double pi = std::numbers::pi;

const hole_case hole_cases[] = {
    {"round hole", {[] { return round_sheet(10, 10, 3); }}, false, 800 - 9 * pi, 2},
    {"square hole", {[] { return rectangle_sheet(25, 5, 30, 10); }}, false, 800 - 25, 2},
    {"triangle",
     {[] {
         return polygon_sheet({{5, 2, 0}, {9, 2, 0}, {5, 6, 0}});
     }},
     false,
     800 - 8,
     2},
    {"three one by one",
     {[] { return round_sheet(10, 10, 3); }, [] { return rectangle_sheet(25, 5, 30, 10); },
      [] { return round_sheet(35, 15, 2); }},
     false,
     800 - 9 * pi - 25 - 4 * pi,
     4},
    // Left to the engine: several holes at once (it orders their loops its
    // own way), a hole over the plate's edge, holes that overlap.
    {"three together",
     {[] { return round_sheet(10, 10, 3); }, [] { return rectangle_sheet(25, 5, 30, 10); },
      [] { return round_sheet(35, 15, 2); }},
     true,
     800 - 9 * pi - 25 - 4 * pi,
     4},
    {"over the edge", {[] { return rectangle_sheet(-1, 5, 4, 10); }}, false, 800 - 20, 1},
    {"overlapping",
     {[] { return rectangle_sheet(5, 5, 10, 10); }, [] { return rectangle_sheet(8, 5, 13, 10); }},
     true,
     800 - 40,
     2},
};

// The plate cut by the case's tools, one by one or all at once.
BODY* cut_plate(const hole_case& c)
{
    BODY* plate = rectangle_sheet(0, 0, 40, 20);
    std::vector<BODY*> tools;
    for (const auto& make : c.tools)
        tools.push_back(make());
    if (c.all_at_once) {
        const outcome r = api_subtract_all(tools, plate);
        EXPECT_TRUE(r.ok()) << r.message();
    } else {
        for (BODY* tool : tools) {
            const outcome r = api_subtract(tool, plate);
            EXPECT_TRUE(r.ok()) << r.message();
        }
    }
    return plate;
}

class holes_as_loops : public ::testing::TestWithParam<hole_case> {};

TEST_P(holes_as_loops, the_plate_is_the_one_the_boolean_makes)
{
    const hole_case& c = GetParam();
    BODY* by_loops = cut_plate(c);
    BODY* by_engine = nullptr;
    {
        engine_only engine;
        by_engine = cut_plate(c);
    }
    EXPECT_NEAR(area_of(by_loops), c.area, 1e-6);
    EXPECT_NEAR(area_of(by_engine), c.area, 1e-6);
    EXPECT_EQ(faces_of(by_loops).size(), 1u);
    EXPECT_EQ(count_of(api_get_loops, by_loops), c.loops);
    EXPECT_EQ(count_of(api_get_edges, by_loops), count_of(api_get_edges, by_engine));
    EXPECT_EQ(count_of(api_get_vertices, by_loops), count_of(api_get_vertices, by_engine));
    EXPECT_EQ(sat_text(by_loops), sat_text(by_engine));

    // Swept to a plate of thickness 2, both hold the volume of the area.
    for (BODY* plate : {by_loops, by_engine}) {
        const outcome r = api_sheet_thicken(plate, 2, false, {-1, -1, -3}, {41, 21, 3});
        ASSERT_TRUE(r.ok()) << r.message();
        EXPECT_NEAR(volume_of(plate), 2 * c.area, 1e-6);
    }
    EXPECT_EQ(sat_text(by_loops), sat_text(by_engine));
    api_delent(by_loops);
    api_delent(by_engine);
}

INSTANTIATE_TEST_SUITE_P(cases, holes_as_loops, ::testing::ValuesIn(hole_cases),
                         [](const auto& info) { return case_name(info.param.name); });

}  // namespace
