#include "bend_edit/stored_bend_data.h"

#include "model/history/event_recorders.h"
#include "model/objects/bend_info_attribs.h"
#include "model/operations/create_operations.h"

namespace {

// A fresh attribute takes the place of the face's current one, each change
// recorded, so that undo restores the old attribute untouched. None when
// the new one cannot be made (the old one then stays). Without an active
// model (no history to record in) the face's own attribute is returned.
bendinfo* replace_bendinfo(ENTITY* face, bendinfo*& old)
{
    old = find_bendinfo(face);
    // Without a history nothing could hold the old attribute: write in place.
    if (old != nullptr && get_active_history_manager() == nullptr)
        return old;
    bendinfo* made = nullptr;
    if (!api_qvl_create_bendinfo(face, &made).ok() || made == nullptr)
        return nullptr;
    record_create_attrib_event(made, face);
    if (old != nullptr) {
        old->detach();
        record_delete_attrib_event(old, face);
    }
    return made;
}

void write_values(bendinfo* info, const BendValues& v, int placement)
{
    info->set_NextBendinfo(nullptr);
    info->set_PreviousBendinfo(nullptr);
    info->set_Enable(1);
    info->set_CalculatedKFactor(v.k_factor);
    info->set_InnerRadius(v.inner_radius);
    info->set_InternalBendAngle(v.angle);
    info->set_Thickness(v.thickness);
    info->set_WantedKFactor(v.wanted_k_factor);
    info->set_WantedRadius(v.wanted_radius);
    info->set_HasTools(v.has_tools);
    info->set_DieName(v.die_name);
    info->set_DieWidth(v.die_width);
    info->set_DieRadius(v.die_radius);
    info->set_DieAngle(v.die_angle);
    info->set_PunchName(v.punch_name);
    info->set_PunchRadius(v.punch_radius);
    info->set_FacePlacement(placement);
    info->set_Version(v.version);
    info->set_PunchCatalogue(v.punch_catalogue);
    info->set_DieCatalogue(v.die_catalogue);
}

}  // namespace

void store_bend(const std::vector<ENTITY*>& placement1, const std::vector<ENTITY*>& placement2,
                const BendValues& values, std::vector<ENTITY*>& stored_faces)
{
    std::vector<bendinfo*> chain;
    const auto write_side = [&](const std::vector<ENTITY*>& faces, int placement) {
        for (ENTITY* face : faces) {
            bendinfo* old = nullptr;
            bendinfo* info = replace_bendinfo(face, old);
            if (info == nullptr)
                continue;
            write_values(info, values, placement);
            chain.push_back(info);
            stored_faces.push_back(face);
        }
    };
    write_side(placement1, 1);
    write_side(placement2, 2);
    for (std::size_t j = 0; j < chain.size(); ++j) {
        chain[j]->set_PreviousBendinfo(j > 0 ? chain[j - 1] : nullptr);
        chain[j]->set_NextBendinfo(j + 1 < chain.size() ? chain[j + 1] : nullptr);
    }
}

bool collect_bendinfo_chain_faces(bendinfo* info, std::vector<ENTITY*>& placement1, std::vector<ENTITY*>& placement2)
{
    if (info == nullptr)
        return false;
    // bendinfo_chain starts at the head and stops at a dead or one-sided
    // link, so a damaged chain cannot loop.
    for (bendinfo* member : bendinfo_chain(info)) {
        // A member replaced by a later store is held, ownerless, for undo.
        if (member->get_Enable() != 1 || member->entity() == nullptr)
            continue;
        if (member->get_FacePlacement() == 1)
            placement1.push_back(member->entity());
        else if (member->get_FacePlacement() == 2)
            placement2.push_back(member->entity());
    }
    return !placement1.empty();
}

void clear_bendinfo(bendinfo* info)
{
    if (info == nullptr)
        return;
    info->set_NextBendinfo(nullptr);
    info->set_PreviousBendinfo(nullptr);
    info->set_Enable(0);
    info->set_CalculatedKFactor(0.0);
    info->set_InnerRadius(0.0);
    info->set_InternalBendAngle(0.0);
    info->set_Thickness(0.0);
    info->set_WantedKFactor(0.0);
    info->set_WantedRadius(0.0);
    info->set_HasTools(0);
    info->set_DieName("");
    info->set_DieWidth(0.0);
    info->set_DieRadius(0.0);
    info->set_DieAngle(0.0);
    info->set_PunchName("");
    info->set_PunchRadius(0.0);
    info->set_FacePlacement(0);
    for (int i = 1; i <= 5; ++i) {
        info->set_ReservedInt(i, 0);
        info->set_ReservedReal(i, 0.0);
        info->set_ReservedText(i, "");
    }
}

bool clear_face_bendinfo(ENTITY* face)
{
    if (find_bendinfo(face) == nullptr)
        return false;
    bendinfo* old = nullptr;
    bendinfo* info = replace_bendinfo(face, old);
    if (info == nullptr)
        return false;
    clear_bendinfo(info);
    info->set_Version(old->get_Version());
    info->set_PunchCatalogue(old->get_PunchCatalogue());
    info->set_DieCatalogue(old->get_DieCatalogue());
    return true;
}

bool has_enabled_bend_data(const ENTITY* face)
{
    const bendinfo* info = find_bendinfo(face);
    return info != nullptr && info->get_Enable() == 1;
}
