// A round tool touching the edges of a 100 x 50 sheet, cut from it with and
// without the holes-as-loops road: the sheet left must hold the rectangle's
// area less the circle's part inside it (closed forms).

#include "modeling_test_support.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/ops/body_ops.h"

#include <cmath>
#include <numbers>

namespace {

struct tangent_case {
    const char* name;
    double x, y, radius;
    double area_cut;
};

constexpr double pi_ = std::numbers::pi;

const tangent_case tangent_cases[] = {
    {"inside touching three edges", 25, 25, 25, 625 * pi_},
    {"inside touching the left edge", 10, 25, 10, 100 * pi_},
    // Touches x = 0 and y = 50, crosses y = 0 20 below its centre.
    {"touching two edges and crossing one", 30, 20, 30,
     900 * pi_ - (900 * std::acos(2.0 / 3.0) - 20 * std::sqrt(500.0))},
};

class tangent_cuts : public ::testing::TestWithParam<std::tuple<tangent_case, bool>> {};

TEST_P(tangent_cuts, leave_the_rectangle_less_the_circle_inside_it)
{
    const auto& [c, by_loops] = GetParam();
    (void)api_set_int_option("boolean_holes_as_loops", by_loops ? 1 : 0);
    BODY* plate = rectangle_sheet(0, 0, 100, 50);
    const outcome r = api_subtract(round_sheet(c.x, c.y, c.radius), plate);
    (void)api_set_int_option("boolean_holes_as_loops", 1);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(area_of(plate), 5000 - c.area_cut, 1e-6);
    api_delent(plate);
}

// A tool holding the whole sheet would leave nothing: the cut is refused on
// either road and the sheet kept whole.
TEST(covering_cut, is_refused_and_keeps_the_sheet)
{
    for (const int by_loops : {1, 0}) {
        (void)api_set_int_option("boolean_holes_as_loops", by_loops);
        BODY* plate = rectangle_sheet(0, 0, 100, 50);
        BODY* tool = round_sheet(50, 25, 100);
        if (api_subtract(tool, plate).ok())
            ADD_FAILURE() << "a cut leaving nothing was made";
        else
            api_delent(tool);
        (void)api_set_int_option("boolean_holes_as_loops", 1);
        EXPECT_NEAR(area_of(plate), 5000, 1e-6);
        api_delent(plate);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, tangent_cuts, ::testing::Combine(::testing::ValuesIn(tangent_cases), ::testing::Bool()),
                         [](const auto& info) {
                             return case_name(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_loops" : "_engine");
                         });

}  // namespace
