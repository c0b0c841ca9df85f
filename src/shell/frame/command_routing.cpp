/*
 * Walks a command along a chain of targets in order: the first to accept it ends the walk, and the
 * first to report a state decides that state.
 */
#include "shell/frame/command_routing.h"

namespace shell {

bool route_command(std::span<CommandTarget* const> chain, int id)
{
    for (CommandTarget* target : chain)
        if (target != nullptr && target->on_command(id))
            return true;
    return false;
}

CommandState routed_state(std::span<CommandTarget* const> chain, int id)
{
    for (CommandTarget* target : chain)
        if (target != nullptr)
            if (const std::optional<CommandState> state = target->command_state(id))
                return *state;
    return {.enabled = false, .checked = false};
}

}  // namespace shell
