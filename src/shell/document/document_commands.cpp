/*
 * Takes a command id from the frame and turns it into a tool switch, a history step, a dialog or a
 * settings write on the active window, and answers how the item of that id is drawn. on_command
 * and command_state look an id up in the same tables before their own switch, so a new command
 * usually needs an entry on both sides. No mode is kept here: which tool runs, and in which mode,
 * is read from the tool manager at each call. An id not known here gives false or nullopt, which
 * leaves it to others.
 */
#include "shell/document/document_commands.h"

#include <array>

#include "dialogs/shell/dialog_snap_points_filter.h"
#include "model/history/history_manager.h"
#include "model/history/history_step.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "pipes/ring/pipe_undo_ring.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "shell/document/document.h"
#include "shell/document/document_edit_bend.h"
#include "shell/document/document_unfold_sheet.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "shell/view/view_conditions.h"
#include "tools/tool_manager.h"
#include "tools/tool_modes.h"

namespace shell {
namespace {

namespace ids = services::ids;

// Sent to the tools in place of ID_SHOW_HIDE_REF_DIMENSIONS, the id the user's command carries.
constexpr int show_hide_all_reference_dimensions = 33059;
constexpr int next_tool = 32854;

// Tool commands: the kind each switches and how its item is updated.
enum class Update { modelling, check_only };
// Tested when the command runs, not when its item is drawn. An Unfold item therefore stays enabled
// without an imported model, and choosing it then does nothing.
enum class Condition { none, model_to_unfold, something_to_measure };
struct ToolCommand {
    int id;
    int kind;
    Update update;
    Condition condition;
};
// Both on_command and command_state read this table. The Flange entry serves only its item's
// state, since on_command handles that id before it looks here.
constexpr std::array tool_commands{
    ToolCommand{ids::ID_FLANGE, tool_flange, Update::modelling, Condition::none},
    ToolCommand{ids::ID_PUNCH, tool_punch, Update::modelling, Condition::none},
    ToolCommand{ids::ID_SKETCH_PLANE, tool_construction_line, Update::modelling, Condition::none},
    ToolCommand{ids::ID_FILLET, tool_fillet, Update::modelling, Condition::none},
    ToolCommand{ids::ID_CHAMFER, tool_chamfer, Update::modelling, Condition::none},
    ToolCommand{ids::ID_UNFOLD, tool_unfold_pick, Update::check_only, Condition::model_to_unfold},
    ToolCommand{ids::ID_ERASE, tool_erase, Update::check_only, Condition::none},
    ToolCommand{ids::ID_PROPERTIES, tool_properties, Update::modelling, Condition::none},
    ToolCommand{ids::ID_MEASURE, tool_measure, Update::check_only, Condition::something_to_measure},
    ToolCommand{ids::ID_EDIT_BEND, tool_edit_bend, Update::check_only, Condition::model_to_unfold},
    ToolCommand{ids::ID_JOIN_CORNER, tool_join_corner, Update::modelling, Condition::none},
    ToolCommand{ids::ID_SPLIT_FACE, tool_split_face, Update::check_only, Condition::model_to_unfold},
    ToolCommand{ids::ID_MERGE_FACE, tool_body_pick, Update::check_only, Condition::model_to_unfold},
    ToolCommand{ids::ID_LIP_CUTOUT, tool_lip_cutout, Update::modelling, Condition::none},
    ToolCommand{ids::ID_REFERENCE_DIMENSION, tool_reference_dimension, Update::check_only, Condition::none},
};

// The pointer refers into the static table, so it stays valid; null means the id is no tool
// command.
const ToolCommand* tool_command(int id)
{
    for (const ToolCommand& command : tool_commands)
        if (command.id == id)
            return &command;
    return nullptr;
}

constexpr int move_command = 32920;
constexpr int rotate_command = 32921;
constexpr int rectangular_pattern_command = 34001;
constexpr int circular_pattern_command = 34002;

// mode is the number handed to set_line_mode and compared with line_mode() to tell whether the
// same line command was chosen again.
struct SketchLine {
    int id;
    int mode;
};
constexpr std::array sketch_lines{
    SketchLine{ids::ID_ADD_ANGULAR_LINE, 1},
    SketchLine{ids::ID_ADD_HORIZONTAL_LINE, 2},
    SketchLine{ids::ID_ADD_VERTICAL_LINE, 3},
    SketchLine{ids::ID_ADD_POINT_TO_POINT_LINE, 4},
    SketchLine{ids::ID_ADD_PERPENDICULAR_LINE, 5},
    SketchLine{ids::ID_ADD_PROJECT_EDGE_3D, 6},
    SketchLine{ids::ID_ADD_OFFSET_CONSTRUCTION_LINE, 7},
    SketchLine{ids::ID_DELETE_CONSTRUCTION_ENTITY, 8},
};

// Context-menu commands of entities and tools: whoever added the item
// carries it out.
constexpr std::array handed_to_tools{
    32942, 32945, 32946, 32874, 32875, 32947, 32828, 32831, 32952, 32955, 32956, 32866, 32962,
    32800, 32922, 32969, 32968, 32973, 32972, 32971, 32792, 32974, 32975, 32977, 32978,
};

// Null both when no tool of that kind is installed and when the tool does not offer this Mode, so
// each caller tests the result before use.
template <class Mode>
Mode* mode_of(vm_qvl_tool_manager& tools, int kind)
{
    return dynamic_cast<Mode*>(tools.tool(kind));
}

// Ids of the tools' range whose items the document keeps enabled.
bool is_forwarded(int id)
{
    // command_state asks this last, after the ids with a state of their own. It concerns the item
    // only: on_command does not ask it.
    return is_tool_command(id) && id != ids::ID_ADD_ANGULAR_LINE && id != ids::ID_RESET_TOOLTIPS &&
           id != ids::ID_ADD_POINT_TO_POINT_LINE;
}

// The filter shows the kinds the document's model root keeps (all kinds
// without a root).
void show_snap_points_filter(CPlakenorDoc& document)
{
    dialogs::CDialogSnapPointsFilter& filter = document.snap_points_filter();
    const smpart_manager* root = document.root();
    filter.show();
    // -1 has every bit set, so no kind is masked out.
    filter.SetMask(root != nullptr ? root->get_SnapTypes() : -1);
}

}  // namespace

// Unfold and Edit Bend go through their own functions because their tools are added to the window
// on demand; every other kind goes straight to the tool manager.
bool DocumentCommands::switch_tool(int kind)
{
    // The unfold pick tool is installed with the document's sheet on first use.
    if (kind == tool_unfold_pick)
        return activate_unfold_tool(*view_, get_main_frame());
    if (kind == tool_edit_bend)
        return activate_edit_bend_tool(*view_);
    // The true makes the call a toggle, as move_or_rotate relies on: choosing the running tool's
    // command again ends it.
    view_->tool_manager().ActivateTool(kind, true);
    return true;
}

// Without a model root the item stays enabled. With one, it needs a part and no running sketch, so
// Fillet is greyed during a sketch even when a part exists. The check mark does not depend on this
// rule.
CommandState DocumentCommands::modelling_state(int kind) const
{
    vm_qvl_tool_manager& tools = view_->tool_manager();
    CommandState state{.enabled = true, .checked = tools.IsToolActive(kind)};
    if (const smpart_manager* root = view_->document().root())
        state.enabled = root->get_SMPart() != nullptr && !tools.IsToolActive(tool_sketch);
    return state;
}

// Move and Rotate share one tool and differ only in its mode. With Move running, Move again ends
// the tool, while Rotate keeps it running and only turns the mode over.
bool DocumentCommands::move_or_rotate(bool rotate)
{
    vm_qvl_tool_manager& tools = view_->tool_manager();
    auto* modes = mode_of<MoveRotateToolModes>(tools, tool_transform);
    if (tools.IsToolActive(tool_transform) && modes != nullptr && modes->rotates() == rotate) {
        tools.ActivateTool(tool_transform, true);  // the same command again ends the tool
        return true;
    }
    // ActivateTool would end a tool already running, so it is called only when the tool is off.
    if (!tools.IsToolActive(tool_transform))
        tools.ActivateTool(tool_transform, true);
    // Asked again because the activation may not have taken hold; the mode is changed only on a
    // running tool.
    if (modes != nullptr && tools.IsToolActive(tool_transform))
        modes->set_rotates(rotate);
    return true;
}

// Both patterns share one tool. With the rectangular one running, choosing circular skips both
// ActivateTool calls and only sets the mode to false; choosing rectangular again ends the tool
// through tool_none.
bool DocumentCommands::pattern(bool rectangular)
{
    vm_qvl_tool_manager& tools = view_->tool_manager();
    auto* modes = mode_of<PatternToolModes>(tools, tool_punch_pattern);
    if (tools.IsToolActive(tool_punch_pattern)) {
        if (modes != nullptr && modes->is_rectangular() == rectangular)
            tools.ActivateTool(tool_none, true);
    } else {
        tools.ActivateTool(tool_punch_pattern, true);
    }
    // Runs in every case: after a start it picks the pattern, on a running tool it switches it,
    // and after an end it writes the value already there.
    if (modes != nullptr)
        modes->set_rectangular(rectangular);
    return true;
}

// All line commands share the construction line tool. Going from mode 2 to mode 3 saves the plane,
// ends the tool, starts it afresh, then sets mode 3 and the saved plane. Choosing mode 3 again
// skips the first block, so the toggling activation switches the tool off.
bool DocumentCommands::sketch_line(int id, int mode)
{
    vm_qvl_tool_manager& tools = view_->tool_manager();
    auto* modes = mode_of<SketchPlaneToolModes>(tools, tool_construction_line);
    ENTITY* plane = nullptr;
    // Another line mode keeps the plane the tool works on; the same mode
    // again switches the tool off.
    if (modes == nullptr || modes->line_mode() != mode) {
        // Read before tool_none ends the tool, while the plane it works on is still current.
        if (modes != nullptr && tools.IsToolActive(tool_construction_line))
            plane = modes->current_plane();
        // Needed before the toggling call below: with the tool still active, that call would end
        // it instead of starting it in the new mode.
        tools.ActivateTool(tool_none, true);
    }
    tools.ActivateTool(tool_construction_line, true);
    if (modes != nullptr) {
        modes->set_line_mode(mode);
        // plane is null here unless the mode changed while the tool was active, so a fresh start
        // begins without a plane.
        modes->set_current_plane(plane);
    }
    tools.OnCommand(id);
    return true;
}

// Three stages in a fixed order: an open drag refuses the command, then the tools may take it, and
// only then does the model's history move. Every path returns true, so the command goes no further
// even when there was nothing to undo.
bool DocumentCommands::undo_or_redo(int id)
{
    smpart_manager* root = view_->document().root();
    history_manager* history = root != nullptr ? root->get_HistoryManager() : nullptr;
    // A drag under way (Ctrl+Z or Ctrl+Y pressed while the button is held)
    // has not made its step yet: an undo or redo now would land on the
    // dragged value, and the drag's end on what it brought back.
    if (history_step::is_open_on(history)) {
        services::beep();
        services::set_status_text(id == ids::ID_UNDO ? "Undo waits until the drag is finished."
                                                     : "Redo waits until the drag is finished.");
        return true;
    }
    // Asked before the history so that a tool with steps of its own can undo those instead of a
    // change to the model.
    if (view_->tool_manager().OnCommand(id))
        return true;
    // No tool took it: the model's history steps back or forth one group.
    if (history == nullptr)
        return true;
    // The document's mark follows the history's step (back to the saved
    // one: clean again).
    (void)(id == ids::ID_UNDO ? history->undo_last_group() : history->redo_last_group());
    return true;
}

// The order of the lookups decides who gets an id: Flange, the tool table, the sketch lines, the
// unfold sheet, the handed ids, then the switch. True means the id is dealt with, even if a
// condition kept it from doing anything. command_step lives until the function returns and so
// spans every branch.
bool DocumentCommands::on_command(int id)
{
    if (view_ == nullptr)
        return false;
    // A command's dialogs, refusals and Cancels leave the redo list unless a
    // change stands (history_step.h); its groups are its own.
    const history_step command_step(history_step::kind::keeps_redo);
    vm_qvl_tool_manager& tools = view_->tool_manager();
    if (id == ids::ID_FLANGE) {
        // Flange toggles: chosen while active it ends every tool.
        tools.ActivateTool(tools.IsToolActive(tool_flange) ? tool_none : tool_flange, true);
        return true;
    }
    if (const ToolCommand* command = tool_command(id)) {
        // A failed condition still returns true below, so the command ends here without a tool
        // switch.
        const bool allowed = command->condition == Condition::none ||
                             (command->condition == Condition::model_to_unfold && view_has_imported_model(*view_)) ||
                             (command->condition == Condition::something_to_measure && view_has_model(*view_));
        return allowed ? switch_tool(command->kind) : true;
    }
    for (const SketchLine& line : sketch_lines)
        if (line.id == id)
            return sketch_line(id, line.mode);
    if (is_unfold_sheet_command(id))
        return run_unfold_sheet_command(view_->document(), id);
    for (int handed : handed_to_tools)
        if (handed == id) {
            tools.OnCommand(id);
            return true;
        }
    switch (id) {
    case ids::ID_SKETCH:
        // The tools know this command by another id, ID_CREATE_SKETCH. In the bend simulator it is
        // swallowed.
        if (view_->GetDisplayType() != view_bend_simulator)
            tools.OnCommand(ids::ID_CREATE_SKETCH);
        return true;
    case move_command:
    case rotate_command:
        return move_or_rotate(id == rotate_command);
    case rectangular_pattern_command:
    case circular_pattern_command:
        return pattern(id == rectangular_pattern_command);
    case ids::ID_UNDO:
    case ids::ID_REDO:
        return undo_or_redo(id);
    case ids::ID_UPDATE_MODEL:
        // Does nothing in the bend simulator or without a model root, yet still counts as handled.
        if (view_->GetDisplayType() != view_bend_simulator && view_->document().root() != nullptr)
            view_->document().root()->regenerate(nullptr);
        return true;
    case ids::ID_RESET_TOOLTIPS:
        for (const char* hint : one_time_hints)
            services::SettingsProfile::current().set_int(services::tips_section, hint, 1);
        return true;
    case ids::ID_SHOW_HIDE_REF_DIMENSIONS:
        tools.OnCommand(show_hide_all_reference_dimensions);
        return true;
    case next_tool:
        tools.ActivateNextTool();
        return true;
    case ids::ID_SNAP_POINT_FILTER:
        show_snap_points_filter(view_->document());
        return true;
    case ids::ID_LOCKING_SELECTION:
        tools.single_pick().set_Locking(!tools.single_pick().get_Locking());
        return true;
    case ids::ID_TRIM_OBJECTS:
        // Chosen again while the dialog is up, the command ends the tool.
        if (pipes::active_document_pipes().size() >= 2 || tools.IsToolActive(tool_trim_objects))
            tools.ActivateTool(tool_trim_objects, true);
        return true;
    default:
        return false;
    }
}

// Mirrors on_command without changing anything; nullopt means the id has no state here.
std::optional<CommandState> DocumentCommands::command_state(int id)
{
    if (view_ == nullptr)
        return std::nullopt;
    vm_qvl_tool_manager& tools = view_->tool_manager();
    if (const ToolCommand* command = tool_command(id)) {
        // Only modelling tools can be greyed; the others always report enabled.
        if (command->update == Update::modelling)
            return modelling_state(command->kind);
        return CommandState{.enabled = true, .checked = tools.IsToolActive(command->kind)};
    }
    for (const SketchLine& line : sketch_lines)
        if (line.id == id) {
            const auto* modes = mode_of<SketchPlaneToolModes>(tools, tool_construction_line);
            return CommandState{.enabled = true,
                                .checked = tools.IsToolActive(tool_construction_line) && modes != nullptr &&
                                           modes->line_mode() == line.mode};
        }
    const smpart_manager* root = view_->document().root();
    const history_manager* history = root != nullptr ? root->get_HistoryManager() : nullptr;
    switch (id) {
    case ids::ID_SKETCH:
        return CommandState{.enabled = true, .checked = tools.IsToolActive(tool_sketch)};
    case ids::ID_TRIM_OBJECTS:
        // A trim needs a pipe to cut and another to cut it with.
        return CommandState{.enabled = pipes::active_document_pipes().size() >= 2,
                            .checked = tools.IsToolActive(tool_trim_objects)};
    case move_command:
    case rotate_command: {
        const auto* modes = mode_of<MoveRotateToolModes>(tools, tool_transform);
        // Without a mode interface this is false, so a running tool would show as Move.
        const bool rotating = modes != nullptr && modes->rotates();
        return CommandState{.enabled = true,
                            .checked = tools.IsToolActive(tool_transform) && rotating == (id == rotate_command)};
    }
    case rectangular_pattern_command:
    case circular_pattern_command: {
        const auto* modes = mode_of<PatternToolModes>(tools, tool_punch_pattern);
        // Rectangular is assumed when the tool offers no mode.
        const bool rectangular = modes == nullptr || modes->is_rectangular();
        CommandState state = modelling_state(tool_punch_pattern);
        // Narrows the shared tool's check mark to one of the two items: with the circular pattern
        // running, only Circular is checked.
        state.checked = state.checked && rectangular == (id == rectangular_pattern_command);
        return state;
    }
    case ids::ID_UNDO:
        return CommandState{.enabled = history != nullptr && history->get_LastAddedUndoEvent() != nullptr,
                            .checked = false};
    case ids::ID_REDO:
        // A sketch in progress owns its own steps; redoing the model under it
        // would lose them.
        return CommandState{.enabled = history != nullptr && history->get_FirstRedoEvent() != nullptr &&
                                       !tools.IsToolActive(tool_sketch),
                            .checked = false};
    case ids::ID_UPDATE_MODEL:
    case ids::ID_RESET_TOOLTIPS:
    case ids::ID_SHOW_HIDE_REF_DIMENSIONS:
    case next_tool:
    case ids::ID_SNAP_POINT_FILTER:
        return CommandState{};
    case ids::ID_LOCKING_SELECTION:
        return CommandState{.enabled = true, .checked = tools.single_pick().get_Locking()};
    default:
        break;
    }
    for (int handed : handed_to_tools)
        if (handed == id)
            return CommandState{};
    if (is_forwarded(id))
        return CommandState{};
    return std::nullopt;
}

}  // namespace shell
