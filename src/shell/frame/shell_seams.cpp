/*
 * Answers the lower layers' requests to the running program by finding the application, then its
 * active view, active document or main frame, and calling on from there. Some seams hold the
 * application's address, given to them by the constructor; others read the file-wide pointer that
 * set_running_application sets. Nothing found is cached, so an answer follows a change of window.
 * Where a link on the way is absent, queries give null, 0, false or an empty list, and commands do
 * nothing.
 */
#include "shell/frame/shell_seams.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

#include "dialogs/flange/dialog_part_change_inner_radius.h"
#include "dialogs/panels/sketch_variables_bar.h"
#include "dialogs/shell/dialog_change_value.h"
#include "dialogs/shell/dialog_document_properties.h"
#include "model/framework/active_model_root.h"
#include "model/operations/erase_entities.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/services/application_globals.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view.h"
#include "shell/frame/application.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/edge_or_vertex_pick.h"
#include "platform/vm/input/input_event.h"
#include "shell/view/view_document_display.h"
#include "shell/output/thumbnail_view.h"
#include "shell/frame/main_frame.h"
#include "tools/sketch_tool.h"
#include "tools/tool_manager.h"
#include "platform/kernel/topology/body.h"
#include "punch/punch_tool_library_entity.h"
#include "platform/services/messages.h"
#include "unfold/engine/opposite_face_thickness.h"

namespace shell {
namespace {

// Borrowed, not owned. While it is null, the seams that read it answer as if no document or window
// were open.
CPlakenorApp* running = nullptr;

}  // namespace

void set_running_application(CPlakenorApp* app) { running = app; }
CPlakenorApp* running_application() { return running; }

// The seams keep the application's address and the two lambdas capture it by reference, so the
// application must outlive this object.
ShellSeams::ShellSeams(CPlakenorApp& app)
{
    shell.app = &app;
    pipe_document.active_view = [&app] { return app.active_view(); };
    tool_profile_views.main_frame = [&app] { return app.main_frame(); };
    tools.app = &app;
    lists.app = &app;
    active_document.app = &app;
    sketch_display.app = &app;
    dimension_display.app = &app;
}

int ShellSeams::SketchDisplay::active_view_display_type()
{
    CPlakenorView* view = app != nullptr ? app->active_view() : nullptr;
    return view != nullptr ? view->GetDisplayType() : 0;
}

// Writes up only on success; after false the caller's vector is unchanged.
bool ShellSeams::SketchDisplay::active_view_up(SPAvector& up)
{
    CPlakenorView* view = app != nullptr ? app->active_view() : nullptr;
    if (view == nullptr)
        return false;
    InterfacePtr<IVMCamera> camera = view->vis_view().get_Camera();
    if (!camera)
        return false;
    const vm_vec3 u = camera->get_UpVector();
    up = SPAvector(u.x, u.y, u.z);
    return true;
}

// The event's X and Y are handed on together with the active view's own vis_view, so the search
// runs in the active window. Without a view or an event, position stays as it was.
ENTITY* ShellSeams::SketchDisplay::edge_or_vertex_under(IVMInputPosition* event, SPAposition& position)
{
    CPlakenorView* view = app != nullptr ? app->active_view() : nullptr;
    if (view == nullptr || event == nullptr)
        return nullptr;
    return shell::edge_or_vertex_at(view->vis_view(), event->get_X(), event->get_Y(), position);
}

entity_qvl* ShellSeams::ActiveRoot::find()
{
    // What a panel's control does changes the panel's own part, whichever
    // document window is active: its steps go into that part's history.
    if (CMainFrame* frame = running != nullptr ? running->main_frame() : nullptr)
        if (smpart_manager* acting = frame->acting_panel_model())
            return acting;
    CPlakenorDoc* document = running != nullptr ? running->active_document() : nullptr;
    if (document == nullptr)
        return nullptr;
    return document->root();
}

ENTITY_LIST ShellSeams::ActiveDocumentBodies::entities()
{
    ENTITY_LIST bodies;
    CPlakenorDoc* document = running != nullptr ? running->active_document() : nullptr;
    if (document != nullptr)
        for (BODY* body : document->imported_bodies())
            bodies.add(body);
    return bodies;
}

namespace {

// The type test has to precede the static_cast, which checks nothing itself. The pointer returned
// refers to the library held by the entity, so the caller must not delete it.
punch::punch_tool_library* library_of(CPlakenorDoc* document)
{
    ENTITY* held = document != nullptr ? document->EnsurePunchToolLibrary() : nullptr;
    if (!is_punch_tool_library_entity(held))
        return nullptr;
    return &static_cast<punch_tool_library_entity*>(held)->library();
}

}  // namespace

punch::punch_tool_library* ShellSeams::ActivePunchLibrary::get_punch_tool_library()
{
    return library_of(running != nullptr ? running->active_document() : nullptr);
}

// With the option off, the answer is true and no dialog opens. Otherwise the dialog starts from
// the root's present comment, and the new one is stored only if the dialog returns one; without it
// the answer is false and the root keeps its comment.
bool ShellSeams::DocumentPropertiesOnSave::before_save(smpart_manager& root)
{
    if (!dialogs::document_properties_on_save())
        return true;
    QWidget* parent = running != nullptr ? running->main_frame() : nullptr;
    const auto comment = dialogs::edit_document_comment(parent, root.get_Comment());
    if (!comment)
        return false;
    root.set_Comment(*comment);
    return true;
}

std::vector<punch::punch_tool_library*> ShellSeams::ActivePunchLibrary::open_punch_tool_libraries()
{
    std::vector<punch::punch_tool_library*> libraries;
    if (running == nullptr || running->main_frame() == nullptr)
        return libraries;
    // A document shown in several windows is listed once.
    std::vector<CPlakenorDoc*> seen;
    for (CPlakenorView* view : running->main_frame()->views()) {
        CPlakenorDoc* document = &view->document();
        // The check is made on the document, before its library is fetched. Views of A, A and B
        // lead to two fetches, in the order A, B.
        if (std::find(seen.begin(), seen.end(), document) != seen.end())
            continue;
        seen.push_back(document);
        // A document that yields no library is left out, so the list holds no null pointers.
        if (punch::punch_tool_library* library = library_of(document))
            libraries.push_back(library);
    }
    return libraries;
}

CPlakenorApp* ShellSeams::Accessors::app() { return running; }

CPlakenorDoc* ShellSeams::Accessors::active_document()
{
    return running != nullptr ? running->active_document() : nullptr;
}

CPlakenorView* ShellSeams::Accessors::active_view() { return running != nullptr ? running->active_view() : nullptr; }

// Takes the manager from the active document's display, whereas Tools goes through the active
// view.
IQVLToolManager* ShellSeams::Accessors::active_tool_manager()
{
    CPlakenorDoc* document = active_document();
    return document != nullptr ? &document->display().tool_manager() : nullptr;
}

int ShellSeams::Accessors::active_view_display_type()
{
    CPlakenorView* view = active_view();
    return view != nullptr ? view->GetDisplayType() : 0;
}

// True means that there was a model to regenerate; it says nothing of how the regeneration went.
// The app pointer is used unchecked here and in the next two methods, so the constructor must have
// set it.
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
    // Reaches each view in the active document's display, not just the active one.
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
    // The GL widget gets an update of its own besides the view's, provided that it exists.
    if (view->gl_widget() != nullptr)
        view->gl_widget()->update();
    return true;
}

// Gets back to picking by making the current tool exit; no pick tool is named or created.
void ShellSeams::Tools::activate_pick_tool()
{
    if (CPlakenorView* view = app->active_view())
        view->tool_manager().ExitTool();
}

// Gathers the state from two independent sources, the active view and the main frame. If either is
// absent, its fields keep their defaults while the other's are still filled in.
display::ToolState ShellSeams::Tools::current()
{
    display::ToolState state;
    if (CPlakenorView* view = app->active_view()) {
        vm_qvl_tool_manager& manager = view->tool_manager();
        state.active_tool = manager.get_ActiveToolKind();
        // The cast is null for any other tool, and mode then keeps its default.
        if (auto* sketching = dynamic_cast<vm_qvl_sketch_tool*>(manager.GetCurrentTool()))
            state.mode = sketching->get_Mode();
    }
    // The panels say which was shown last and whether the sketch's Ortho is on.
    if (CMainFrame* frame = app->main_frame()) {
        state.last_panel = frame->GetVariablesBarIndex();
        if (auto* panel = dynamic_cast<dialogs::CSketchVariablesBar*>(frame->GetVariablesPanel(bar_sketch_variables)))
            state.ortho = panel->IsOrtho();
    }
    return state;
}

// Asks for the state of the keys at this moment, not the one carried by the last event Qt handled,
// so it is right even between events.
bool ShellSeams::Keys::shift_down() { return QApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }
bool ShellSeams::Keys::control_down() { return QApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

bool ShellSeams::Values::ask_value(const std::string& title, double& value)
{
    // The parent is the application window that has the focus, which may be another dialog, or
    // null if none has it.
    return dialogs::ask_change_value(QApplication::activeWindow(), title, value);
}

bool ShellSeams::Dialogs::ask_value(const std::string& title, double& value)
{
    return dialogs::ask_change_value(QApplication::activeWindow(), title, value);
}

bool ShellSeams::Dialogs::edit_part_inner_radius(smpart* part)
{
    return dialogs::edit_part_inner_radius(QApplication::activeWindow(), part);
}

bool ShellSeams::Dialogs::erase_entities(ENTITY_LIST& list) { return ::erase_entities(list, true); }

// The leading :: is needed: without it the name would find this member and the call would repeat
// itself without end.
bool ShellSeams::Dialogs::erase_feature(feature* f, bool confirm) { return ::erase_feature(f, confirm); }

// Returns true whether or not a box was shown. An empty list opens none.
bool ShellSeams::Dialogs::show_regeneration_messages(const std::vector<std::string>& messages)
{
    if (messages.empty())
        return true;
    std::string text;
    // The line break goes before a message once there is text, so "a" and "b" give two lines with
    // no blank one at the end.
    for (const std::string& message : messages)
        text += (text.empty() ? "" : "\n") + message;
    services::message_box(text, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
    return true;
}

}  // namespace shell
