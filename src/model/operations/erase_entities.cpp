/*
 * Takes entities out of the model so that undo can bring them back, after gathering what depends
 * on them and asking the user. Erasing a feature builds the list, hands it on for highlighting and
 * the question, then for the removal itself, and ends with a rebuild of the active model. Each
 * removal follows one pattern: read the neighbour or owner, detach, then record the event with
 * what was read. The list must be complete before the question is built, because the same list is
 * shown and erased.
 */
#include "model/operations/erase_entities.h"

#include "model/design/design_entity.h"
#include "model/design/feature.h"
#include "model/framework/active_model_root.h"
#include "model/framework/attrib_qvl.h"
#include "model/groups/group.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"

#include <string_view>
#include <vector>

namespace {

constexpr int erase_objects_text = 41639;  // "Erase Objects : \n"
constexpr int dependants_text = 41637;     // "\nDependants: \n"
constexpr int named_dependants_at_most = 29;
constexpr int duplicating_feature_text = 41704;  // "Duplicating feature <%s>..."
constexpr int array_text = 41705;                // "Array..."

std::string replace_first(std::string text, std::string_view marker, const std::string& value)
{
    const auto at = text.find(marker);
    if (at != std::string::npos)
        text.replace(at, marker.size(), value);
    return text;
}

// Kinds other than features, parts and construction entities give an empty text, which still takes
// up a line and a place in the count of the erase question.
std::string entity_name(ENTITY* e)
{
    if (is_feature(e))
        return static_cast<feature*>(e)->get_FeatureName();
    if (is_smpart(e))
        return static_cast<smpart*>(e)->get_SMPartName();
    if (sketches_neighbour().is_construction_entity(e)) {
        std::string text;
        static_cast<entity_qvl*>(e)->get_DisplayText(nullptr, text, 0);
        return text;
    }
    return {};
}

// The design entity leaves its group; when the group is left empty it
// leaves its parent group too. Both moves are recorded so undo puts them back.
void record_leaving_group(design_entity* d, group* owner, ENTITY* previous_in_group)
{
    record_move_entity_event(d, owner, previous_in_group, nullptr, nullptr);
    leave_parent_group_when_emptied(owner, true);
}

// Takes one feature or construction entity out of its list and, if it has one, its group. The
// group, the member before it and the list neighbour are all read while the entity is still
// linked, because the undo events need its old place. An entity of another kind returns before
// anything is recorded, so no event exists without a matching removal.
void erase_design_entity(design_entity* d)
{
    group* owner = d->get_GroupOwner();
    ENTITY* previous_in_group = owner != nullptr ? owner->get_PreviousFeature(d) : nullptr;
    ENTITY* neighbour = nullptr;
    if (is_feature(d)) {
        auto* f = static_cast<feature*>(d);
        neighbour = f->get_PreviousFeature();
        if (smpart* part = f->get_SMPart())
            part->detach_Feature(f);
        else
            f->detach();
    } else if (sketches_neighbour().is_construction_entity(d)) {
        neighbour = sketches_neighbour().construction_entity_link(d);
        d->detach();
    } else {
        // Not taken out: nothing to record.
        return;
    }
    if (owner != nullptr)
        record_leaving_group(d, owner, previous_in_group);
    record_delete_entity_event(d, neighbour);
}

// Whether a part's feature still stands in the part's history; a feature
// of no part counts as in place.
bool still_in_its_list(const feature* f)
{
    const smpart* part = f->get_SMPart();
    if (part == nullptr)
        return true;
    for (feature* each = part->get_FirstFeature(); each != nullptr; each = each->get_NextFeature())
        if (each == f)
            return true;
    return false;
}

}  // namespace

void leave_parent_group_when_emptied(group* emptied, bool record_undo)
{
    if (emptied == nullptr || !emptied->is_Empty())
        return;
    group* parent = emptied->get_BaseGroup();
    if (parent == nullptr)
        return;
    // Sub-groups go back in front of the group that followed them.
    group* next_group = emptied->get_NextGroup();
    // The parent and the following group are read before this move, since they describe the place
    // the group is about to lose and the event below needs both.
    emptied->move_to_group(nullptr);
    if (record_undo)
        record_move_entity_event(emptied, parent, next_group, nullptr, nullptr);
}

bool ask_include_dependent_features(ENTITY_LIST& list)
{
    // The entities to keep are gathered aside and the list is refilled from them, so it is not
    // changed while being walked. Their order stays the same, which matters because the first one
    // is treated as the entity to duplicate and the rest as its dependants.
    std::vector<ENTITY*> kept;
    for (ENTITY* e : list) {
        if (!feature_kinds_neighbour().is_reference_feature(e))
            kept.push_back(e);
    }
    list.clear();
    for (ENTITY* e : kept)
        list.add(e);
    // With nothing or a single entity left there are no dependants to decide about, so the answer
    // is yes without a question.
    if (kept.size() <= 1)
        return true;

    ENTITY* first = kept.front();
    std::string question = is_feature(first) ? replace_first(services::load_string(duplicating_feature_text), "%s",
                                                             static_cast<feature*>(first)->get_FeatureName())
                                             : services::load_string(array_text);
    // Starts at 1 because the first entity is already in the heading. Entities that are not
    // features get no line here, yet they still come along on a yes.
    for (std::size_t i = 1; i < kept.size(); ++i) {
        if (is_feature(kept[i]))
            question += "\t" + static_cast<feature*>(kept[i])->get_FeatureName() + "\n";
    }
    const auto answer =
        services::message_box(question, "Korvane", services::MessageButtons::yes_no, services::MessageIcon::question);
    if (answer == services::MessageResult::yes)
        return true;
    list.clear();
    if (is_feature(first))
        list.add(first);
    return false;
}

ENTITY_LIST collect_feature_objects(const ENTITY_LIST& list)
{
    ENTITY_LIST objects;
    for (ENTITY* e : list) {
        if (is_feature(e))
            static_cast<feature*>(e)->get_Objects(objects);
    }
    return objects;
}

std::string erase_question_text(const ENTITY_LIST& list)
{
    std::string text = services::load_string(erase_objects_text);
    int index = 0;
    // With 40 entities, number 0 gets the question mark and the dependants heading, numbers 1 to
    // 29 get a line each, and the last 10 are left out of the text though they are erased like the
    // others. A list of one still shows the heading, with nothing under it.
    for (ENTITY* e : list) {
        if (index == 0) {
            text += entity_name(e) + "?\n";
            text += services::load_string(dependants_text);
        } else if (index <= named_dependants_at_most) {
            text += entity_name(e) + "\n";
        }
        ++index;
    }
    return text;
}

void erase_entity_list(const ENTITY_LIST& list)
{
    panels_neighbour().clear_feature_panels();
    record_delta_state_event();
    for (ENTITY* e : list) {
        if (is_smpart(e)) {
            auto* part = static_cast<smpart*>(e);
            // A part detached with features still in it would leave them
            // out of the history, and its undo would bring back an empty
            // part: they go first, each recorded, the last one first.
            while (feature* f = part->get_Feature())
                erase_design_entity(f);
            // Read before the detach, while the part is still linked to the one before it; the
            // delete event takes that part as its reference for undo.
            smpart* previous = part->get_PreviousSMPart();
            part->detach();
            record_delete_entity_event(part, previous);
        } else if (dimensions_neighbour().is_reference_dimension(e)) {
            // The dimension it follows is read before the detach unlinks it,
            // so the undo puts it back in its place.
            ENTITY* follow = dimensions_neighbour().reference_dimension_owner(e);
            static_cast<entity_qvl*>(e)->detach();
            record_delete_entity_event(e, follow);
        } else if (is_design_entity(e)) {
            // A feature its part took along has gone already.
            if (is_feature(e) && !still_in_its_list(static_cast<feature*>(e)))
                continue;
            erase_design_entity(static_cast<design_entity*>(e));
        } else if (is_attrib_qvl(e)) {
            auto* attrib = static_cast<attrib_qvl*>(e);
            // The attribute's owner is asked for before the detach and passed to the event, which
            // needs the entity the attribute sat on.
            ENTITY* owner = attrib->entity();
            attrib->detach();
            record_delete_attrib_event(attrib, owner);
        }
    }
}

bool erase_entities(ENTITY_LIST& list, bool ask)
{
    // The highlight shows the user what the question is about. It is switched off on both ways
    // out, and before the erase, so that it is never applied to entities already detached.
    shell_neighbour().highlight_entities(list, true);
    if (ask) {
        const auto answer = services::message_box(erase_question_text(list), "Korvane",
                                                  services::MessageButtons::yes_no, services::MessageIcon::question);
        if (answer != services::MessageResult::yes) {
            shell_neighbour().highlight_entities(list, false);
            return false;
        }
    }
    shell_neighbour().highlight_entities(list, false);
    erase_entity_list(list);
    // When the active root is missing or of another type, the erase still stands and only the
    // rebuild is left out.
    if (auto* root = dynamic_cast<smpart_manager*>(find_active_model_root()))
        root->regenerate(nullptr);
    return true;
}

bool erase_feature(feature* f, bool ask)
{
    if (f == nullptr)
        return false;
    auto* root = dynamic_cast<smpart_manager*>(find_active_model_root());
    ENTITY_LIST list;
    if (root != nullptr)
        list = root->get_Dependents(f, 0);
    else
        list.add(f);
    // Example: a part holds sketch plane P, then base B, then fold F. Erasing B finds P directly
    // before it and first in the part, so P, the dependants of P and the part join the list.
    // Erasing F finds B before it and adds nothing. Erasing P itself adds the part.
    if (smpart* part = f->get_SMPart()) {
        feature* first = part->get_FirstFeature();
        const bool base_plane_before = f->get_PreviousFeature() != nullptr && f->get_PreviousFeature() == first &&
                                       feature_kinds_neighbour().is_sketch_plane(first);
        if (base_plane_before) {
            list.add(first);
            sketches_neighbour().collect_sketch_plane_dependents(first, list);
            list.add(part);
        } else if (f == first && feature_kinds_neighbour().is_sketch_plane(f)) {
            list.add(part);
        }
    }
    return erase_entities(list, ask);
}
