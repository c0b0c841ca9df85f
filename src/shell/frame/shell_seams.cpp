#include "shell/frame/shell_seams.h"

#include <QApplication>

#include "dialogs/shell/dialog_change_value.h"
#include "model/framework/active_model_root.h"
#include "model/operations/erase_entities.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/services/application_globals.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "shell/frame/application.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"
#include "shell/output/thumbnail_view.h"
#include "tools/tool_manager.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "unfold/engine/opposite_face_thickness.h"

namespace shell {
namespace {

CPlakenorApp* running = nullptr;

entity_qvl* active_root()
{
    CPlakenorDoc* document = running != nullptr ? running->active_document() : nullptr;
    if (document == nullptr)
        return nullptr;
    return document->root();
}

// The thickness search compares a picked face with the imported bodies of
// the active document.
ENTITY_LIST active_document_bodies()
{
    ENTITY_LIST bodies;
    CPlakenorDoc* document = running != nullptr ? running->active_document() : nullptr;
    if (document != nullptr)
        for (BODY* body : document->imported_bodies())
            bodies.add(body);
    return bodies;
}

}  // namespace

void set_running_application(CPlakenorApp* app) { running = app; }
CPlakenorApp* running_application() { return running; }

ShellSeams::ShellSeams(CPlakenorApp& app)
{
    shell.app = &app;
    tools.app = &app;
    lists.app = &app;
    active_document.app = &app;
}

void ShellSeams::install()
{
    install_neighbour<ShellNeighbour>(&shell);
    install_neighbour<ToolsNeighbour>(&tools);
    install_neighbour<RegenerationNeighbour>(&regeneration);
    install_neighbour<DialogsNeighbour>(&dialogs);
    COptionsHolder::InstallPresenter(&options_sheet);
    options::install_active_document_service(&active_document);
    display::install_tool_states(&tools);
    display::install_document_lists(&lists);
    display::install_viewed_parts(&viewed_parts);
    display::install_key_states(&keys);
    display::install_value_dialog(&values);
    set_active_model_root_lookup(&active_root);
    set_active_part_entities(&active_document_bodies);
    services::install_application_accessors({
        .app = [] { return running; },
        .active_document = [] { return running != nullptr ? running->active_document() : nullptr; },
        .active_view = [] { return running != nullptr ? running->active_view() : nullptr; },
        .active_tool_manager = nullptr,
    });
    // Thumbnails beside saved documents.
    install_saved_document_picture(
        thumbnails_of_active_view([] { return running ? running->active_view() : nullptr; }));
}

void ShellSeams::remove()
{
    install_neighbour<ShellNeighbour>(nullptr);
    install_neighbour<ToolsNeighbour>(nullptr);
    install_neighbour<RegenerationNeighbour>(nullptr);
    install_neighbour<DialogsNeighbour>(nullptr);
    COptionsHolder::InstallPresenter(nullptr);
    options::install_active_document_service(nullptr);
    display::install_tool_states(nullptr);
    display::install_document_lists(nullptr);
    display::install_viewed_parts(nullptr);
    display::install_key_states(nullptr);
    display::install_value_dialog(nullptr);
    set_active_model_root_lookup(nullptr);
    set_active_part_entities(nullptr);
    services::install_application_accessors({});
    install_saved_document_picture({});
}

bool ShellSeams::ActiveDocument::regenerate_all_parts()
{
    CPlakenorDoc* document = app->active_document();
    smpart_manager* root = document != nullptr ? document->root() : nullptr;
    if (root == nullptr)
        return false;
    root->regenerate(nullptr);
    return true;
}

void ShellSeams::ActiveDocument::update_view_filters()
{
    if (CPlakenorDoc* document = app->active_document())
        for (CPlakenorView* view : document->display().views())
            view->UpdateFilterPacks();
}

bool ShellSeams::ActiveDocument::repaint_active_view()
{
    CPlakenorView* view = app->active_view();
    if (view == nullptr)
        return false;
    view->update();
    if (view->gl_widget() != nullptr)
        view->gl_widget()->update();
    return true;
}

void ShellSeams::Tools::activate_pick_tool()
{
    if (CPlakenorView* view = app->active_view())
        view->tool_manager().ExitTool();
}

display::ToolState ShellSeams::Tools::current()
{
    display::ToolState state;
    if (CPlakenorView* view = app->active_view())
        state.active_tool = view->tool_manager().get_ActiveToolKind();
    return state;
}

bool ShellSeams::Keys::shift_down() { return QApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
bool ShellSeams::Keys::control_down() { return QApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

bool ShellSeams::Values::ask_value(const std::string& title, double& value)
{
    return dialogs::ask_change_value(QApplication::activeWindow(), title, value);
}

bool ShellSeams::Dialogs::ask_value(const std::string& title, double& value)
{
    return dialogs::ask_change_value(QApplication::activeWindow(), title, value);
}

bool ShellSeams::Dialogs::erase_entities(ENTITY_LIST& list) { return ::erase_entities(list, true); }

bool ShellSeams::Dialogs::erase_feature(feature* f, bool confirm) { return ::erase_feature(f, confirm); }

bool ShellSeams::Dialogs::show_regeneration_messages(const std::vector<std::string>& messages)
{
    if (messages.empty())
        return true;
    std::string text;
    for (const std::string& message : messages)
        text += (text.empty() ? "" : "\n") + message;
    services::message_box(text, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
    return true;
}

}  // namespace shell
