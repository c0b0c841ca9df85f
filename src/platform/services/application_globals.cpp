#include "platform/services/application_globals.h"

#include <atomic>
#include <mutex>

namespace services {
namespace {

struct Globals {
    std::mutex mutex;
    ApplicationAccessors accessors;
    std::string partner_user_name;
};

Globals& globals()
{
    static Globals instance;
    return instance;
}

std::atomic<int> print_mode{0};
std::atomic<bool> hidden_line_initialized{false};

ApplicationAccessors accessors()
{
    const std::lock_guard lock(globals().mutex);
    return globals().accessors;
}

}  // namespace

CPlakenorApp* get_app()
{
    const auto answer = accessors().app;
    return answer != nullptr ? answer() : nullptr;
}

CPlakenorDoc* get_active_document()
{
    const auto answer = accessors().active_document;
    return answer != nullptr ? answer() : nullptr;
}

CPlakenorView* get_active_view()
{
    const auto answer = accessors().active_view;
    return answer != nullptr ? answer() : nullptr;
}

IQVLToolManager* get_active_tool_manager()
{
    const auto answer = accessors().active_tool_manager;
    return answer != nullptr ? answer() : nullptr;
}

ApplicationAccessors install_application_accessors(const ApplicationAccessors& installed)
{
    const std::lock_guard lock(globals().mutex);
    const ApplicationAccessors previous = globals().accessors;
    globals().accessors = installed;
    return previous;
}

void set_partner_user_name(std::string_view name)
{
    const std::lock_guard lock(globals().mutex);
    globals().partner_user_name = name;
}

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
