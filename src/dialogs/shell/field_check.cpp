#include "dialogs/shell/field_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "options/options_holder.h"
#include "platform/services/number_text.h"

namespace dialogs {

namespace {

std::string_view trimmed_field_text(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value of a C-locale number with an exponent ("1e308", "2.5E-3");
// infinity for one too large for a double; nothing for any other text.
std::optional<double> exponent_number(std::string_view text)
{
    if (text.find_first_of("eE") == std::string_view::npos)
        return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double read = 0.0;
    in >> read;
    if (!in.fail() && in.eof())
        return read;
    // The stream refuses what overflows a double; strtod tells it apart.
    const std::string plain(text);
    char* end = nullptr;
    const double wide = std::strtod(plain.c_str(), &end);
    if (end != nullptr && *end == '\0' && end != plain.c_str() && std::isinf(wide))
        return wide;
    return std::nullopt;
}

// "greater than 0 and less than 360", the bounds of the rule that apply.
std::string rule_words(const NumberRule& rule)
{
    std::string words;
    const auto add = [&words](std::string part) {
        if (!words.empty())
            words += " and ";
        words += part;
    };
    if (rule.above)
        add("greater than " + shown_number(*rule.above));
    if (rule.at_least)
        add("at least " + shown_number(*rule.at_least));
    if (rule.below)
        add("less than " + shown_number(*rule.below));
    return words;
}

bool keeps_bounds(double value, const NumberRule& rule)
{
    // Written so that a value that is not a number fails every bound.
    return (!rule.above || value > *rule.above) && (!rule.at_least || value >= *rule.at_least) &&
           (!rule.below || value < *rule.below);
}

}  // namespace

std::string shown_number(double value)
{
    const std::string exact = services::ddx_double_to_text(value);
    if (!std::isfinite(value) || !COptionsHolder::HasGeneral())
        return exact;
    // The options' precision, unless it would round the value away (a
    // bound of 1e-08 must not read as 0).
    const std::string formatted = COptionsHolder::FormatValue(value, false, true);
    double back = 0.0;
    const bool close = services::parse_double(formatted, back) && std::fabs(back - value) <= 1e-6 * std::fabs(value);
    return close ? formatted : exact;
}

FieldRefusal must_be(std::string_view field, std::string_view must, std::string_view got)
{
    std::string text(field);
    text += " must be ";
    text += must;
    text += ", not ";
    text += got;
    text += '.';
    return {std::string(field), std::move(text)};
}

FieldRefusal field_says(std::string_view field, std::string_view sentence)
{
    std::string text(field);
    text += ' ';
    text += sentence;
    text += '.';
    return {std::string(field), std::move(text)};
}

std::optional<FieldRefusal> check_value(std::string_view field, double value, const NumberRule& rule,
                                        std::string_view shown)
{
    const std::string got = shown.empty() ? shown_number(value) : std::string(shown);
    if (std::isnan(value))
        return must_be(field, "a number", got);
    if (!keeps_bounds(value, rule))
        return must_be(field, rule_words(rule), got);
    if (value > rule.largest)
        return must_be(field, "at most " + shown_number(rule.largest), got);
    if (value < -rule.largest)
        return must_be(field, "at least " + shown_number(-rule.largest), got);
    return std::nullopt;
}

FieldReading read_field(std::string_view field, std::string_view text, const NumberRule& rule)
{
    FieldReading reading;
    const std::string_view typed = trimmed_field_text(text);
    if (typed.empty()) {
        reading.refusal = field_says(field, "is empty: type a number");
        return reading;
    }
    std::string plain(typed);
    if (services::is_number_text(plain) && services::parse_double(plain, reading.value)) {
        reading.number = true;
        reading.refusal = check_value(field, reading.value, rule, typed);
        return reading;
    }
    if (const std::optional<double> exponent = exponent_number(typed)) {
        if (rule.exponent && std::isfinite(*exponent)) {
            reading.number = true;
            reading.value = *exponent;
            reading.refusal = check_value(field, reading.value, rule, typed);
            return reading;
        }
        // Too large or too small is the reason a user needs; a number the
        // field would take is only to be written without the exponent.
        if (std::optional<FieldRefusal> out_of_range = check_value(field, *exponent, rule, typed)) {
            reading.refusal = std::move(out_of_range);
            return reading;
        }
        reading.refusal = must_be(field, "typed as plain digits", typed);
        return reading;
    }
    reading.refusal = must_be(field, "a number", "\"" + std::string(typed) + "\"");
    return reading;
}

}  // namespace dialogs
