/*
 * Moves press-brake tooling between bendinfo_designer attributes and plain ToolingValues. A
 * replacement first compares the two in that plain form, then fills a complete new attribute, and
 * only after that detaches and records the old one, so a failed creation returns before the old
 * tooling is touched.
 */
#include "dialogs/flange/tooling_undo.h"

#include "model/history/event_recorders.h"
#include "model/objects/bend_info_attribs.h"
#include "model/operations/create_operations.h"

namespace dialogs {

namespace {

constexpr double degrees_to_radians = 0.017453292519943295;
constexpr double radians_to_degrees = 57.29577951308232;

}  // namespace

// The attribute holds the die angle in radians and ToolingValues in degrees;
// replace_tooling_recorded converts back with the inverse factor.
ToolingValues tooling_values(const bendinfo_designer& tooling)
{
    return {tooling.get_DieName(),     tooling.get_DieWidth(),
            tooling.get_DieRadius(),   tooling.get_DieAngle() * radians_to_degrees,
            tooling.get_PunchName(),   tooling.get_PunchRadius(),
            tooling.get_Version(),     tooling.get_PunchCatalogue(),
            tooling.get_DieCatalogue()};
}

bool replace_tooling_recorded(ENTITY* owner, const ToolingValues& values)
{
    if (owner == nullptr)
        return false;
    // Looked up before a new attribute is created on the owner, so that the search cannot return
    // the new one.
    bendinfo_designer* old = find_bendinfo_designer(owner);
    if (old != nullptr && tooling_values(*old) == values)
        return true;
    bendinfo_designer* made = nullptr;
    if (!api_qvl_create_bendinfo_designer(owner, &made).ok() || made == nullptr)
        return false;
    made->set_DieName(values.die_name);
    made->set_DieWidth(values.die_width);
    made->set_DieRadius(values.die_radius);
    made->set_DieAngle(values.die_angle_degrees * degrees_to_radians);
    made->set_PunchName(values.punch_name);
    made->set_PunchRadius(values.punch_radius);
    made->set_Version(values.version);
    made->set_PunchCatalogue(values.punch_catalogue);
    made->set_DieCatalogue(values.die_catalogue);
    if (old != nullptr) {
        old->detach();
        record_delete_attrib_event(old, owner);
    }
    record_create_attrib_event(made, owner);
    return true;
}

bool remove_tooling_recorded(ENTITY* owner)
{
    // A null owner is treated like one without tooling: the answer is false and no event is
    // recorded.
    bendinfo_designer* old = owner == nullptr ? nullptr : find_bendinfo_designer(owner);
    if (old == nullptr)
        return false;
    old->detach();
    record_delete_attrib_event(old, owner);
    return true;
}

}  // namespace dialogs
