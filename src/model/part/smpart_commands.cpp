// The context-menu commands of a part.

#include "model/design/feature.h"
#include "model/history/event_recorders.h"
#include "model/operations/value_refusals.h"
#include "model/part/smpart.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"

namespace ids = services::ids;

namespace {

// Accepts whatever feature it is given, so the un-suppress command can share the loop that the
// narrower predicates use.
bool any_feature(const ENTITY*) { return true; }
// Punch features and pattern features both count as holes here, so suppressing all holes also
// suppresses every pattern feature of the part.
bool hole_kind(const ENTITY* e)
{
    FeatureKindsNeighbour& kinds = feature_kinds_neighbour();
    return kinds.is_punch_feature_kind(e) || kinds.is_pattern_feature(e);
}
bool fillet_kind(const ENTITY* e) { return feature_kinds_neighbour().is_fillet_feature(e); }

}  // namespace

// Suppresses or un-suppresses the selected features as one undo group, as
// the single-feature commands do.
void smpart::set_suppressed_with_undo(bool suppress, bool (*selects)(const ENTITY*))
{
    // Called once ahead of the loop, so the records of all the features follow a single delta
    // state event.
    record_delta_state_event();
    for (feature* f = first_feature_; f != nullptr; f = f->get_NextFeature()) {
        if (!selects(f))
            continue;
        // The old state has to be read before the two setters run, as the change record needs both
        // values. A selected feature that is already in the wanted state is still set and
        // recorded, with equal old and new values.
        const bool was = f->get_Suppressed();
        f->set_SuppressedBit(suppress);
        f->set_Suppressed(suppress);
        record_change_boolean_event(f, PARAMETER_SUPPRESSED, was, suppress);
    }
    // The part is regenerated once, after the last flag has changed, and also when no feature was
    // selected.
    regeneration_neighbour().regenerate_part(this);
}

// Returns true on every path: a cancelled dialog, an unchanged value and a refused value all count
// as a handled command, and none of them changes or regenerates the part.
bool smpart::change_thickness_by_dialog()
{
    const double old_value = thickness_;
    double value = thickness_;
    if (!dialogs_neighbour().ask_value("Thickness", value) || value == old_value)
        return true;
    // An empty refusal text means that the value is accepted. The check comes before
    // set_Thickness, so a refused value leaves nothing to undo.
    if (const std::string refusal = part_thickness_refusal(value); !refusal.empty()) {
        services::message_box(refusal, "Korvane", services::MessageButtons::ok, services::MessageIcon::error);
        return true;
    }
    set_Thickness(value);
    // The record takes old_value, copied before the dialog opened, because thickness_ has been
    // through its setter by now. Regeneration comes last so that it works from the new thickness.
    record_delta_state_event();
    record_change_double_event(this, PARAMETER_THICKNESS, old_value, value);
    regeneration_neighbour().regenerate_part(this);
    return true;
}

// The result tells whether the command was handled. Commands that pass their work on to a
// neighbour or to the coordinate system mostly return that call's own answer, and an unknown id
// gives false.
bool smpart::on_context_menu_command(IVMDisplayObject* /*object*/, int command_id)
{
    // The cast gives null both for a part without a coordinate system and for one of another type;
    // editing the system then reports false.
    auto* system = dynamic_cast<entity_qvl*>(coordinate_system_);
    switch (command_id) {
    case ids::ID_EDIT_SYSTEM:
        return system != nullptr && system->edit(1);
    case ids::ID_SHOW_PART_SYSTEM:
        // The coordinate system's own show flag belongs to the dimensions.
        return false;
    case ids::ID_UNSUPPRESS_ALL_FEATURES:
        set_suppressed_with_undo(false, any_feature);
        return true;
    case ids::ID_SUPPRESS_ALL_HOLES:
        set_suppressed_with_undo(true, hole_kind);
        return true;
    case ids::ID_SUPPRESS_ALL_FILLETS:
        set_suppressed_with_undo(true, fillet_kind);
        return true;
    case ids::ID_DEFAULT_INNER_RADIUS:
        // Only a confirmed dialog leads to a regeneration, but the command counts as handled
        // either way.
        if (dialogs_neighbour().edit_part_inner_radius(this))
            regeneration_neighbour().regenerate_part(this);
        return true;
    case ids::ID_THICKNESS:
        return change_thickness_by_dialog();
    case ids::ID_UPDATE:
        regeneration_neighbour().regenerate_part(this);
        return true;
    case ids::ID_DELETE_PART: {
        // The dependents of the first feature are gathered before anything is erased, and the part
        // itself joins them last, so one call erases them together. Without a first feature or a
        // manager the list holds the part alone.
        ENTITY_LIST doomed;
        if (first_feature_ != nullptr && manager_ != nullptr)
            doomed = manager_->get_Dependents(first_feature_, 0);
        doomed.add(this);
        return dialogs_neighbour().erase_entities(doomed);
    }
    case ids::ID_HIDE_PART:
        return shell_neighbour().remove_viewed_part(this);
    case ids::ID_SHOW_PART:
        return shell_neighbour().add_viewed_part(this);
    default:
        return false;
    }
}
