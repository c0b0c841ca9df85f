#pragma once
// Process-wide values and the accessors through which every subsystem reaches
// the application, its active document, view and tool manager. The services
// cannot know those classes; the application shell installs the accessors when
// it starts, and until then each answers none.

#include <string>
#include <string_view>

class CPlakenorApp;
class CPlakenorDoc;
class CPlakenorView;
class IQVLToolManager;

namespace services {

CPlakenorApp* get_app();
CPlakenorDoc* get_active_document();
CPlakenorView* get_active_view();
IQVLToolManager* get_active_tool_manager();

// The shell's answers to the accessors above; a null member answers none.
struct ApplicationAccessors {
    CPlakenorApp* (*app)() = nullptr;
    CPlakenorDoc* (*active_document)() = nullptr;
    CPlakenorView* (*active_view)() = nullptr;
    IQVLToolManager* (*active_tool_manager)() = nullptr;
};
// Returns the accessors installed before.
ApplicationAccessors install_application_accessors(const ApplicationAccessors& accessors);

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
