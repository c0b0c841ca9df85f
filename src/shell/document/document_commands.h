#pragma once
// The document's place in the command chain, after its active window: the
// tool commands that switch the tools of the window's tool manager, undo and
// redo, Update model, Reset Tooltips and the commands handed back to the
// tools. Made for the active window at each command or state request.

#include "shell/frame/command_routing.h"

class CPlakenorView;

namespace shell {

class DocumentCommands : public CommandTarget {
public:
    // view: the active window; null answers nothing.
    explicit DocumentCommands(CPlakenorView* view) : view_(view) {}

    bool on_command(int id) override;
    std::optional<CommandState> command_state(int id) override;

private:
    bool switch_tool(int kind);
    // The modelling-tool rule: enabled with a part and no sketch running.
    CommandState modelling_state(int kind) const;
    bool move_or_rotate(bool rotate);
    bool pattern(bool rectangular);
    bool sketch_line(int id, int mode);
    bool undo_or_redo(int id);

    CPlakenorView* view_;
};

// The one-time hints that Reset Tooltips brings back, in the order written.
inline constexpr const char* one_time_hints[] = {
    "Dimension selected",      "Dimension drag",        "Widget drag",      "OnCheckSelectParameter",
    "duplicate_tool_disable",  "duplicate_tool_enable", "duplicate_tool_1", "join_corner_tool_disable",
    "join_corner_tool_enable", "move_enable",           "rotate_enable",    "move_dialog_polar",
};

}  // namespace shell
