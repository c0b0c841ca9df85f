#pragma once
// Process-wide values and the accessors through which every subsystem reaches
// the application, its active document, view and tool manager. The services
// cannot know those classes; the application shell installs its accessors
// through NeighbourSlot when it starts, and until then each answers none.

#include <string>
#include <string_view>

#include "platform/services/neighbour_slot.h"

class CPlakenorApp;
class CPlakenorDoc;
class CPlakenorView;
class IQVLToolManager;

namespace services {

CPlakenorApp* get_app();
CPlakenorDoc* get_active_document();
CPlakenorView* get_active_view();
IQVLToolManager* get_active_tool_manager();
// What the active view shows: 2 flat pattern, 3 model, 5 bend simulator;
// 0 without an active view.
int get_active_view_display_type();

// The shell's answers to the accessors above; each answers none by default.
class ApplicationAccessors {
public:
    virtual ~ApplicationAccessors() = default;
    virtual CPlakenorApp* app() { return nullptr; }
    virtual CPlakenorDoc* active_document() { return nullptr; }
    virtual CPlakenorView* active_view() { return nullptr; }
    virtual IQVLToolManager* active_tool_manager() { return nullptr; }
    virtual int active_view_display_type() { return 0; }
};

// The user name given by the partner start mode, handed on by the export to
// the partner bending program.
void set_partner_user_name(std::string_view name);
std::string get_partner_user_name();

// The views' current output pass: 0 on screen, 4 printing, 5 print preview,
// 1 to 3 their other output passes.
void set_print_mode(int mode);
int get_print_mode();

void set_hidden_line_initialized(bool initialized);
bool is_hidden_line_initialized();

}  // namespace services
