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

BODY* tangent_disc(double x, double y, double radius)
{
    EDGE* circle = nullptr;
    EXPECT_TRUE(api_curve_arc({x, y, 0}, radius, 0, 0, circle).ok());
    BODY* body = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &circle, body).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_cover_wires(body, nullptr, faces).ok());
    EXPECT_TRUE(api_body_to_2d(body).ok());
    return body;
}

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
    const outcome r = api_subtract(tangent_disc(c.x, c.y, c.radius), plate);
    (void)api_set_int_option("boolean_holes_as_loops", 1);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(area_of(plate), 5000 - c.area_cut, 1e-6);
    api_delent(plate);
}

INSTANTIATE_TEST_SUITE_P(cases, tangent_cuts, ::testing::Combine(::testing::ValuesIn(tangent_cases), ::testing::Bool()),
                         [](const auto& info) {
                             return case_name(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_loops" : "_engine");
                         });

}  // namespace
