/*
 * Scans the SAT tokens for the first model root record and takes the last integer between its
 * attribute pointer and the next pointer. Counted strings are stepped over by their stated length,
 * which keeps the scan aligned.
 */
#include "model/root/model_root_version.h"

#include <charconv>

#include "platform/kernel/sat/sat_tokenizer.h"

namespace {

std::optional<int> whole_int(std::string_view token)
{
    // The number must use up the whole token, so "12a" and "1.0" give nothing.
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

bool is_pointer(std::string_view token) { return token.starts_with('$'); }

}  // namespace

std::optional<int> model_root_record_version(std::string_view text)
{
    sat_tokenizer tokens(text.data(), text.data() + text.size());
    std::string_view token;
    while (tokens.next(token)) {
        if (token.starts_with('@')) {  // a counted string: skip its text whole
            std::string_view skipped;
            const std::optional<int> length = whole_int(token.substr(1));
            if (!length || *length < 0 || !tokens.counted_text(static_cast<std::size_t>(*length), skipped))
                return std::nullopt;
            continue;
        }
        if (!token.starts_with("smpart_manager-"))
            continue;
        if (!tokens.next(token) || !is_pointer(token))  // the attribute chain
            return std::nullopt;
        // After the attribute pointer, "7 0 140 $5" leaves 140 here. A pointer straight away
        // leaves it empty, which is refused below.
        std::optional<int> last;
        while (tokens.next(token) && !is_pointer(token)) {
            last = whole_int(token);
            if (!last)
                return std::nullopt;
        }
        if (!last || *last < 1)
            return std::nullopt;
        return last;
    }
    return std::nullopt;
}
