/*
 * Brings the type names in older model text to a newer spelling, and separately reads a unit scale
 * from a text's header. The rewrite is a small scanner that copies everything except the type
 * token at the start of a record. It finds records by their closing '#', so it has to step over
 * counted strings, which may contain that character.
 */
#include "model/root/model_file_conversions.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text. Otherwise a replacement that contains the
    // searched name, such as "-entity_qvl-kvp" for "-entity_qvl", would be replaced without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string rewritten_type(std::string_view type, int model_version)
{
    std::string name(type);
    // Both steps apply below 118: "bend_line-entity_qvl" becomes
    // "bend_line-design_entity-entity_qvl" here and gains "-kvp" in the next step.
    if (model_version < 118) {
        static const std::pair<std::string_view, std::string_view> renames[] = {
            {"feature-entity_qvl", "feature-design_entity-entity_qvl"},
            {"construction_entity-entity_qvl", "construction_entity-design_entity-entity_qvl"},
            {"bend_line-entity_qvl", "bend_line-design_entity-entity_qvl"},
            {"flat_object-entity_qvl", "flat_object-design_entity-entity_qvl"},
            {"SNAP_POINT_construction_line", "snap_point_construction_line"},
            {"SNAP_POINT_EDGE", "snap_point_edge"},
            {"SNAP_POINT_intersection", "snap_point_intersection"},
            {"SNAP_POINT_VERTEX", "snap_point_vertex"},
        };
        for (const auto& [from, to] : renames)
            replace_all(name, from, to);
    }
    // The suffix test keeps a name that already ends in "-kvp" from getting it twice.
    if (model_version < 144 && !name.ends_with("-entity_qvl-kvp"))
        replace_all(name, "-entity_qvl", "-entity_qvl-kvp");
    return name;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string rewrite_old_type_names(std::string_view text, int model_version)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // The header (three lines) is copied as it stands.
    std::size_t at = 0;
    // A text with fewer than three lines is copied whole, and the loop below has nothing to do.
    for (int line = 0; line < 3 && at < text.size(); ++line) {
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    out.append(text.substr(0, at));
    bool record_start = true;
    while (at < text.size()) {
        if (is_space(text[at])) {
            out.push_back(text[at++]);
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !is_space(text[end]))
            ++end;
        std::string_view token = text.substr(at, end - at);
        if (record_start) {
            // An index such as "-12" leaves record_start set, so the following token is still
            // taken as the type.
            if (token.size() > 1 && token[0] == '-' && std::isdigit(static_cast<unsigned char>(token[1]))) {
                out.append(token);  // the record's index comes before its type
            } else {
                out.append(rewritten_type(token, model_version));
                record_start = token.ends_with('#');
            }
            at = end;
            continue;
        }
        if (token.size() > 1 && token[0] == '@' && std::isdigit(static_cast<unsigned char>(token[1]))) {
            // A counted string: its bytes (blanks and '#' included) go over unread.
            const std::size_t length = std::strtoul(std::string(token.substr(1)).c_str(), nullptr, 10);
            // The length counts from behind the one separator after the token: for "@5 a # b" the
            // five bytes "a # b" are copied and the '#' ends no record. A length past the end of
            // the text is cut to what is there.
            const std::size_t text_end = std::min(text.size(), end + 1 + length);
            out.append(text.substr(at, text_end - at));
            at = text_end;
            continue;
        }
        out.append(token);
        // The '#' may stand alone or be joined to the last token; both end the record.
        record_start = token.ends_with('#');
        at = end;
    }
    return out;
}

std::optional<double> foreign_sat_units(std::string_view text)
{
    std::string_view lines[3];
    for (std::string_view& line : lines) {
        const std::size_t end = text.find('\n');
        line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    const std::string_view first = lines[0];
    const std::string_view third = lines[2];
    if (first.empty() || third.empty())
        return std::nullopt;
    // Searching from position 1 passes over a blank in the first column. A header starting "700 0
    // 1 0" gives 700 and goes on; a first number below 200 gives no result.
    const std::size_t blank = first.find(' ', 1);
    if (blank == std::string_view::npos || std::atoi(std::string(first.substr(0, blank)).c_str()) < 200)
        return std::nullopt;
    if (third[0] != '-' && !std::isdigit(static_cast<unsigned char>(third[0])))
        return std::nullopt;
    const double units = std::atof(std::string(third.substr(0, third.find(' '))).c_str());
    // A scale of 1 needs no conversion and gives nothing, as do -1, zero, other negatives and
    // infinity. Writing !(units > 0.0) also catches NaN. A third line starting "25.4 " returns
    // 25.4.
    if (std::abs(units - 1.0) < 1e-8 || std::abs(units + 1.0) < 1e-8 || !(units > 0.0) || !std::isfinite(units))
        return std::nullopt;
    return units;
}
