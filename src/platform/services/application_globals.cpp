/*
 * Holds a few process-wide values and forwards questions about the application to whichever
 * accessors sit in the neighbour slot. The name is guarded by a mutex, while the two flags are
 * atomics and need no lock.
 */
#include "platform/services/application_globals.h"

#include <atomic>
#include <mutex>

namespace services {
namespace {

struct Globals {
    std::mutex mutex;
    std::string partner_user_name;
};

// Built on first use, which C++ makes thread-safe, so it also works when called during static
// initialisation of another source.
Globals& globals()
{
    static Globals instance;
    return instance;
}

std::atomic<int> print_mode{0};
std::atomic<bool> hidden_line_initialized{false};

ApplicationAccessors& accessors() { return NeighbourSlot<ApplicationAccessors>::get(); }

}  // namespace

CPlakenorApp* get_app() { return accessors().app(); }

CPlakenorDoc* get_active_document() { return accessors().active_document(); }

CPlakenorView* get_active_view() { return accessors().active_view(); }

IQVLToolManager* get_active_tool_manager() { return accessors().active_tool_manager(); }

int get_active_view_display_type() { return accessors().active_view_display_type(); }

void set_partner_user_name(std::string_view name)
{
    const std::lock_guard lock(globals().mutex);
    globals().partner_user_name = name;
}

// Returns a copy made under the lock; a reference could be read while another thread changes the
// name.
std::string get_partner_user_name()
{
    const std::lock_guard lock(globals().mutex);
    return globals().partner_user_name;
}

void set_print_mode(int mode) { print_mode = mode; }

int get_print_mode() { return print_mode; }

void set_hidden_line_initialized(bool initialized) { hidden_line_initialized = initialized; }

bool is_hidden_line_initialized() { return hidden_line_initialized; }

}  // namespace services
