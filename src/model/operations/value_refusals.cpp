/*
 * Tests a typed number against its permitted range and builds the sentence that refuses it; both
 * tests share one sentence builder.
 */
#include "model/operations/value_refusals.h"

#include "platform/services/number_text.h"

#include <cmath>

namespace {

std::string sentence(std::string_view what, double value, std::string_view rule)
{
    // NaN and the infinities replace the caller's rule, since to call plus infinity "not above 0"
    // would be false.
    if (std::isnan(value))
        rule = "is not a number.";
    else if (std::isinf(value))
        rule = "is not a finite number.";
    std::string text = "The ";
    text += what;
    text += ' ';
    text += services::ddx_double_to_text(value);
    text += ' ';
    text += rule;
    return text;
}

}  // namespace

// Both tests are written so that a value that is not a number fails them.
std::string refusal_unless_above_zero(std::string_view what, double value)
{
    if (value > 0.0 && value < HUGE_VAL)
        return {};
    return sentence(what, value, "is not above 0.");
}

std::string refusal_if_below_zero(std::string_view what, double value)
{
    // Negative zero passes, as -0.0 >= 0.0 holds.
    if (value >= 0.0 && value < HUGE_VAL)
        return {};
    return sentence(what, value, "is below 0.");
}
