/*
 * Builds the sentence that refuses a lip or cutout on a side whose corners come from a flange's
 * relief. Each end is traced to its flat object and on to the feature that owns it, and only a
 * relief counts; the words for the flange then come from that relief and the feature after it.
 */
#include "tools/lip_side_beside_flange.h"

#include "features/flange_bend_feature.h"
#include "features/relief_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/topology_references.h"

namespace lip_cutout {

namespace {

// The relief whose cut made the corner: its outline names the corner.
const relief_feature* relief_cutting(const VERTEX_REFERENCE& end)
{
    const flat_object* flat = end.get_FlatObject();
    const feature* owner = flat != nullptr ? flat->get_OwningFeature() : nullptr;
    return is_relief_feature(owner) ? static_cast<const relief_feature*>(owner) : nullptr;
}

std::string align_name(int align)
{
    // The index is tested before the table is read, so -1 or 4 gives "Zero".
    static const char* const names[] = {"Outside", "Inside", "Distance", "Zero"};
    return align >= 0 && align < 4 ? names[align] : "Zero";
}

// The flange a relief was cut for: its bend follows it in the part.
std::string flange_words(const relief_feature& relief)
{
    const feature* next = relief.get_NextFeature();
    const std::string bend = is_flange_bend_feature(next) ? " on the bend \"" + next->get_FeatureName() + "\"" : "";
    return "the flange" + bend + ", aligned \"" + align_name(relief.get_Align()) + "\"";
}

}  // namespace

std::string flange_beside_side_refusal(const VERTEX_REFERENCE& start, const VERTEX_REFERENCE& end)
{
    const relief_feature* at_start = relief_cutting(start);
    const relief_feature* at_end = relief_cutting(end);
    // The null test is needed because two ends without a relief also compare equal.
    if (at_start != nullptr && at_start == at_end)
        return "This side carries " + flange_words(*at_start) +
               ": the flange's relief set it back from the sketch's outline, so a lip or cutout cannot be made "
               "on it.";
    // When different reliefs cut the two ends, only the one at the start is named.
    const relief_feature* beside = at_start != nullptr ? at_start : at_end;
    if (beside == nullptr)
        return {};
    return "This side ends at " + flange_words(*beside) +
           ": the flange's relief cut its corner away from the sketch's outline, so a lip or cutout cannot be made "
           "on it.";
}

}  // namespace lip_cutout
