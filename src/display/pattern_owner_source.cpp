#include "display/pattern_owner_source.h"

#include "features/pattern_display.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "model/design/feature.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/vm/math/spa_convert.h"

#include <algorithm>

namespace display {

namespace {

std::vector<vm_vec3> converted(const std::vector<SPAposition>& points, std::size_t count)
{
    std::vector<vm_vec3> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count && i < points.size(); ++i)
        out.push_back(vm_from_spa(points[i]));
    return out;
}

const PatternPreview* preview_of(const ENTITY* f)
{
    if (is_rectangular_array_feature(f))
        return &static_cast<const rectangular_array_feature*>(f)->get_CopyOutlines();
    if (is_polar_array_feature(f))
        return &static_cast<const polar_array_feature*>(f)->get_CopyOutlines();
    return nullptr;
}

}  // namespace

PatternReader::PatternReader(bool suppressed, const PatternPreview& preview)
    : suppressed_(suppressed), copy_count_(std::max(preview.instance_count, 0)),
      points_(std::clamp(preview.point_count, 0, punch_outline_capacity))
{
    static_assert(PatternPreview::block_points == punch_outline_capacity);
    // Never more copies than every array holds.
    const std::size_t held = std::min({preview.model_top.size(), preview.model_bottom.size(), preview.flat.size()});
    copy_count_ = std::min<std::size_t>(static_cast<std::size_t>(copy_count_), held / punch_outline_capacity);
    const std::size_t count = static_cast<std::size_t>(copy_count_) * punch_outline_capacity;
    model_top_ = converted(preview.model_top, count);
    model_bottom_ = converted(preview.model_bottom, count);
    flat_ = converted(preview.flat, count);
}

std::vector<PatternReader> pattern_readers_of(const feature& punch)
{
    std::vector<PatternReader> readers;
    for (const feature* f = punch.get_NextFeature(); f != nullptr; f = f->get_NextFeature()) {
        const PatternPreview* preview = preview_of(f);
        if (preview == nullptr || preview->instance_count <= 0)
            continue;
        const ENTITY_LIST sources = static_cast<const reference_feature*>(f)->get_SourceFeatures();
        if (sources.contains(&punch))
            readers.emplace_back(f->get_Suppressed() != 0, *preview);
    }
    return readers;
}

}  // namespace display
