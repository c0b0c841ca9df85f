/*
 * Maps a window kind to its display-type name and window text, and a name back to its kind.
 */
#include "shell/view/view_kinds.h"

#include <cstring>

#include "display/display_ids.h"

namespace shell {

const char* view_display_type_name(int kind)
{
    switch (kind) {
    case view_flat_pattern:
        return display_type_flat;
    case view_bend_simulator:
        return display_type_bend_simulator;
    default:
        return display_type_model;
    }
}

int view_kind_of_name(const char* name)
{
    if (name == nullptr)
        return 0;
    // Names are taken from view_display_type_name, so both directions agree; a kind left out of
    // this list comes back as 0.
    for (int kind : {view_flat_pattern, view_model, view_bend_simulator})
        if (std::strcmp(name, view_display_type_name(kind)) == 0)
            return kind;
    return 0;
}

const char* view_window_text(int kind)
{
    switch (kind) {
    case view_flat_pattern:
        return "Korvane Flat Pattern View";
    case view_model:
        return "Korvane Sheet Metal Model View";
    default:
        return "";
    }
}

}  // namespace shell
