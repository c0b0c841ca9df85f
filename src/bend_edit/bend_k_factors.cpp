/*
 * Turns a bendinfo into a BendValues and asks a compensation table for the K-factor of a bend, as
 * modelled or at a wanted radius. Both of those go through bend_k_factor, which looks up the
 * current material at each call, so a changed material shows in the next result. They return 0
 * when an input they need is missing.
 */
#include "bend_edit/bend_k_factors.h"

#include <cmath>
#include <string>

#include "compensation/compensation_table.h"
#include "compensation/materials_holder.h"
#include "model/objects/bend_info_attribs.h"

namespace {

// Values below this are taken as not given.
constexpr double zero_tol = 1e-8;

// The sign is ignored, so -1 counts as given and 5e-9 does not.
bool non_zero(double value) { return std::fabs(value) >= zero_tol; }

}  // namespace

BendValues stored_bend_values(const bendinfo& info)
{
    // Enable, the face placement and the chain links are not copied: store_bend sets them anew for
    // the faces it writes.
    BendValues v;
    v.k_factor = info.get_CalculatedKFactor();
    v.inner_radius = info.get_InnerRadius();
    v.angle = info.get_InternalBendAngle();
    v.thickness = info.get_Thickness();
    v.wanted_k_factor = info.get_WantedKFactor();
    v.wanted_radius = info.get_WantedRadius();
    v.has_tools = info.get_HasTools();
    v.die_name = info.get_DieName();
    v.die_width = info.get_DieWidth();
    v.die_radius = info.get_DieRadius();
    v.die_angle = info.get_DieAngle();
    v.punch_name = info.get_PunchName();
    v.punch_radius = info.get_PunchRadius();
    v.version = info.get_Version();
    v.punch_catalogue = info.get_PunchCatalogue();
    v.die_catalogue = info.get_DieCatalogue();
    return v;
}

double bend_k_factor(const compensation::CompensationTable& table, double thickness, double radius, double angle)
{
    const auto* materials = compensation::CMaterialsHolder::Instance();
    // Without a materials holder the table is still asked, with an empty material name.
    const std::string material = materials != nullptr ? materials->GetMaterialName() : std::string();
    return table.GetKFactor(thickness, radius, angle, material);
}

double modelled_k_factor(const CollectedBend& found, const compensation::CompensationTable* table)
{
    if (found.other_side.empty() || table == nullptr)
        return 0.0;
    return bend_k_factor(*table, found.thickness, found.inner_radius, found.angle);
}

double wanted_k_factor(const compensation::CompensationTable* table, double thickness, double wanted_radius,
                       double angle)
{
    const bool computable = table != nullptr && non_zero(thickness) && non_zero(angle) && non_zero(wanted_radius);
    return computable ? bend_k_factor(*table, thickness, wanted_radius, angle) : 0.0;
}
