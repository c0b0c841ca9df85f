// The context-menu commands and editing of a feature.

#include "model/design/feature.h"
#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/part/smpart.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "platform/services/command_ids.h"
#include "platform/services/string_table.h"

namespace ids = services::ids;

// A suppressed feature refuses to be edited and returns false; otherwise the base class decides.
bool feature::edit(int flag)
{
    if (get_Suppressed())
        return false;
    return design_entity::edit(flag);
}

// The feature and everything following that depends on it, as one undo
// group. Each event records the entity's own former state, so that undo
// leaves an entity that was suppressed before suppressed.
void feature::suppress_with_dependents()
{
    // Requires a part, which on_context_menu_command checks before calling. The dependents are
    // gathered before any flag changes.
    const ENTITY_LIST dependents = part_->get_FollowingDependents(this);
    record_delta_state_event();
    for (ENTITY* e : dependents) {
        if (!is_entity_qvl(e))
            continue;
        auto* q = static_cast<entity_qvl*>(e);
        // The old state has to be read before the flag is set, or the event would record true for
        // both values and undo could not bring the feature back.
        const bool was = q->get_Suppressed();
        q->set_Suppressed(true);
        record_change_boolean_event(q, PARAMETER_SUPPRESSED, was, true);
    }
    // Regenerates once, after all the flags are set, not once per entity.
    regeneration_neighbour().regenerate_part(part_);
}

void feature::unsuppress_with_preceding()
{
    // The counterpart of suppress_with_dependents, working on what comes before: a feature cannot
    // be rebuilt while something it rests on stays suppressed.
    const ENTITY_LIST preceding = part_->get_PrecedingEntities(this);
    record_delta_state_event();
    for (ENTITY* e : preceding) {
        if (!is_entity_qvl(e))
            continue;
        auto* q = static_cast<entity_qvl*>(e);
        const bool was = q->get_Suppressed();
        // was is taken before both calls, since either may change what get_Suppressed returns. An
        // entity that was not suppressed is still recorded, as false to false.
        q->set_SuppressedBit(false);
        q->set_Suppressed(false);
        record_change_boolean_event(q, PARAMETER_SUPPRESSED, was, false);
    }
    regeneration_neighbour().regenerate_part(part_);
}

namespace {

constexpr int feature_popup_text = 41647;

// A menu text from the string table, up to its first line break (the rest
// is the command's prompt), else the given English text.
std::string menu_text(int id, const char* fallback)
{
    // A table text of "Show All\nShows everything" yields "Show All"; a text without a line break
    // is kept whole.
    std::string text = services::find_string(id).value_or(fallback);
    if (const std::size_t end = text.find('\n'); end != std::string::npos)
        text.erase(end);
    return text;
}

}  // namespace

bool feature::append_context_menu(IVMDisplayObject* /*object*/, context_menu* menu, int /*flag*/)
{
    if (menu == nullptr)
        return false;
    context_menu& popup = menu->append_popup(menu_text(feature_popup_text, "Feature"));
    popup.append(ids::ID_DISPLAY_OBJECTS, menu_text(ids::ID_DISPLAY_OBJECTS, "Display objects"),
                 get_ShowDisplayObjects());
    popup.append(ids::ID_SHOW_ALL, menu_text(ids::ID_SHOW_ALL, "Show All"));
    popup.append(ids::ID_EDIT, menu_text(ids::ID_EDIT, "Edit") + "...");
    if (part_ != nullptr) {
        const feature* first = part_->get_FirstFeature();
        // In a list A, B, C only C is offered Suppress. The suppressed state is tested first, so A
        // or B would still be offered Un-Suppress. An empty list has a null first feature, hence
        // the check before get_NextFeature.
        const bool among_first_two = this == first || (first != nullptr && this == first->get_NextFeature());
        if (get_Suppressed())
            popup.append(ids::ID_UNSUPPRESS_FEATURE, menu_text(ids::ID_UNSUPPRESS_FEATURE, "Un-Suppress Feature"));
        else if (!among_first_two)
            popup.append(ids::ID_SUPPRESS_FEATURE, menu_text(ids::ID_SUPPRESS_FEATURE, "Suppress Feature"));
    }
    popup.append(ids::ID_DELETE_FEATURE, menu_text(ids::ID_DELETE_FEATURE, "Delete Feature") + "...");
    return true;
}

bool feature::on_context_menu_command(IVMDisplayObject* /*object*/, int command_id)
{
    // The result says whether the command was handled, not whether it succeeded: the edit case
    // returns true even when edit refuses. Deleting instead passes on the answer of erase_feature.
    switch (command_id) {
    case ids::ID_DISPLAY_OBJECTS:
        set_ShowDisplayObjects(!get_ShowDisplayObjects());
        return true;
    case ids::ID_EDIT:
        edit(1);
        return true;
    case ids::ID_SUPPRESS_FEATURE:
        // The menu leaves this entry out for a feature without a part, but the command is checked
        // again here because the helper dereferences part_.
        if (part_ == nullptr)
            return false;
        suppress_with_dependents();
        return true;
    case ids::ID_UNSUPPRESS_FEATURE:
        if (part_ == nullptr)
            return false;
        unsuppress_with_preceding();
        return true;
    case ids::ID_DELETE_FEATURE:
        return dialogs_neighbour().erase_feature(this, true);
    default:
        return false;
    }
}
