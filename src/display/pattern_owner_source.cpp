/*
 * Finds the array features that repeat a punch and copies the outline points of their previews
 * into vectors for drawing. pattern_readers_of walks the history forward from the punch,
 * preview_of singles out the features that have a preview, and each one that names the punch as a
 * source gets a PatternReader. The reader converts its points once, on construction, and from then
 * on answers from its own vectors.
 */
#include "display/pattern_owner_source.h"

#include "features/instance_preview.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "model/design/feature.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/vm/math/spa_convert.h"

#include <algorithm>

namespace display {

namespace {

// Stops at the end of points when count asks for more, so the result may be shorter than count.
std::vector<vm_vec3> converted(const std::vector<SPAposition>& points, std::size_t count)
{
    std::vector<vm_vec3> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count && i < points.size(); ++i)
        out.push_back(vm_from_spa(points[i]));
    return out;
}

// Null for a feature that is neither kind of array; pattern_readers_of uses this as its kind test
// as well.
const InstancePreview* preview_of(const ENTITY* f)
{
    if (is_rectangular_array_feature(f))
        return &static_cast<const rectangular_array_feature*>(f)->get_Preview();
    if (is_polar_array_feature(f))
        return &static_cast<const polar_array_feature*>(f)->get_Preview();
    return nullptr;
}

}  // namespace

// A negative instance count becomes 0 here, before the cast to size_t in the body would turn it
// into a huge number.
PatternReader::PatternReader(bool suppressed, const InstancePreview& preview)
    : suppressed_(suppressed), copy_count_(std::max(preview.get_InstanceCount(), 0)),
      points_(std::clamp(preview.get_PointCount(), 0, punch_outline_capacity))
{
    // Copy k is looked up at k times punch_outline_capacity, so the preview must store its blocks
    // with the same stride.
    static_assert(InstancePreview::points_per_instance == punch_outline_capacity);
    const auto& top = preview.get_Row(InstancePreview::upper_row);
    const auto& bottom = preview.get_Row(InstancePreview::lower_row);
    const auto& flat = preview.get_Row(InstancePreview::flat_row);
    // Never more copies than every row holds.
    const std::size_t held = std::min({top.size(), bottom.size(), flat.size()});
    // Rows of 100, 100 and 60 points hold 60 / 25 = 2 whole blocks, so a count of 4 becomes 2 and
    // 50 points of each row are converted.
    copy_count_ = std::min<std::size_t>(static_cast<std::size_t>(copy_count_), held / punch_outline_capacity);
    const std::size_t count = static_cast<std::size_t>(copy_count_) * punch_outline_capacity;
    model_top_ = converted(top, count);
    model_bottom_ = converted(bottom, count);
    flat_ = converted(flat, count);
}

std::vector<PatternReader> pattern_readers_of(const feature& punch)
{
    std::vector<PatternReader> readers;
    for (const feature* f = punch.get_NextFeature(); f != nullptr; f = f->get_NextFeature()) {
        const InstancePreview* preview = preview_of(f);
        if (preview == nullptr || preview->get_InstanceCount() <= 0)
            continue;
        // Only the two array kinds get past the preview test, which is what this cast relies on.
        const ENTITY_LIST sources = static_cast<const reference_feature*>(f)->get_SourceFeatures();
        if (sources.contains(&punch))
            readers.emplace_back(f->get_Suppressed() != 0, *preview);
    }
    return readers;
}

}  // namespace display
