#include "modeling_test_support.h"

#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/ops/body_ops.h"

#include <cmath>
#include <vector>

namespace {

BODY* wire_body(EDGE* e)
{
    BODY* w = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &e, w).ok());
    return w;
}

// An edge on the quadratic through the poles (its parameter runs much
// faster along one leg than along the other).
EDGE* quadratic(const SPAposition (&poles)[3])
{
    const double knots[] = {0, 0, 0, 1, 1, 1};
    bs3_curve bs = bs3_curve_from_ctrlpts(2, false, false, false, 3, poles, nullptr, 1e-9, 6, knots, 1e-12);
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_bs3_curve(bs, e).ok());
    bs3_curve_delete(bs);
    return e;
}

TEST(skin, by_arc_length_pairs_points_at_equal_fractions_of_length)
{
    // The same bent curve twice, 5 apart: once with its uneven parameter,
    // once interpolated through points at even steps of length. Paired by
    // length the rulings stand straight up, so the sheet is the curve's
    // length times 5.
    const double height = 5;
    EDGE* uneven = quadratic({{0, 0, 0}, {9.5, 0, 0}, {10, 8, 0}});
    std::vector<SPAposition> pts;
    const int n = 60;
    {
        const int fine = 4000;
        const SPAinterval r = uneven->param_range();
        std::vector<SPAposition> dense;
        std::vector<double> run{0};
        for (int k = 0; k <= fine; ++k) {
            dense.push_back(uneven->eval_position(r.start_pt() + r.length() * k / fine));
            if (k > 0)
                run.push_back(run.back() + (dense[k] - dense[k - 1]).len());
        }
        std::size_t j = 0;
        for (int i = 0; i <= n; ++i) {
            const double s = run.back() * i / n;
            while (j + 2 < run.size() && run[j + 1] < s)
                ++j;
            const double f = (s - run[j]) / (run[j + 1] - run[j]);
            pts.push_back(dense[j] + f * (dense[j + 1] - dense[j]) + SPAvector(0, 0, height));
        }
    }
    EDGE* even = nullptr;
    ASSERT_TRUE(api_curve_spline(n + 1, pts.data(), nullptr, nullptr, even).ok());
    const double length = uneven->length();
    ASSERT_NEAR(even->length(), length, 1e-4 * length);

    BODY* wires[2] = {wire_body(uneven), wire_body(even)};
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_skin_wires(2, wires, sheet, true, false, true, false, false, false).ok());
    EXPECT_NEAR(area_of(sheet), length * height, 1e-3 * length * height);
    for (BODY* b : {sheet, wires[0], wires[1]})
        api_delent(b);
}

}  // namespace
