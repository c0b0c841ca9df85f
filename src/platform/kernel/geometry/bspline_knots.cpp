/*
 * Brings knot data in either accepted layout to one full vector and checks it as a basis. to_full
 * snaps nearly equal knots to one stored value, which lets group count repeats by exact equality,
 * and valid tests those counts against the degree.
 */
#include "platform/kernel/geometry/bspline_knots.h"

#include <cmath>

namespace bspline_knots {

void group(const std::vector<double>& flat, std::vector<double>& values, std::vector<int>& mults)
{
    values.clear();
    mults.clear();
    for (double k : flat) {
        if (!values.empty() && k == values.back()) {
            ++mults.back();
        } else {
            values.push_back(k);
            mults.push_back(1);
        }
    }
}

std::vector<double> to_full(const double* knots, int num_knots, int num_ctrlpts, int degree, double knot_tol)
{
    std::vector<double> full;
    const bool is_full = num_knots == num_ctrlpts + degree + 1;
    const bool is_short = num_knots == num_ctrlpts + degree - 1;
    if (!knots || num_knots < 2 || (!is_full && !is_short))
        return full;
    for (int i = 0; i < num_knots; ++i) {
        // The comparison is with the value already stored, so small gaps do not add up: with a
        // tolerance of 1, knots 0, 0.6, 1.2 become 0, 0, 1.2.
        const bool merge = !full.empty() && std::fabs(knots[i] - full.back()) <= knot_tol;
        full.push_back(merge ? full.back() : knots[i]);
    }
    // A cubic on four points has 8 full knots or 6 short ones; repeating both ends restores the
    // pair.
    if (is_short) {
        full.insert(full.begin(), full.front());
        full.push_back(full.back());
    }
    return full;
}

bool valid(const std::vector<double>& full, int num_ctrlpts, int degree, int max_degree)
{
    if (degree < 1 || degree > max_degree || num_ctrlpts < degree + 1)
        return false;
    if (static_cast<int>(full.size()) != num_ctrlpts + degree + 1)
        return false;
    for (size_t i = 0; i < full.size(); ++i)
        if (!std::isfinite(full[i]) || (i > 0 && full[i] < full[i - 1]))
            return false;
    // The size test above keeps both indexes in bounds.
    if (!(full[degree] < full[num_ctrlpts]))
        return false;
    std::vector<double> values;
    std::vector<int> mults;
    group(full, values, mults);
    if (mults.front() > degree + 1 || mults.back() > degree + 1)
        return false;
    for (size_t i = 1; i + 1 < mults.size(); ++i)
        if (mults[i] > degree)
            return false;
    return true;
}

}  // namespace bspline_knots
