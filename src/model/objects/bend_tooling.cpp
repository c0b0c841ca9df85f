/*
 * Walks from a bend line to its flat, feature and part, then fills the caller's tooling, radius
 * and K-factor from the most specific source, leaving incoming values untouched where none
 * applies.
 */
#include "model/objects/bend_tooling.h"

#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/part/smpart.h"

#include <cmath>

namespace {

void take_designer_tools(const bendinfo_designer& designer, BendTooling& tooling)
{
    tooling.die_name = designer.get_DieName();
    tooling.punch_name = designer.get_PunchName();
    tooling.third_text.clear();
}

}  // namespace

void get_bend_tooling(const bend_line& line, BendTooling& tooling, double& inner_radius, double& k_factor)
{
    flat_object* flat = line.get_FlatObject();
    feature* owner = flat != nullptr ? flat->get_OwningFeature() : nullptr;
    smpart* part = owner != nullptr ? owner->get_SMPart() : nullptr;
    if (part == nullptr)
        return;
    const bendinfo_designer* designer = part->find_BendinfoDesigner();
    if (is_bend_object(flat) && feature_kinds_neighbour().is_flange_bend_feature(owner)) {
        auto* bend = static_cast<bend_object*>(flat);
        // Besides returning the radius, this can store a new one in the bend object, so the lookup
        // may change the model.
        inner_radius = bend->calculate_InnerRadius();
        // An incoming 0.4 is kept; 0 or -1 is replaced, unless the bend object yields no K-factor,
        // when the incoming value stays.
        if (k_factor < 0.0 || std::fabs(k_factor) < 1e-8)
            if (const std::optional<double> own = bend->get_KFactor())
                k_factor = *own;
        if (const bendinfo_designer* own = find_bendinfo_designer(bend))
            designer = own;
    }
    if (ENTITY* info = line.get_AttBendInfo(); info != nullptr && is_bendinfo(info)) {
        const auto* stored = static_cast<const bendinfo*>(info);
        if (stored->get_Enable() == 1 && stored->get_HasTools() == 1) {
            tooling.die_name = stored->get_DieName();
            tooling.punch_name = stored->get_PunchName();
            tooling.third_text.clear();
            inner_radius = stored->get_WantedRadius();
        }
        // Leaves even when the stored tools are off, so designer names are not used; a radius or
        // K-factor already taken from the bend object remains.
        return;
    }
    if (designer != nullptr)
        take_designer_tools(*designer, tooling);
}
