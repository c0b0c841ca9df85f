/*
 * Carries out four view commands by id and reports their state for the user interface. Both
 * switches must know the same ids: for others the first returns false and the second nullopt,
 * which tells the caller that the command is not handled here. State is read afresh from the view
 * and document at each call.
 */
#include "shell/view/view_display_commands.h"

#include "features/flange_bend_feature.h"
#include "features/flange_feature.h"
#include "model/design/feature.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "platform/services/messages.h"
#include "platform/vm/display/filter_pack.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_filter_packs.h"
#include "tools/tool_manager.h"

namespace shell {
namespace {

// The view is invalidated even when it has no GL widget to update.
void repaint(CPlakenorView& view)
{
    view.vis_view().Invalidate();
    if (vm_gl_widget* gl = view.gl_widget())
        gl->update();
}

bool hidden_line_current(CPlakenorView& view)
{
    const auto pack = view.vis_view().get_FilterPackManager()->get_CurrentPack();
    // Having no current pack counts as not hidden-line.
    return pack && pack->name() == vm_pack_fake_hidden_line;
}

// The flange feature that owns the entity the single pick holds gets its
// pending changes, and its part is built again.
void apply_flange_changes(CPlakenorView& view)
{
    // The owner is looked up before the applier, so a pick without an owner feature ends quietly
    // and shows no message.
    feature* owner = find_owner_feature(view.tool_manager().single_pick().get_PickedEntity());
    if (owner == nullptr)
        return;
    FlangeChangeApplier* flange_changes = NeighbourSlot<FlangeChangeApplier>::installed();
    if (flange_changes == nullptr) {
        services::message_box("Flange features are not available in this version.");
        return;
    }
    // A refused feature leaves the part and the picture as they are.
    if (!flange_changes->apply(owner))
        return;
    // A feature without a part has nothing to rebuild, but the view is still repainted.
    if (owner->get_SMPart() != nullptr)
        regenerate_part(owner->get_SMPart());
    repaint(view);
}

}  // namespace

bool FlangeChangesOfFlangeFeatures::apply(feature* flange)
{
    return is_flange_bend_feature(flange) || is_flange_feature(flange);
}

bool on_view_display_command(CPlakenorView& view, int id)
{
    switch (id) {
    case id_toggle_rendered_edges: {
        // Only the drawing switch: the edge filter and the stored setting stay.
        vm_rendering_settings& settings = view.vis_view().RenderingSettings();
        settings.edges = !settings.edges;
        repaint(view);
        return true;
    }
    case id_apply_flange_changes:
        apply_flange_changes(view);
        // True means the command was recognised, even if no flange was picked or changed.
        return true;
    case id_true_preview:
        view.document().SetTruePreview(!view.document().GetTruePreview());
        return true;
    case id_hidden_line:
        // This selects the display and does not toggle it: a second call leaves it on. The repaint
        // comes last so that it draws with the new pack and edges.
        view.vis_view().get_FilterPackManager()->set_CurrentPack(vm_pack_fake_hidden_line);
        set_edges_shown(view.vis_view(), true);
        view.UpdateFilterPacks();
        repaint(view);
        return true;
    default:
        return false;
    }
}

std::optional<CommandState> view_display_command_state(CPlakenorView& view, int id)
{
    switch (id) {
    case id_toggle_rendered_edges:
    case id_apply_flange_changes:
        return CommandState{};
    case id_true_preview:
        return CommandState{.enabled = true, .checked = view.document().GetTruePreview()};
    case id_hidden_line:
        // The check follows the pack in force, so it clears when another pack becomes current.
        return CommandState{.enabled = true, .checked = hidden_line_current(view)};
    default:
        return std::nullopt;
    }
}

}  // namespace shell
