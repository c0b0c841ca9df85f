/*
 * Keeps two process-wide tables keyed by name, integer option values and component start counts,
 * under one mutex. The public start and stop functions pass a fixed name to two shared helpers, so
 * both halves of a pair must spell it alike to meet in one count.
 */
#include "platform/kernel/modeling/modeling_options.h"

#include <map>
#include <mutex>

namespace {

std::mutex options_mutex;

// Built on first use, so static initialisers elsewhere can call in. The reference itself is
// unguarded: hold options_mutex for as long as the map is used.
std::map<std::string, int>& int_options()
{
    static std::map<std::string, int> options;
    return options;
}

// Start counts of the components, by name.
std::map<std::string, int>& component_counts()
{
    static std::map<std::string, int> counts;
    return counts;
}

outcome start(const char* component)
{
    std::lock_guard lock(options_mutex);
    ++component_counts()[component];
    return {};
}

outcome stop(const char* component)
{
    std::lock_guard lock(options_mutex);
    // Indexing adds a zero entry for a component never started; the check then rejects it, so no
    // count falls below zero.
    int& count = component_counts()[component];
    if (count <= 0)
        return make_failure(KERN_BAD_ARGUMENT, std::string("the ") + component + " component is not running");
    --count;
    return {};
}

}  // namespace

outcome api_set_int_option(const char* name, int value)
{
    if (name == nullptr || *name == '\0')
        return make_failure(KERN_BAD_ARGUMENT, "no option name");
    std::lock_guard lock(options_mutex);
    int_options()[name] = value;
    return {};
}

int get_int_option(const std::string& name)
{
    std::lock_guard lock(options_mutex);
    auto it = int_options().find(name);
    return it == int_options().end() ? 0 : it->second;
}

// Tells an option set to 0 from one never set, which get_int_option reads alike.
int get_int_option_or(const std::string& name, int fallback)
{
    std::lock_guard lock(options_mutex);
    auto it = int_options().find(name);
    return it == int_options().end() ? fallback : it->second;
}

outcome api_initialize_booleans() { return start("booleans"); }
outcome api_terminate_booleans() { return stop("booleans"); }
outcome api_initialize_local_ops() { return start("local operations"); }
outcome api_terminate_local_ops() { return stop("local operations"); }
outcome api_initialize_sweeping() { return start("sweeping"); }
outcome api_terminate_sweeping() { return stop("sweeping"); }
outcome api_initialize_warp() { return start("warp"); }
outcome api_terminate_warp() { return stop("warp"); }
outcome api_initialize_offsetting() { return start("offsetting"); }
outcome api_terminate_offsetting() { return stop("offsetting"); }
outcome api_initialize_blending() { return start("blending"); }
outcome api_terminate_blending() { return stop("blending"); }
outcome api_initialize_faceter() { return start("faceter"); }
outcome api_terminate_faceter() { return stop("faceter"); }
outcome api_initialize_interactive_hidden_line() { return start("hidden line"); }
outcome api_terminate_interactive_hidden_line() { return stop("hidden line"); }

bool is_hidden_line_initialized()
{
    std::lock_guard lock(options_mutex);
    // Two starts and one stop leave the count at 1, still initialized; the second stop brings it
    // to 0.
    auto it = component_counts().find("hidden line");
    return it != component_counts().end() && it->second > 0;
}
