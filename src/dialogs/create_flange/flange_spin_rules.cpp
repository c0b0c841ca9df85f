/*
 * Works out the value a spin arrow click leaves in a field and looks up picture numbers, with no
 * state kept between calls.
 */
#include "dialogs/create_flange/flange_spin_rules.h"

#include <cmath>

namespace dialogs::flange_spin {

namespace {

constexpr double spin_tolerance = 1e-8;

}  // namespace

std::optional<double> stepped(double value, double step, int direction, Bound bound)
{
    if (!std::isfinite(value) || !std::isfinite(step))
        return std::nullopt;
    double result = direction > 0 ? value + step : value - step;
    switch (bound) {
    case Bound::none:
        break;
    case Bound::not_negative:
        if (result < -spin_tolerance)
            result = 0.0;
        break;
    case Bound::whole_turns:
        // trunc keeps the sign, so 350 + 15 = 365 becomes 5, 360 becomes 0, and 0 - 15 stays -15
        // until the next test makes it 0.
        result -= std::trunc(result / 360.0) * 360.0;
        if (result < 0.0 || std::fabs(result) <= spin_tolerance)
            result = 0.0;
        break;
    case Bound::positive_only:
        if (result < spin_tolerance)
            return std::nullopt;
        break;
    }
    return result;
}

int flange_picture(int method, int origin_type, int target_type)
{
    static constexpr int pictures[3][4] = {{376, 377, 378, 379}, {380, 381, 382, 373}, {374, 374, 375, 375}};
    if (method < 0 || method > 2)
        return 0;
    // The origin picks the pair of columns and the target the column within it: method 1, origin
    // 0, target 1 gives index 1, picture 381.
    return pictures[method][(origin_type != 0 ? 2 : 0) + (target_type != 0 ? 1 : 0)];
}

int align_picture(int method)
{
    static constexpr int pictures[4] = {387, 386, 388, 385};
    return method >= 0 && method < 4 ? pictures[method] : 0;
}

int relief_picture(int method)
{
    static constexpr int pictures[3] = {391, 389, 390};
    return method >= 0 && method < 3 ? pictures[method] : 0;
}

}  // namespace dialogs::flange_spin
