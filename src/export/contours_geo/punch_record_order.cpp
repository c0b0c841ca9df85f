#include "export/contours_geo/punch_record_order.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/kernel/math/tolerances.h"

namespace {

// How two values of a key count as one: exactly (integers, flags), within
// the hole-size tolerance, or by the kernel's resolution.
enum class Equality { exact, size_tolerance, resolution };

bool equal_by(Equality equality, double a, double b)
{
    switch (equality) {
    case Equality::exact:
        return a == b;
    case Equality::size_tolerance:
        return std::fabs(a - b) < ge_size_tolerance;
    case Equality::resolution:
        return is_equal(a, b);
    }
    return false;
}

struct ToolKey {
    double (*value)(const GeLoopShape&);
    Equality equality;
};

// Flags sort set before clear.
double flag_value(bool set) { return set ? 0.0 : 1.0; }

constexpr ToolKey diameter_t{[](const GeLoopShape& s) { return s.diameter; }, Equality::size_tolerance};
constexpr ToolKey length_t{[](const GeLoopShape& s) { return s.length; }, Equality::size_tolerance};
constexpr ToolKey width_t{[](const GeLoopShape& s) { return s.width; }, Equality::size_tolerance};
constexpr ToolKey angle_t{[](const GeLoopShape& s) { return s.angle; }, Equality::size_tolerance};
constexpr ToolKey side_count{[](const GeLoopShape& s) { return double(s.sideCount); }, Equality::exact};
constexpr ToolKey diameter_e{[](const GeLoopShape& s) { return s.diameter; }, Equality::resolution};
constexpr ToolKey inner_diameter_e{[](const GeLoopShape& s) { return s.innerDiameter; }, Equality::resolution};
constexpr ToolKey width_e{[](const GeLoopShape& s) { return s.width; }, Equality::resolution};
constexpr ToolKey angle_e{[](const GeLoopShape& s) { return s.angle; }, Equality::resolution};
constexpr ToolKey extra1_e{[](const GeLoopShape& s) { return s.extra1; }, Equality::resolution};
constexpr ToolKey extra1_t{[](const GeLoopShape& s) { return s.extra1; }, Equality::size_tolerance};
constexpr ToolKey extra2_e{[](const GeLoopShape& s) { return s.extra2; }, Equality::resolution};
constexpr ToolKey across_corners{[](const GeLoopShape& s) { return flag_value(s.acrossCorners); }, Equality::exact};
constexpr ToolKey pop_down{[](const GeLoopShape& s) { return flag_value(s.extraFlag); }, Equality::exact};

// The rules of one punch kind: which records belong, and the tool keys in
// order of precedence.
struct KindRules {
    bool (*belongs)(const GeLoopShape&);
    std::vector<ToolKey> keys;
};

KindRules rules_for(const GeLoopShape& first)
{
    switch (first.shape) {
    case ge_shape_round:
        return {[](const GeLoopShape& s) { return s.kind == ge_shape_round; }, {diameter_t}};
    case ge_shape_rectangle:
        // A square tool has one size; mixing squares with other rectangles
        // would order by a width that means nothing for the squares.
        if (first.IsSquare())
            return {[](const GeLoopShape& s) { return s.kind == ge_shape_rectangle && s.IsSquare(); },
                    {length_t, angle_t}};
        return {[](const GeLoopShape& s) { return s.kind == ge_shape_rectangle && !s.IsSquare(); },
                {length_t, width_t, angle_t}};
    case ge_shape_slot:
        return {[](const GeLoopShape& s) { return s.kind == ge_shape_slot; }, {length_t, width_t, angle_t}};
    case ge_shape_polygon:
        return {[](const GeLoopShape& s) { return s.shape == ge_shape_polygon; },
                {side_count, diameter_e, angle_e, across_corners}};
    case ge_shape_emboss_round:
        return {[](const GeLoopShape& s) { return s.shape == ge_shape_emboss_round; },
                {diameter_e, inner_diameter_e, extra1_e, extra2_e, pop_down}};
    case ge_shape_emboss_oval:
        return {[](const GeLoopShape& s) { return s.shape == ge_shape_emboss_oval; },
                {length_t, width_e, extra2_e, angle_e, pop_down}};
    case ge_shape_louver_closed:
        return {[](const GeLoopShape& s) { return s.shape == ge_shape_louver_closed; },
                {length_t, width_e, extra2_e, angle_e, pop_down}};
    case ge_shape_louver_open:
        return {[](const GeLoopShape& s) { return s.shape == ge_shape_louver_open; },
                {length_t, width_e, extra1_e, extra2_e, angle_e, pop_down}};
    case ge_shape_weld_boss:
        return {[](const GeLoopShape& s) { return s.shape == ge_shape_weld_boss; }, {diameter_e, extra2_e, pop_down}};
    case ge_shape_extrusion:
        return {[](const GeLoopShape& s) { return s.shape == ge_shape_extrusion; }, {diameter_e, pop_down}};
    case ge_shape_countersink:
        return {[](const GeLoopShape& s) { return s.shape == ge_shape_countersink; },
                {diameter_e, inner_diameter_e, extra1_t, pop_down}};
    default:
        return {nullptr, {}};
    }
}

// Ranks values so that values that count as one share a rank: sorted
// (descending when asked), each run of values equal to the run's first one
// gets one rank. Exact ranks make the later sorts strict orders, so
// tolerances never confuse them; a chain of near values splits at the
// first value too far from its run's start.
std::vector<int> rank_values(const std::vector<double>& values, Equality equality, bool descending = false)
{
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return descending ? values[a] > values[b] : values[a] < values[b];
    });
    std::vector<int> ranks(values.size(), 0);
    int rank = -1;
    double run_start = 0.0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const double v = values[order[i]];
        if (i == 0 || !equal_by(equality, v, run_start)) {
            ++rank;
            run_start = v;
        }
        ranks[order[i]] = rank;
    }
    return ranks;
}

struct HitPosition {
    double x = 0.0;
    double y = 0.0;
};

// The hit's place about the reference point: its distance laid off along
// the direction's angle about +Z. For a centre at the reference's height
// these are its X and Y offsets.
HitPosition hit_position(const GeLoopShape& shape, const SPAposition& reference)
{
    const SPAvector offset = shape.centre - reference;
    const double d = offset.len();
    if (d == 0.0 || (offset.x() == 0.0 && offset.y() == 0.0))
        return {};
    const double a = std::atan2(offset.y(), offset.x());
    return {d * std::cos(a), d * std::sin(a)};
}

// Orders one tool group (records in group order) into rows.
void append_in_rows(const GeLoopShapeArray& group, const SPAposition& reference, int rowOrder,
                    GeLoopShapeArray& destination)
{
    std::vector<HitPosition> places(group.size());
    std::vector<double> ys(group.size());
    for (std::size_t i = 0; i < group.size(); ++i) {
        places[i] = hit_position(*group[i], reference);
        ys[i] = places[i].y;
    }
    const bool top_first = rowOrder == punch_rows_top_first;
    const std::vector<int> rows = rank_values(ys, Equality::resolution, top_first);
    std::vector<std::size_t> order(group.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rows[a] != rows[b])
            return rows[a] < rows[b];
        return places[a].x < places[b].x;
    });
    for (std::size_t i : order)
        destination.push_back(group[i]);
}

}  // namespace

bool SortPunchRecords(const GeLoopShapeArray& source, GeLoopShapeArray& destination, SPAposition reference,
                      int rowOrder)
{
    if (source.empty())
        return false;
    const KindRules rules = rules_for(*source.front());
    if (rules.belongs == nullptr)
        return false;
    for (GeLoopShape* record : source) {
        if (!rules.belongs(*record))
            return false;
        destination.push_back(record);
    }

    // Tool sort: stable by the ranks of the keys, so records of one tool
    // keep their source order.
    const std::size_t n = destination.size();
    std::vector<std::vector<int>> key_ranks;
    for (const ToolKey& key : rules.keys) {
        std::vector<double> values(n);
        for (std::size_t i = 0; i < n; ++i)
            values[i] = key.value(*destination[i]);
        key_ranks.push_back(rank_values(values, key.equality));
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto same_tool_less = [&](std::size_t a, std::size_t b) {
        for (const std::vector<int>& ranks : key_ranks)
            if (ranks[a] != ranks[b])
                return ranks[a] < ranks[b];
        return false;
    };
    std::stable_sort(order.begin(), order.end(), same_tool_less);

    const GeLoopShapeArray validated = destination;
    destination.clear();
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start + 1;
        while (end < n && !same_tool_less(order[start], order[end]))
            ++end;
        GeLoopShapeArray group;
        for (std::size_t i = start; i < end; ++i)
            group.push_back(validated[order[i]]);
        append_in_rows(group, reference, rowOrder, destination);
        start = end;
    }
    return true;
}

void SortPunchRecordsKeepingAll(const GeLoopShapeArray& source, GeLoopShapeArray& destination, SPAposition reference,
                                int rowOrder)
{
    // Each part collects the records of one rule set; a record joins the
    // first part whose rules it meets, else it opens a new part.
    std::vector<std::pair<KindRules, GeLoopShapeArray>> parts;
    GeLoopShapeArray unknown;
    for (GeLoopShape* record : source) {
        auto part = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.first.belongs(*record); });
        if (part != parts.end()) {
            part->second.push_back(record);
            continue;
        }
        KindRules rules = rules_for(*record);
        if (rules.belongs == nullptr || !rules.belongs(*record)) {
            unknown.push_back(record);
            continue;
        }
        parts.emplace_back(std::move(rules), GeLoopShapeArray{record});
    }
    for (const auto& part : parts) {
        GeLoopShapeArray ordered;
        SortPunchRecords(part.second, ordered, reference, rowOrder);
        destination.insert(destination.end(), ordered.begin(), ordered.end());
    }
    destination.insert(destination.end(), unknown.begin(), unknown.end());
}
