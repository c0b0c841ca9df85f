/*
 * Converts numbers to and from library text without depending on the locale. The readers skip
 * leading white space, take the longest numeric prefix and ignore whatever follows, so "12abc"
 * reads as 12. Text without digits reads as zero, while a real that cannot be represented as
 * finite gives no value. Returned views point into the caller's text and must not outlive it.
 */
#include "punch/punch_library_numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace punch {

namespace {

bool is_library_white_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_library_digit(char c) { return c >= '0' && c <= '9'; }

// Only the text is lowered, so word must be given in lower case.
bool starts_with_word_ignoring_case(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != word[i])
            return false;
    }
    return true;
}

}  // namespace

std::string format_library_real(double value)
{
    // The largest double needs 309 digits before the point; with sign, point and 16 decimals that
    // is 327 characters, well inside the buffer.
    std::array<char, 512> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 16);
    if (error != std::errc{})
        return "0.0000000000000000";
    return std::string(buffer.data(), end);
}

std::optional<double> leading_library_real(std::string_view text)
{
    text = without_leading_white_space(text);
    std::size_t at = 0;
    bool negative = false;
    // The sign is taken here and applied at the end because from_chars rejects a leading plus.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::string_view unsigned_text = text.substr(at);
    // Without this test such words would hold no digits and read as 0.0 below. Only the beginning
    // is compared, so "infinity" is caught too.
    if (starts_with_word_ignoring_case(unsigned_text, "nan") || starts_with_word_ignoring_case(unsigned_text, "inf"))
        return std::nullopt;
    const std::size_t mantissa_start = at;
    std::size_t digits = 0;
    while (at < text.size() && is_library_digit(text[at])) {
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && is_library_digit(text[at])) {
            ++at;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    bool negative_exponent = false;
    // The exponent is accepted only if a digit follows: "2e+" reads as 2, with "e+" left as
    // trailing text.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            negative_exponent = text[exponent] == '-';
            ++exponent;
        }
        if (exponent < text.size() && is_library_digit(text[exponent])) {
            while (exponent < text.size() && is_library_digit(text[exponent]))
                ++exponent;
            at = exponent;
        }
    }
    double value = 0.0;
    const char* first = text.data() + mantissa_start;
    const char* last = text.data() + at;
    const std::from_chars_result parsed = std::from_chars(first, last, value, std::chars_format::general);
    const std::errc error = parsed.ec;
    // from_chars reports overflow and underflow with the same code, so the exponent's sign tells
    // them apart: "1e400" gives no value, "1e-400" gives zero.
    if (error == std::errc::result_out_of_range) {
        if (!negative_exponent)
            return std::nullopt;
        value = 0.0;  // too small to hold: zero
    } else if (error != std::errc{} || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

long long leading_library_integer(std::string_view text)
{
    text = without_leading_white_space(text);
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    constexpr long long largest = std::numeric_limits<long long>::max();
    for (; at < text.size() && is_library_digit(text[at]); ++at) {
        const int digit = text[at] - '0';
        // Testing before multiplying avoids signed overflow. At 922337203685477580 a next digit of
        // 7 gives exactly the largest value, and 8 saturates to it; further digits leave it there.
        value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::string_view without_leading_white_space(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && is_library_white_space(text[at]))
        ++at;
    return text.substr(at);
}

std::string_view after_first_blank(std::string_view text)
{
    // Only a space separates, not a tab, though white space of either sort is skipped after it.
    // Text without a space comes back whole apart from its leading white space.
    const std::size_t blank = text.find(' ');
    return without_leading_white_space(blank == std::string_view::npos ? text : text.substr(blank));
}

}  // namespace punch
