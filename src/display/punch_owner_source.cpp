/*
 * Copies what a punch feature shows into a reader of the display's own, so that drawing code sees
 * either generation through one PunchSource interface. punch_source picks the route: an owner that
 * already is a PunchSource is used directly, otherwise a reader is built inside the caller's
 * PunchReaders. The constructors do all the reading and converting; after that the accessors only
 * hand out views of the copied arrays. Those views and the returned source pointer therefore stay
 * valid only as long as the reader does.
 */
#include "display/punch_owner_source.h"

#include "platform/vm/math/spa_convert.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_base.h"
#include "punch/punch_feature_countersink.h"
#include "punch/punch_feature_polygon.h"

namespace display {

namespace {

constexpr int countersink_tool_kind = 10;

}  // namespace

PunchReader::PunchReader(const punch_feature_ver2& punch)
    : count_(punch.get_PointCount()), shape_built_(punch.get_ShapeBuilt()), suppressed_(punch.get_Suppressed() != 0),
      countersink_(punch.get_ToolKind() == countersink_tool_kind), polygon_(is_punch_feature_polygon(&punch))
{
    // The copy loops run to the size of the source array and index the destination unchecked, so
    // both capacities have to agree.
    static_assert(punch_feature_ver2::display_capacity == punch_outline_capacity);
    // The circles are stored under the countersink's numbering but read back through this class's
    // own constants, so the two sets must stay equal.
    static_assert(punch_feature_countersink::bottom_model_first == bottom_model_first &&
                  punch_feature_countersink::bottom_model_second == bottom_model_second &&
                  punch_feature_countersink::bottom_flat == bottom_flat);
    // Whole arrays are copied, entries past the point count included; outline_count tells how much
    // of an outline counts.
    for (std::size_t a = 0; a < arrays_.size(); ++a) {
        const punch_feature_ver2::PointArray& from = punch.get_PointArray(static_cast<int>(a));
        for (std::size_t i = 0; i < from.size(); ++i)
            arrays_[a][i] = vm_from_spa(from[i]);
    }
    // The tool kind is only a value, so the class test is what makes the cast below valid. Without
    // it the bottom circles keep their initial values.
    if (countersink_ && is_punch_feature_countersink(&punch)) {
        const auto& kind = static_cast<const punch_feature_countersink&>(punch);
        for (std::size_t c = 0; c < bottom_circle_.size(); ++c) {
            const punch_feature_ver2::PointArray& from = kind.get_BottomCircle(static_cast<int>(c));
            for (std::size_t i = 0; i < from.size(); ++i)
                bottom_circle_[c][i] = vm_from_spa(from[i]);
        }
    }
    // Read before the early return below, because punches that are no polygon have patterns too.
    patterns_ = pattern_readers_of(punch);
    if (!polygon_)
        return;
    const auto& kind = static_cast<const punch_feature_polygon&>(punch);
    punch_feature_ver2::PointArray circle{};
    SPAvector x, y, z;
    kind.get_PlacedAxes(x, y, z);
    // The placed centre and axes give the circle in the model frame; the second pass reuses the
    // same buffers with the unplaced ones for the flat pattern. Each result must be copied out
    // before the next build overwrites it.
    punch_feature_polygon::build_DiameterCircle(kind.get_PlacedCenterPosition(), x, y, kind.get_Diameter(), circle);
    for (std::size_t i = 0; i < circle.size(); ++i)
        polygon_model_[i] = vm_from_spa(circle[i]);
    kind.get_Axes(x, y, z);
    punch_feature_polygon::build_DiameterCircle(kind.get_CenterPosition(), x, y, kind.get_Diameter(), circle);
    for (std::size_t i = 0; i < circle.size(); ++i)
        polygon_flat_[i] = vm_from_spa(circle[i]);
}

std::vector<const PatternSource*> PunchReader::patterns() const
{
    // The pointers refer to elements of patterns_, so the list must not outlive this reader.
    std::vector<const PatternSource*> sources;
    sources.reserve(patterns_.size());
    for (const PatternReader& pattern : patterns_)
        sources.push_back(&pattern);
    return sources;
}

std::array<std::span<const vm_vec3>, 4> PunchReader::model_rings() const
{
    return {arrays_[punch_feature_ver2::model_outer_ring], arrays_[punch_feature_ver2::model_outer_ring_below],
            arrays_[punch_feature_ver2::model_inner_ring], arrays_[punch_feature_ver2::model_inner_ring_below]};
}

std::array<std::span<const vm_vec3>, 2> PunchReader::flat_rings() const
{
    return {arrays_[punch_feature_ver2::flat_outer_ring], arrays_[punch_feature_ver2::flat_inner_ring]};
}

OlderPunchReader::OlderPunchReader(const punch_feature& punch)
    : count_(punch.get_DisplayRows().count), preview_made_(punch.get_PreviewMade())
{
    static_assert(older_punch::preview_capacity == punch_outline_capacity);
    const punch_feature::DisplayRows& rows = punch.get_DisplayRows();
    const auto copy = [](const older_punch::PreviewRow& from, Points& to) {
        for (std::size_t i = 0; i < from.size(); ++i)
            to[i] = vm_from_spa(from[i]);
    };
    copy(rows.model_on_plane, rows_[model_on_plane]);
    copy(rows.model_offset, rows_[model_offset]);
    copy(rows.flat, rows_[flat_outline]);
    // Ring r lands in row 3 + r, so four model rings fill rows 3 to 6 and the flat rings start
    // right after them at row 7.
    for (std::size_t r = 0; r < rows.model_rings.size(); ++r)
        copy(rows.model_rings[r], rows_[first_model_ring + r]);
    for (std::size_t r = 0; r < rows.flat_rings.size(); ++r)
        copy(rows.flat_rings[r], rows_[first_flat_ring + r]);
    static_assert(handle_count == punch_feature::handle_count);
    // View 2 goes to index 0 and view 3 to index 1, the same mapping handles() uses to read them.
    for (int view : {flat_view, model_view}) {
        const punch_feature::Handles& from = punch.get_Handles(view);
        auto& to = handles_[view == flat_view ? 0 : 1];
        for (std::size_t k = 0; k < from.size(); ++k)
            to[k] = {from[k].parameter, from[k].placed, vm_from_spa(from[k].position), vm_from_spa(from[k].x),
                     vm_from_spa(from[k].y)};
    }
}

std::array<std::span<const vm_vec3>, 4> OlderPunchReader::model_rings() const
{
    return {rows_[first_model_ring], rows_[first_model_ring + 1], rows_[first_model_ring + 2],
            rows_[first_model_ring + 3]};
}

std::array<std::span<const vm_vec3>, 2> OlderPunchReader::flat_rings() const
{
    return {rows_[first_flat_ring], rows_[first_flat_ring + 1]};
}

// The class tests guard the static casts. A second call with the same readers that emplaces the
// same generation replaces the earlier reader, which ends any pointer or span taken from it.
const PunchSource* punch_source(const ENTITY* owner, PunchReaders& readers)
{
    if (const auto* own = dynamic_cast<const PunchSource*>(owner))
        return own;
    if (is_punch_feature_ver2(owner))
        return &readers.newer.emplace(*static_cast<const punch_feature_ver2*>(owner));
    if (is_punch_feature(owner))
        return &readers.older.emplace(*static_cast<const punch_feature*>(owner));
    return nullptr;
}

}  // namespace display
