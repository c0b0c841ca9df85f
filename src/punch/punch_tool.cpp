/*
 * Holds the value rules of punch tools and manages the caches each tool owns. A static table of
 * layouts, indexed by kind code, drives construction, comparison and the writing and reading of
 * library lines. Values enter a tool through set_values or parse_LibraryLine, and both run them
 * through clamp_punch_tool_values before storing, so comparisons work on clamped numbers. A
 * layout's line_count has two uses: it says how many members a library line carries and how many
 * is_SameTool compares. get_Cache makes caches on demand and keeps them sorted by thickness, an
 * order that caches() reports and erase_Caches takes down from the end.
 */
#include "punch/punch_tool.h"

#include "punch/formed_punch_bodies.h"
#include "punch/punch_cache.h"
#include "punch/punch_library_numbers.h"

#include "platform/kernel/math/tolerances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace punch {

namespace {

// Lower limit for lengths, and also the gap that keeps one size strictly above another in the
// dimple obround and louver clamps.
constexpr double punch_minimum_length = 0.0001;

using VT = PunchValueType;

// In kind-code order.
const std::array<PunchToolLayout, punch_tool_kind_count> punch_tool_layouts = {{
    {1, 1, {VT::real}, {0.0}, 0},                                                  // circular
    {4, 2, {VT::real, VT::real, VT::real, VT::integer}, {0.0, 0.0, 0.0, 4.0}, 1},  // rectangular
    {4, 2, {VT::real, VT::real, VT::real, VT::integer}, {0.0, 0.0, 0.0, 4.0}, 2},  // obround
    {4, 3, {VT::real, VT::integer, VT::flag, VT::real}, {0.0, 0.0, 1.0, 0.0}, 3},  // polygon
    {4, 4, {VT::real, VT::real, VT::real, VT::real}, {0.0, 0.0, 45.0, 0.0}, 4},    // dimple circular
    {4, 3, {VT::real, VT::real, VT::real, VT::flag}, {0.0, 0.0, 0.0, 1.0}, 6},     // dimple obround
    {3, 3, {VT::real, VT::real, VT::real}, {0.0, 0.0, 0.0}, 6},                    // louver 1
    {4, 4, {VT::real, VT::real, VT::real, VT::real}, {0.0, 0.0, 0.0, 0.0}, 7},     // louver 2
    {2, 2, {VT::real, VT::real}, {0.0, 0.0}, 4},                                   // ball imprint
    {1, 1, {VT::real}, {0.0}, 4},                                                  // anchorage
    {3, 3, {VT::real, VT::real, VT::real}, {0.0, 0.0, 90.0}, 10},                  // countersink
}};

double at_least_minimum_length(double value) { return std::max(value, punch_minimum_length); }

// Rotations live in 0..360 with 360 stored as 0.
double clamp_punch_rotation(double degrees)
{
    // Angles out of range are cut off, not wrapped: 400 becomes 360 and then 0, and -30 becomes 0.
    const double clamped = std::clamp(degrees, 0.0, 360.0);
    return clamped == 360.0 ? 0.0 : clamped;
}

// An insertion point outside the nine grid points is the centre.
double clamp_insertion_center(double code) { return (code >= 0.0 && code <= 8.0) ? std::floor(code) : 4.0; }

bool punch_values_equal_within_tolerance(double a, double b) { return is_equal(a, b); }

// Member by member: a clearly greater value decides for, a clearly
// different one against, equal values hand over to the next member; the
// last member is compared plainly.
bool is_larger_member_by_member(const PunchToolValues& mine, const PunchToolValues& theirs, int count)
{
    // The loop stops one short, so the last member meets no tolerance. For 5, 3 against 5, 2 with
    // a count of 2, the first members tie and 3 > 2 decides. The count must be at least 1, or the
    // last index would wrap around.
    for (int i = 0; i + 1 < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!punch_values_equal_within_tolerance(mine[at], theirs[at]))
            return mine[at] > theirs[at];
    }
    const auto last = static_cast<std::size_t>(count - 1);
    return mine[last] > theirs[last];
}

}  // namespace

const PunchToolLayout& punch_tool_layout(PunchToolKind kind)
{
    // Static because it is returned by reference. Its zero counts make the loops over members do
    // nothing.
    static const PunchToolLayout none_layout{};
    const int code = static_cast<int>(kind);
    return is_punch_tool_kind_code(code) ? punch_tool_layouts[static_cast<std::size_t>(code)] : none_layout;
}

// Works on its own copy of the values. Where a limit is computed from another member, that member
// is clamped first; reordering the lines of such a case would derive the limit from a raw value.
PunchToolValues clamp_punch_tool_values(PunchToolKind kind, PunchToolValues v)
{
    switch (kind) {
    case PunchToolKind::circular:
    case PunchToolKind::anchorage:
        v[0] = at_least_minimum_length(v[0]);
        break;
    case PunchToolKind::rectangular:
    case PunchToolKind::obround:
        v[0] = at_least_minimum_length(v[0]);
        v[1] = at_least_minimum_length(v[1]);
        v[2] = clamp_punch_rotation(v[2]);
        v[3] = clamp_insertion_center(v[3]);
        break;
    case PunchToolKind::polygon:
        v[0] = at_least_minimum_length(v[0]);
        // Fractions are dropped before the limits apply: 6.9 gives 6, 2 gives 3 and 1000 gives 24.
        v[1] = std::clamp(std::floor(v[1]), 3.0, 24.0);
        v[2] = v[2] != 0.0 ? 1.0 : 0.0;
        v[3] = clamp_punch_rotation(v[3]);
        break;
    case PunchToolKind::dimple_circular:
        v[0] = at_least_minimum_length(v[0]);
        v[1] = at_least_minimum_length(v[1]);
        v[2] = std::clamp(v[2], 0.005, 90.0);
        // The hole may reach the diameter but not pass it. v[0] is already at least 0.0001, so the
        // upper bound lies above the lower one, as std::clamp requires.
        v[3] = std::clamp(v[3], 0.0, v[0]);
        break;
    case PunchToolKind::dimple_obround:
        v[1] = at_least_minimum_length(v[1]);
        // Size x must stay strictly above size y: 5 with 8 becomes 8.0001 with 8.
        v[0] = std::max(v[0], v[1] + punch_minimum_length);
        v[2] = at_least_minimum_length(v[2]);
        v[3] = v[3] != 0.0 ? 1.0 : 0.0;
        break;
    case PunchToolKind::louver_1:
        v[1] = at_least_minimum_length(v[1]);
        // Size x must exceed twice size y: 5 with 3 becomes 6.0001 with 3.
        v[0] = std::max(v[0], 2.0 * v[1] + punch_minimum_length);
        v[2] = at_least_minimum_length(v[2]);
        break;
    case PunchToolKind::louver_2: {
        v[0] = at_least_minimum_length(v[0]);
        v[1] = at_least_minimum_length(v[1]);
        // The upper limit of the angle follows from both sizes. With 20 and 5 it is atan(9.9999 /
        // 5), about 63.4 degrees, so a requested 80 is cut to that. v[1] has been raised above
        // zero, which the division needs.
        const double steepest = std::atan((v[0] / 2.0 - punch_minimum_length) / v[1]) * 180.0 / std::numbers::pi;
        v[2] = std::min(std::max(v[2], -85.0), steepest);
        v[3] = at_least_minimum_length(v[3]);
        break;
    }
    case PunchToolKind::ball_imprint:
        v[0] = at_least_minimum_length(v[0]);
        v[1] = at_least_minimum_length(v[1]);
        break;
    case PunchToolKind::countersink:
        v[1] = at_least_minimum_length(v[1]);
        // The top may equal the bottom but not be smaller: 4 over 6 becomes 6 over 6.
        v[0] = std::max(v[0], v[1]);
        v[2] = std::clamp(v[2], 0.0001, 179.9999);
        break;
    case PunchToolKind::none:
        break;
    }
    return v;
}

bool punch_tool_enters_library(PunchToolKind kind, std::span<const double> values)
{
    // A value the caller leaves out is judged by its default. A countersink given only 8 tests 0.0
    // as its second size and is refused.
    auto given = [&](std::size_t i) { return i < values.size() ? values[i] : punch_tool_layout(kind).defaults[i]; };
    switch (kind) {
    case PunchToolKind::louver_1:
    case PunchToolKind::louver_2:
        return given(0) != 0.0 && given(1) != 0.0;
    case PunchToolKind::dimple_obround:
        // Here, as for the countersink, a size within the kernel tolerance of zero counts as
        // unset; the louvers and the default case test for exactly zero.
        return !is_equal(given(0), 0.0) && !is_equal(given(1), 0.0) && !is_equal(given(2), 0.0);
    case PunchToolKind::countersink:
        return !is_equal(given(0), 0.0) && !is_equal(given(1), 0.0);
    case PunchToolKind::none:
        return false;
    default:
        return given(0) != 0.0;
    }
}

punch_tool::punch_tool(PunchToolKind kind) : punch_tool(kind, {}) {}

punch_tool::punch_tool(PunchToolKind kind, std::span<const double> values) : kind_(kind) { set_values(values); }

// Defined here because the header only declares punch_cache, and unique_ptr needs the complete
// type to delete one.
punch_tool::~punch_tool() = default;

void punch_tool::set_values(std::span<const double> values)
{
    const PunchToolLayout& layout = punch_tool_layout(kind_);
    // Starts from the defaults, not from the values held so far: setting only {10} on a
    // rectangular tool also resets its second size, rotation and insertion point. Values beyond
    // the kind's members are ignored.
    PunchToolValues given = layout.defaults;
    for (std::size_t i = 0; i < values.size() && i < static_cast<std::size_t>(layout.member_count); ++i)
        given[i] = values[i];
    values_ = clamp_punch_tool_values(kind_, given);
}

bool punch_tool::is_SameTool(const punch_tool& other) const
{
    if (other.kind_ != kind_)
        return false;
    const PunchToolLayout& layout = punch_tool_layout(kind_);
    const bool plain = is_plain_punch_kind(kind_);
    // Members past line_count do not count: two rectangular tools of 10 by 5 are the same at
    // rotations 0 and 90.
    for (int i = 0; i < layout.line_count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool same = plain ? values_[at] == other.values_[at]
                                : punch_values_equal_within_tolerance(values_[at], other.values_[at]);
        if (!same)
            return false;
    }
    // The ends flag is not among the three line members, so it needs its own test.
    if (kind_ == PunchToolKind::dimple_obround && values_[3] != other.values_[3])
        return false;
    return true;
}

bool punch_tool::is_LargerThan(const punch_tool& other) const
{
    if (other.kind_ != kind_)
        return false;
    const PunchToolValues& mine = values_;
    const PunchToolValues& theirs = other.values_;
    switch (kind_) {
    case PunchToolKind::circular:
        return mine[0] > theirs[0];
    case PunchToolKind::rectangular:
    case PunchToolKind::obround:
        return mine[0] > theirs[0] || (mine[0] == theirs[0] && mine[1] > theirs[1]);
    case PunchToolKind::polygon:
        if (mine[0] != theirs[0])
            return mine[0] > theirs[0];
        if (mine[1] != theirs[1])
            return mine[1] > theirs[1];
        // With diameter and edges equal, a polygon with the inside flag sorts after one without
        // it; two alike are not larger either way.
        return mine[2] != 0.0 && theirs[2] == 0.0;
    case PunchToolKind::dimple_obround:
        return mine[3] == theirs[3] && (mine[0] > theirs[0] || mine[1] > theirs[1] || mine[2] > theirs[2]);
    case PunchToolKind::louver_1:
        return mine[0] > theirs[0] || mine[1] > theirs[1];
    case PunchToolKind::louver_2:
        return mine[0] > theirs[0] || mine[1] > theirs[1] || mine[2] > theirs[2];
    case PunchToolKind::anchorage:
        // The tolerance keeps this in step with is_SameTool: two anchorages it calls the same are
        // never larger than each other.
        return mine[0] > theirs[0] && !punch_values_equal_within_tolerance(mine[0], theirs[0]);
    case PunchToolKind::ball_imprint:
        return is_larger_member_by_member(mine, theirs, 2);
    case PunchToolKind::countersink:
        return is_larger_member_by_member(mine, theirs, 3);
    case PunchToolKind::dimple_circular:
        return is_larger_member_by_member(mine, theirs, 4);
    case PunchToolKind::none:
        break;
    }
    return false;
}

std::string punch_tool::library_line() const
{
    const PunchToolLayout& layout = punch_tool_layout(kind_);
    std::string line = std::to_string(static_cast<int>(kind_));
    for (int i = 0; i < layout.line_count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        line += ' ';
        if (layout.types[at] == PunchValueType::real)
            line += format_library_real(values_[at]);
        else
            line += std::to_string(static_cast<int>(values_[at]));
    }
    // Written for an unnamed tool too. The name comes last, so it may contain blanks itself.
    line += ' ';
    line += name_;
    return line;
}

bool punch_tool::parse_LibraryLine(std::string_view rest)
{
    const PunchToolLayout& layout = punch_tool_layout(kind_);
    // Values collect in a local array, so a refused line leaves the tool untouched. Members the
    // line does not carry take their defaults: a rectangular tool read back has rotation 0 and
    // insertion point 4.
    PunchToolValues read = layout.defaults;
    for (int i = 0; i < layout.line_count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A dimple circular line may stop after its depth: angle and hole
        // diameter then keep their defaults.
        const bool optional_value = kind_ == PunchToolKind::dimple_circular && i >= 2;
        if (optional_value && rest.empty())
            continue;
        if (layout.types[at] == PunchValueType::real) {
            const std::optional<double> real = leading_library_real(rest);
            if (!real)
                return false;
            read[at] = *real;
        } else {
            // Unlike a real, an integer cannot refuse the line. It is first bounded to a million
            // either way and then clamped by kind, so 1000 polygon edges end as 24.
            const long long integer = leading_library_integer(rest);
            read[at] = layout.types[at] == PunchValueType::flag
                           ? (integer != 0 ? 1.0 : 0.0)
                           : static_cast<double>(std::clamp<long long>(integer, -1000000, 1000000));
        }
        // Steps to the next value; after the last one, what remains is the name.
        rest = after_first_blank(rest);
    }
    values_ = clamp_punch_tool_values(kind_, read);
    name_ = std::string(rest);
    return true;
}

punch_cache* punch_tool::get_Cache(double thickness)
{
    const bool plain = is_plain_punch_kind(kind_);
    // A plain kind has no formed body that depends on the sheet, so all thicknesses share one
    // cache at 0.
    const double wanted = plain ? 0.0 : thickness;
    punch_cache* found = nullptr;
    for (auto it = caches_.rbegin(); it != caches_.rend() && !found; ++it)
        if ((*it)->is_Thickness(wanted))
            found = it->get();
    if (found) {
        // A formed cache may exist without a body after a failed build; the build is tried again
        // on that same cache, so pointers handed out earlier stay good.
        if (!plain && !found->has_Body())
            found->adopt_Body(FormedPunchBodiesSlot::get().build_formed_body(*this, wanted));
        return found;
    }
    BODY* body = plain ? nullptr : FormedPunchBodiesSlot::get().build_formed_body(*this, wanted);
    auto cache = std::make_unique<punch_cache>(this, body, wanted);
    // After the last cache that is not thicker, so equal thicknesses keep
    // the order in which they were made.
    auto after = std::find_if(caches_.begin(), caches_.end(),
                              [&](const std::unique_ptr<punch_cache>& c) { return c->get_Thickness() > wanted; });
    // With caches at 1, 2 and 3, a request for 2.5 goes in before 3. The vector holds unique_ptrs,
    // so inserting moves only the pointers and the addresses returned before remain valid.
    return caches_.insert(after, std::move(cache))->get();
}

std::vector<const punch_cache*> punch_tool::caches() const
{
    std::vector<const punch_cache*> list;
    for (const auto& cache : caches_)
        list.push_back(cache.get());
    return list;
}

void punch_tool::erase_Caches()
{
    // Popping from the back fixes the order of destruction, which vector::clear does not promise.
    // Pointers obtained from get_Cache or caches() dangle afterwards.
    while (!caches_.empty())
        caches_.pop_back();
}

}  // namespace punch
