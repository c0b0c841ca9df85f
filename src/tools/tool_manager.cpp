/*
 * Owns the tools by kind, keeps at most one of them current and routes commands and picks. The
 * tools share the manager's single pick_ object, which add_tool hands them. Switching goes through
 * ActivateTool, which deactivates the old tool before the new one starts. Commands go first to the
 * picked object or entity, then to the current tool, then to the rest.
 */
#include "tools/tool_manager.h"

#include "display/context_pick_of_event.h"
#include "model/framework/entity_qvl.h"
#include "model/history/history_step.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"

vm_qvl_tool_manager::vm_qvl_tool_manager() { pick_.set_ToolManager(this); }
vm_qvl_tool_manager::~vm_qvl_tool_manager() = default;

void vm_qvl_tool_manager::add_tool(int kind, std::unique_ptr<vm_qvl_tool> tool)
{
    // A refused kind returns with the tool still in the parameter, so it is destroyed here. A null
    // tool for a valid kind empties that slot.
    if (kind < 1 || kind > tool_count || kind == tool_unused)
        return;
    if (tool) {
        tool->set_SinglePick(&pick_);
        tool->set_ToolManager(this);
    }
    tools_[static_cast<std::size_t>(kind)] = std::move(tool);
}

IQVLPunchTool* vm_qvl_tool_manager::get_PunchTool() const { return dynamic_cast<IQVLPunchTool*>(tool(tool_punch)); }

vm_qvl_tool* vm_qvl_tool_manager::tool(int kind) const
{
    if (kind < 1 || kind > tool_count)
        return nullptr;
    return tools_[static_cast<std::size_t>(kind)].get();
}

// Asking for the active kind again switches it off: with 20 active, ActivateTool(20) leaves
// tool_none and returns 20. The return value is the kind that was active before the call, also
// when the request is refused.
int vm_qvl_tool_manager::ActivateTool(int kind, bool end_modes)
{
    const int previous = active_;
    // Checked before anything is ended, so after a refusal the current tool and the view modes
    // carry on undisturbed.
    if (kind != tool_none && kind != active_ && kind != tool_unused && tool(kind) == nullptr) {
        services::message_box("This tool is not available in this version.");
        return previous;
    }
    if (end_modes && end_view_modes != nullptr)
        end_view_modes();
    // Runs while active_ still names the old tool, since GetCurrentTool has to find it; active_
    // changes only afterwards.
    if (vm_qvl_tool* current = GetCurrentTool())
        current->Deactivate();
    active_ = kind == active_ ? tool_none : kind;
    if (vm_qvl_tool* next = GetCurrentTool())
        next->Activate();
    return previous;
}

int vm_qvl_tool_manager::ExitTool()
{
    const int previous = active_;
    ActivateTool(tool_none, true);
    return previous;
}

// tool_none only leads into the cycle: tool_measure goes back to tool_fillet. From
// tool_dimension_system up to tool_measure the kinds advance by one, so their numbers must stay
// consecutive. Kinds outside the cycle give tool_none.
int next_tool_in_cycle(int kind)
{
    switch (kind) {
    case tool_none:
        return tool_fillet;
    case tool_fillet:
        return tool_chamfer;
    case tool_chamfer:
        return tool_flange;
    case tool_flange:
        return tool_punch;
    case tool_punch:
        return tool_sketch;
    case tool_sketch:
        return tool_construction_line;
    case tool_construction_line:
        return tool_dimension_system;
    case tool_measure:
        return tool_fillet;
    default:
        return kind >= tool_dimension_system && kind < tool_measure ? kind + 1 : tool_none;
    }
}

int vm_qvl_tool_manager::ActivateNextTool() { return ActivateTool(next_tool_in_cycle(active_), true); }

bool vm_qvl_tool_manager::OnCommand(int id)
{
    // A command (a context menu's item, a tool's button) may open a dialog,
    // be refused and take its change back: the redo list waits for a change
    // that stands. The groups are the command's own.
    const history_step command_step(history_step::kind::keeps_redo);
    // The display object of the last pick first (its context menu's items),
    // else the model entity picked.
    if (EntityDisplayObject* object = gesture_object()) {
        if (object->OnContextMenuCommand(context_event().get(), id))
            return true;
    } else if (entity_qvl* entity = get_PickedModelEntity();
               entity != nullptr &&
               entity->on_context_menu_command_at(display::context_pick_of(context_event().get()), nullptr, id)) {
        return true;
    }
    // Reached also when a picked object declined the command. The current tool can end the search
    // by answering true.
    vm_qvl_tool* current = GetCurrentTool();
    if (current != nullptr && current->OnCommand(id))
        return true;
    // Then every other tool, active or not, in the manager's order (the lip
    // and cutout tool keeps the base's answer and is not asked).
    static constexpr int order[] = {5, 6, 2, 1, 3, 4, 7, 15, 16, 17, 25, 8, 14, 20, 21, 9, 10, 11, 12, 13, 18, 19, 24};
    bool handled = false;
    // OnCommand stands left of the || so that each remaining tool is called even after one has
    // handled the command; swapping the operands would skip the later ones.
    for (int kind : order)
        if (vm_qvl_tool* t = tool(kind); t != nullptr && t != current)
            handled = t->OnCommand(id) || handled;
    return handled;
}

// Returns the old state so that a caller can restore it afterwards, as the split face tool does on
// deactivation.
bool vm_qvl_tool_manager::SuspendPicking(bool suspend)
{
    const bool previous = picking_suspended_;
    picking_suspended_ = suspend;
    return previous;
}

unsigned vm_qvl_tool_manager::pick_filter(int display_type)
{
    switch (display_type) {
    case display_bend_simulator:
        return 0x381C;
    case display_flat_pattern:
        return 0x381D;
    default:
        return 0xB81C;
    }
}

// The old targets are dropped before the suspension test, so a suspended pick leaves nothing stale
// behind. Over a widget the result is true although picked_ stays empty.
bool vm_qvl_tool_manager::PickAt(const PickInput& input, int display_type)
{
    picked_object_ = nullptr;
    picked_.clear();
    if (picking_suspended_)
        return false;
    pick_.Pick(input, pick_filter(display_type), 8);
    picked_object_.Assign(pick_.get_PickedDisplayObject());
    // A widget is what the cursor is over, whatever lies behind it.
    if (pick_.get_PickedWidget())
        return true;
    return picked_.pick(pick_.get_PickedEntity());
}

flat_object* vm_qvl_tool_manager::set_PickedEntity(ENTITY* entity)
{
    picked_object_ = nullptr;
    clear_gesture_targets();
    return picked_.set_entity(entity);
}

// A drag starts 4 pixels from the press, compared as squares to avoid a root: a move of (3,3)
// gives 18 and starts one, (3,2) gives 13 and does not.
bool starts_drag(ToolPoint press, ToolPoint now)
{
    const int dx = now.x - press.x;
    const int dy = now.y - press.y;
    return dx * dx + dy * dy >= 16;
}

// The release must be less than 3 pixels from the press: (2,2) gives 8 and counts as a click,
// (3,0) gives 9 and does not.
bool is_context_menu_click(ToolPoint press, ToolPoint release)
{
    const int dx = release.x - press.x;
    const int dy = release.y - press.y;
    return dx * dx + dy * dy < 9;
}
