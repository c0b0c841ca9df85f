/*
 * Reads the two texts that steer an export: a version text becomes a save version, and a path's
 * ending picks the translated format.
 */
#include "exchange/export/sat_export.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace exchange {
namespace {

// The leading integer of text, as atoi would read it ("" or "x" read as 0).
std::optional<int> leading_integer(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading stops at the first character that is no digit, so "14x" gives 14; a number too large
    // for int has no value.
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<SatVersion> sat_version_from_text(std::string_view text)
{
    if (text.empty())
        return SatVersion{};
    const std::size_t point = text.find('.');
    // Without a point, substr takes the whole text: "12" gives 12 and minor 0. "12." has an empty
    // minor and is refused.
    const std::optional<int> major = leading_integer(text.substr(0, point));
    const std::optional<int> minor =
        point == std::string_view::npos ? std::optional<int>(0) : leading_integer(text.substr(point + 1));
    if (!major || !minor || *minor < 0 || *minor > 99)
        return std::nullopt;
    if (*major >= 2 && *major <= 6)
        return SatVersion{};  // older than the kernel writes: the oldest it does
    // 13.5 passes, while 14.1 fails because 14.0 is the last version accepted.
    if (*major < 7 || *major > 14 || (*major == 14 && *minor != 0))
        return std::nullopt;
    return SatVersion{*major, *minor};
}

TranslatedKind translated_kind_of(const std::filesystem::path& path)
{
    std::string ending = path.extension().string();
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == ".stp" || ending == ".step")
        return TranslatedKind::step;
    if (ending == ".igs" || ending == ".iges")
        return TranslatedKind::iges;
    return TranslatedKind::none;
}

}  // namespace exchange
