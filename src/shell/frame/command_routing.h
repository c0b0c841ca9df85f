#pragma once
// Menu and toolbar commands reach the first of view, document, frame and
// application that handles them; their enabled and checked states come from
// the same chain when a menu opens.

#include <optional>
#include <span>

namespace shell {

// Framework command ids the menus use beside the system's own (command_ids.h).
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE_HORZ = 57651;
// The application's own commands of the Tools and Help menus.
inline constexpr int ID_TIP_OF_THE_DAY = 106;
inline constexpr int ID_OPTIONS = 32873;
// Tools > Tool Library...: the punch and die profiles of the press brake.
inline constexpr int ID_TOOL_LIBRARY = 34301;

// The tool commands: the document's tool manager sees them before anyone else.
inline constexpr int first_tool_command = 32984;
inline constexpr int last_tool_command = 33999;
inline bool is_tool_command(int id) { return id >= first_tool_command && id <= last_tool_command; }

struct CommandState {
    bool enabled = true;
    bool checked = false;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // True when the command was carried out (or refused with a message).
    virtual bool on_command(int /*id*/) { return false; }
    // The command's state when this target handles it; nothing otherwise.
    virtual std::optional<CommandState> command_state(int /*id*/) { return std::nullopt; }
};

// Null entries (no view, no document) are passed over.
bool route_command(std::span<CommandTarget* const> chain, int id);
// A command nobody handles is disabled.
CommandState routed_state(std::span<CommandTarget* const> chain, int id);

}  // namespace shell
