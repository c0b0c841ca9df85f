/*
 * Connects model and display code to the open windows. Questions about an entity go from the
 * entity to its part, from the part to its model root, and from the root to the DocumentDisplay
 * that draws it; other calls act on the active window or document reached through app. Lookups
 * answer null when a link is absent, and each caller picks its own fallback: the visibility tests
 * answer yes, the commands report false. Changes to the model end in a rebuild of display objects,
 * either at once or later through rebuild_soon.
 */
#include "shell/view/view_seams.h"

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"

namespace shell {
namespace {

// The draw context identifies its window only by its camera, so the match is by address: a copy of
// a window's camera would find nothing.
CPlakenorView* window_drawing_with(const vm_camera& camera)
{
    for (DocumentDisplay* display : DocumentDisplay::all())
        for (CPlakenorView* view : display->views())
            if (&view->vis_view().camera() == &camera)
                return view;
    return nullptr;
}

DocumentDisplay* display_of_part(smpart* part)
{
    return part != nullptr ? DocumentDisplay::of_root(part->get_SMPartManager()) : nullptr;
}

// A reference dimension, its end points and its plane belong to no part but
// to the model root whose list holds the dimension; null for other entities.
const smpart_manager* root_of_reference_dimension(ENTITY* entity)
{
    using namespace dimensions;
    const reference_dimension* dimension = dynamic_cast<reference_dimension*>(entity);
    // A point or a plane replaces the result of the first cast with its owner. If the owner or its
    // manager is absent, the answer is null.
    if (const auto* point = dynamic_cast<reference_dimension_point*>(entity))
        dimension = point->get_Owner();
    else if (const auto* plane = dynamic_cast<reference_dimension_coordinat_system*>(entity))
        dimension = plane->get_Owner();
    const reference_dimension_manager* manager = dimension != nullptr ? dimension->get_Manager() : nullptr;
    return manager != nullptr ? manager->get_SmPartManager() : nullptr;
}

}  // namespace

CPlakenorView* window_of(const IVMView* view)
{
    for (DocumentDisplay* display : DocumentDisplay::all())
        for (CPlakenorView* window : display->views())
            if (&window->vis_view() == view)
                return window;
    return nullptr;
}

// A null entity fails every cast and gives null, so callers may pass an owner they have not
// checked.
smpart* part_of_entity(ENTITY* entity)
{
    if (auto* part = dynamic_cast<smpart*>(entity))
        return part;
    if (auto* f = dynamic_cast<feature*>(entity))
        return f->get_SMPart();
    if (auto* flat = dynamic_cast<flat_object*>(entity))
        return flat->get_Part();
    return nullptr;
}

bool ViewedPartsOfWindows::is_part_shown(ENTITY* entity, IVMDrawContext* context)
{
    smpart* part = part_of_entity(entity);
    CPlakenorView* window = context != nullptr ? window_drawing_with(context->get_Camera()) : nullptr;
    // What is not of a part, or drawn outside the windows, is shown.
    return part == nullptr || window == nullptr || window->IsPartViewed(part);
}

bool ViewedPartsOfWindows::is_entity_viewed(IVMInputPosition* position, ENTITY* entity)
{
    smpart* part = part_of_entity(entity);
    // With no position there is no window to ask, and an entity without a part cannot be hidden by
    // part, so both count as viewed.
    if (position == nullptr || part == nullptr)
        return true;
    InterfacePtr<IVMView> view = position->get_View();
    CPlakenorView* window = window_of(view.get());
    return window == nullptr || window->IsPartViewed(part);
}

IVMDisplayObjectHost* DocumentListsOfWindows::display_list_of(ENTITY* owner)
{
    // The order matters: the part's own document comes first, then the root of a reference
    // dimension, and the active document is the last resort, which a null owner also reaches.
    if (DocumentDisplay* display = display_of_part(part_of_entity(owner)))
        return &display->extra_objects();
    // A model being read has no window yet: its dimensions are filed when
    // its first window shows them, never in whichever document is active.
    if (const smpart_manager* root = root_of_reference_dimension(owner)) {
        DocumentDisplay* display = DocumentDisplay::of_root(root);
        return display != nullptr ? &display->extra_objects() : nullptr;
    }
    CPlakenorDoc* document = app != nullptr ? app->active_document() : nullptr;
    return document != nullptr ? &document->display().extra_objects() : nullptr;
}

bool DocumentListsOfWindows::add_system_object(ENTITY* owner, IVMDisplayObject* object)
{
    DocumentDisplay* display = nullptr;
    if (auto* root = dynamic_cast<smpart_manager*>(owner))
        display = DocumentDisplay::of_root(root);
    else if (owner != nullptr)
        display = display_of_part(part_of_entity(owner));
    // The active document stands in only for a null owner. An owner whose document has no display
    // gets false, unlike in display_list_of, where the active document can still take the object.
    if (display == nullptr && owner == nullptr && app != nullptr && app->active_document() != nullptr)
        display = &app->active_document()->display();
    return display != nullptr && display->AddSystemObject(object);
}

bool DocumentListsOfWindows::remove_system_object(IVMDisplayObject* object)
{
    bool removed = false;
    // The call stands to the left of ||, so each document is asked even after one has removed the
    // object; with the operands swapped, the first success would skip the rest.
    for (DocumentDisplay* display : DocumentDisplay::all())
        removed = display->RemoveSystemObject(object) || removed;
    return removed;
}

bool ShellOfWindows::active_view_shows_part(smpart* part)
{
    CPlakenorView* view = app != nullptr ? app->active_view() : nullptr;
    return part != nullptr && view != nullptr && view->IsPartViewed(part);
}

bool ShellOfWindows::add_viewed_part(smpart* part)
{
    CPlakenorView* view = app != nullptr ? app->active_view() : nullptr;
    // The result says whether there was a window to take the part, not whether its list changed.
    if (part == nullptr || view == nullptr)
        return false;
    view->AddViewedPart(part);
    return true;
}

bool ShellOfWindows::add_dimension_to_active_view(ENTITY* dimension)
{
    CPlakenorView* view = app != nullptr ? app->active_view() : nullptr;
    if (dimension == nullptr || view == nullptr)
        return false;
    view->AddDimension(dimension);
    return true;
}

bool ShellOfWindows::remove_viewed_part(smpart* part)
{
    CPlakenorView* view = app != nullptr ? app->active_view() : nullptr;
    if (part == nullptr || view == nullptr)
        return false;
    view->RemoveViewedPart(part);
    return true;
}

void ShellOfWindows::history_changed(const smpart_manager* root)
{
    if (DocumentDisplay* display = DocumentDisplay::of_root(root))
        display->follow_history();
}

bool ShellOfWindows::active_document_bodies(ENTITY_LIST& imported, ENTITY_LIST& pipes)
{
    CPlakenorView* view = app != nullptr ? app->active_view() : nullptr;
    if (view == nullptr)
        return false;
    // Bodies are added to what the caller's lists already hold; nothing is cleared here, and on
    // false both lists are left as they were.
    for (BODY* body : view->document().GetImportedModelBodies())
        imported.add(body);
    for (BODY* body : view->document().GetPipeBodies())
        pipes.add(body);
    return true;
}

bool ShellOfWindows::highlight_entities(const ENTITY_LIST& entities, bool on)
{
    const ENTITY_LIST bodies = bodies_shown_for(entities);
    if (bodies.count() == 0)
        return false;
    // Made on first use and then kept, because turning the highlight off removes material by the
    // highlighter's own tag. A new highlighter for each call would carry another tag and leave the
    // earlier colour in place.
    if (erase_highlight_ == nullptr)
        erase_highlight_ = std::make_unique<ViewHighlighter>();
    for (ENTITY* body : bodies)
        erase_highlight_->highlight_entity(body, on);
    // The colour is already on the bodies at this point, so the result stays true even when there
    // is no active view to invalidate.
    if (CPlakenorView* view = app != nullptr ? app->active_view() : nullptr)
        view->vis_view().Invalidate();
    return true;
}

bool ShellOfWindows::redraw_active_view()
{
    CPlakenorView* view = app != nullptr ? app->active_view() : nullptr;
    if (view == nullptr)
        return false;
    view->vis_view().Invalidate();
    return true;
}

bool ShellOfWindows::redraw_body(BODY* body, bool material)
{
    if (body == nullptr || !vm_refresh_entity(body))
        return false;
    // Without a material change the refresh above is enough, and the parts are not rebuilt.
    if (!material)
        return true;
    // The model's colours go back on through the part's rebuild.
    for (DocumentDisplay* display : DocumentDisplay::all())
        if (display->model_objects().HasDisplayObject(GetTopDOFromEntity(body).get())) {
            // All parts of the document that shows the body are rebuilt, not just the one it came
            // from; the search ends with the first such document.
            if (smpart_manager* root = display->document().root())
                for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
                    display->rebuild_part(part);
            return true;
        }
    // No document's model objects hold the body, but its refresh succeeded, so this still counts
    // as redrawn.
    return true;
}

bool ViewsRegeneration::regenerate_part(smpart* part)
{
    const bool done = PartRegeneration::regenerate_part(part);
    // The rebuild does not depend on done: the windows follow the model even after a pass that
    // reports false, and the caller still gets the pass's own result.
    if (DocumentDisplay* display = display_of_part(part))
        display->rebuild_part(part);
    return done;
}

void ViewsRegeneration::show_regenerated_part(smpart* part)
{
    if (DocumentDisplay* display = display_of_part(part))
        display->rebuild_part(part);
}

void ViewsRegeneration::part_regenerated(smpart* part)
{
    // Only asks for a later rebuild, where regenerate_part and show_regenerated_part rebuild
    // before they return.
    if (DocumentDisplay* display = display_of_part(part))
        display->rebuild_soon();
    // The panel reload is requested even when the part has no display.
    if (CMainFrame* frame = get_main_frame())
        frame->ReloadShownPanelLater(part);
}

}  // namespace shell

namespace shell {
namespace {

DocumentDisplay* display_of_root(const smpart_manager* root)
{
    // Without the null test, a document that has no root yet would match a null root.
    for (DocumentDisplay* display : DocumentDisplay::all())
        if (root != nullptr && display->document().root() == root)
            return display;
    return nullptr;
}

}  // namespace

int ShellOfWindows::remove_top_level_body(smpart_manager* root, BODY* body)
{
    DocumentDisplay* display = display_of_root(root);
    if (display == nullptr)
        return -1;
    // A negative place means the body was not taken, so nothing is rebuilt. Otherwise the caller
    // should keep the place, which is what insert_top_level_body asks for when the body goes back.
    const int place = display->document().TakeTopLevelBody(body);
    if (place >= 0) {
        // The body's display object goes with the rebuild, before anything
        // may draw a body that no list holds.
        display->rebuild_all();
    }
    return place;
}

bool ShellOfWindows::insert_top_level_body(smpart_manager* root, BODY* body, int place)
{
    DocumentDisplay* display = display_of_root(root);
    if (display == nullptr || body == nullptr)
        return false;
    display->document().PutTopLevelBody(body, place);
    // The body is put in the document first, so that the rebuild finds it there.
    display->rebuild_all();
    return true;
}

}  // namespace shell
