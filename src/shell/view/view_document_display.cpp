/*
 * Holds a document's display objects in three lists (model bodies, extra objects, system drawings)
 * and keeps its windows in step with them. A rebuild takes each body through show_body, replaces
 * its material, files it under a view kind and then has every window pick again. The extra and
 * system lists notify the windows themselves when they change; the model list does not, so code
 * that alters it has to call update_views. Requests made where a rebuild may come too early are
 * put off to the event loop, merged into one and dropped if the display is gone by then. A
 * registry of open displays lets code that knows only a model root find its display.
 */
#include "shell/view/view_document_display.h"

#include "shell/view/highlight_operations.h"
#include "shell/view/trim_tool_of_view.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

#include "display/gradient_background.h"
#include "display/model_display_helpers.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/visual_objects.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "shell/view/view_highlight.h"
#include "shell/view/view_kinds.h"
#include "tools/camera_tool.h"
#include "tools/construction_line_tool.h"
#include "tools/dimension_system_tool.h"
#include "tools/measure_tool.h"
#include "tools/plane_overlay_tool.h"
#include "tools/punch_tool.h"
#include "tools/reference_dimension_tool.h"
#include "tools/flange_tool.h"
#include "tools/corner_tool.h"
#include "tools/join_corner_tool.h"
#include "tools/duplicate_tool.h"
#include "tools/punch_pattern_tool.h"
#include "tools/lip_cutout_tool.h"
#include "tools/erase_tool.h"
#include "tools/body_pick_tool.h"
#include "tools/properties_tool.h"
#include "tools/rotate_tool.h"
#include "tools/split_face_tool.h"
#include "tools/transform_tool.h"
#include "tools/coordinate_system_tool.h"
#include "tools/sketch_tool.h"
#include "tools/tool_manager.h"

namespace shell {
namespace {

// The wire bodies that hold the part's bend lines: the flat pattern draws
// them over the bend zones, and a pick there finds the line's edge.
ENTITY_LIST bend_line_bodies(const smpart& part)
{
    // Each wire body is reached through its bend line's edge, so a suppressed flat object, a bend
    // line without an edge and an edge without an owning body add nothing.
    ENTITY_LIST bodies;
    for (ENTITY* e : part.get_FlatObjects())
        if (auto* flat = dynamic_cast<flat_object*>(e); flat != nullptr && !flat->get_Suppressed())
            for (ENTITY* line : flat->get_BendLines())
                if (auto* bend = dynamic_cast<bend_line*>(line); bend != nullptr && bend->get_BendLineEdge() != nullptr)
                    if (BODY* wire = owning_body(bend->get_BendLineEdge()))
                        bodies.add(wire);
    return bodies;
}

// The document's extra objects: owners file their objects here themselves
// (set_Visible), so every window picks anew when the list changes.
class ExtraObjects : public vm_display_list {
public:
    // Only stores the reference: DocumentDisplay creates these lists in its initialiser list,
    // before its views_ member exists, so nothing may be called on the display here.
    explicit ExtraObjects(DocumentDisplay& display) : display_(display) {}
    bool AddDisplayObject(IVMDisplayObject* object) override
    {
        // The windows pick again only after a real change; a refused add, such as of an object
        // already held, costs no redraw.
        const bool added = vm_display_list::AddDisplayObject(object);
        if (added)
            display_.update_views();
        return added;
    }
    bool RemoveDisplayObject(IVMDisplayObject* object) override
    {
        const bool removed = vm_display_list::RemoveDisplayObject(object);
        if (removed)
            display_.update_views();
        return removed;
    }

private:
    // A back reference, not ownership: the display holds the list, so nobody may add to or remove
    // from the list after the display is gone.
    DocumentDisplay& display_;
};

// The registry behind of_root and all, in opening order. It holds plain pointers, which the
// constructor enters and the destructor takes out.
std::vector<DocumentDisplay*>& open_displays()
{
    static std::vector<DocumentDisplay*> displays;
    return displays;
}

// Replaces the view-kind name among the object's display types.
void set_view_kind_type(IVMDisplayObject* object, int kind)
{
    // The types are copied before they are cleared, then all but the view-kind names are put back.
    // An object typed {edges, flat pattern} and given view_model ends as {edges, model}, so one
    // kind name is left, however often the kind changes.
    std::vector<int> types = object->get_DisplayTypes();
    object->ClearDisplayTypes();
    for (int type : types)
        if (view_kind_of_name(vm_display_type_name(type).c_str()) == 0)
            object->set_DisplayType(type);
    object->set_DisplayType(vm_register_display_type(view_display_type_name(kind)));
}

// Whether a window may keep an object it already holds. Bend-simulator objects and unknown kinds
// fall to the default and stay in any window, so for them only the part test in
// SetEntityDisplayType can take them out.
bool window_keeps(int window_kind, int object_kind)
{
    switch (object_kind) {
    case view_flat_pattern:
        return window_kind == view_flat_pattern;
    case view_model:
        return window_kind != view_flat_pattern && window_kind != view_bend_simulator;
    default:
        return true;
    }
}

// The percentage is turned round for the material: 30 is passed on as 0.7 and 100 as 0. At 0, or
// outside 1 to 100, the material keeps the transparency it was made with.
InterfacePtr<vm_material_props> material_of(std::uint32_t colour, int transparency_percent)
{
    auto material = vm_make<vm_material_props>();
    material->set_BaseColor(rgb_from_colorref(colour));
    material->set_NumSides(2);
    if (transparency_percent > 0 && transparency_percent <= 100)
        material->set_Transparency(1.0 - transparency_percent * 0.01);
    return material;
}

}  // namespace

DocumentDisplay::DocumentDisplay(CPlakenorDoc& document)
    : document_(document), model_objects_(vm_make<vm_display_list>()),
      extra_objects_(InterfacePtr<vm_display_list>(vm_make<ExtraObjects>(*this).get())),
      system_objects_(InterfacePtr<vm_display_list>(vm_make<ExtraObjects>(*this).get())),
      tools_(new vm_qvl_tool_manager), highlighter_(std::make_unique<ViewHighlighter>())
{
    tools_->set_Document(&document);
    // The pick only borrows the highlighter, which highlighter_ owns, so the destructor has to
    // detach it again.
    tools_->single_pick().set_Highlighter(highlighter_.get());
    tools_->add_tool(tool_camera, std::make_unique<vm_qvl_camera_tool>());
    tools_->add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
    tools_->add_tool(tool_flange, std::make_unique<vm_qvl_flange_tool>());
    tools_->add_tool(tool_punch, std::make_unique<vm_qvl_punch_tool>());
    tools_->add_tool(tool_lip_cutout, std::make_unique<vm_qvl_lip_cutout_tool>());
    // Fillet and chamfer are one tool class registered under two ids; the Kind argument tells them
    // apart.
    tools_->add_tool(tool_fillet, std::make_unique<vm_qvl_corner_tool>(vm_qvl_corner_tool::Kind::fillet));
    tools_->add_tool(tool_chamfer, std::make_unique<vm_qvl_corner_tool>(vm_qvl_corner_tool::Kind::chamfer));
    tools_->add_tool(tool_join_corner, std::make_unique<vm_qvl_join_corner_tool>());
    tools_->add_tool(tool_duplicate, std::make_unique<vm_qvl_duplicate_tool>());
    tools_->add_tool(tool_punch_pattern, std::make_unique<vm_qvl_punch_pattern_tool>());
    tools_->add_tool(tool_construction_line, std::make_unique<vm_qvl_construction_line_tool>());
    tools_->add_tool(tool_dimension_system, std::make_unique<vm_qvl_dimension_system_tool>());
    tools_->add_tool(tool_measure, std::make_unique<vm_qvl_measure_tool>());
    tools_->add_tool(tool_plane_overlay, std::make_unique<vm_qvl_plane_overlay_tool>());
    tools_->add_tool(tool_reference_dimension, std::make_unique<vm_qvl_reference_dimension_tool>());
    tools_->add_tool(tool_erase, std::make_unique<vm_qvl_erase_tool>());
    tools_->add_tool(tool_properties, std::make_unique<vm_qvl_properties_tool>());
    tools_->add_tool(tool_transform, std::make_unique<vm_qvl_transform_tool>());
    tools_->add_tool(tool_rotate, std::make_unique<vm_qvl_rotate_tool>());
    tools_->add_tool(tool_body_pick, std::make_unique<vm_qvl_body_pick_tool>());
    tools_->add_tool(tool_split_face, std::make_unique<vm_qvl_split_face_tool>());
    tools_->add_tool(tool_coordinate_system, std::make_unique<vm_qvl_coordinate_system_tool>());
    add_trim_tool(*this, *tools_);
    // Done last, so that of_root and all find a display only once its tools are registered.
    open_displays().push_back(this);
}

DocumentDisplay::~DocumentDisplay()
{
    // Leaves the registry first, so a lookup during the teardown below cannot return a display
    // that is half gone.
    auto& displays = open_displays();
    displays.erase(std::remove(displays.begin(), displays.end(), this), displays.end());
    model_objects_->RemoveAllDisplayObjects();
    extra_objects_->RemoveAllDisplayObjects();
    system_objects_->RemoveAllDisplayObjects();
    // The pick is reset and detached before the tools are deleted. highlighter_ is a member and
    // outlives this body, so the pick has no pointer to a destroyed highlighter at any point.
    tools_->single_pick().Reset();
    tools_->single_pick().set_Highlighter(nullptr);
    delete tools_;
}

DocumentDisplay* DocumentDisplay::of_root(const smpart_manager* root)
{
    // A document may have no root yet; without this test a null root would match the first such
    // document.
    if (root == nullptr)
        return nullptr;
    for (DocumentDisplay* display : open_displays())
        if (display->document_.root() == root)
            return display;
    return nullptr;
}

// This is the live registry, so a loop over it must not open or close a document on the way.
const std::vector<DocumentDisplay*>& DocumentDisplay::all() { return open_displays(); }

IVMDisplayObjectHost& DocumentDisplay::model_objects() { return *model_objects_; }
IVMDisplayObjectHost& DocumentDisplay::extra_objects() { return *extra_objects_; }
IVMDisplayObjectHost& DocumentDisplay::system_objects() { return *system_objects_; }
vm_qvl_tool_manager& DocumentDisplay::tool_manager() { return *tools_; }

// Null gives false, as does an object already held. No update_views is needed here, because the
// list notifies the windows itself; the same goes for the three methods below.
bool DocumentDisplay::AddDisplayObject(IVMDisplayObject* object)
{
    return object != nullptr && extra_objects_->AddDisplayObject(object);
}

bool DocumentDisplay::RemoveDisplayObject(IVMDisplayObject* object)
{
    return object != nullptr && extra_objects_->RemoveDisplayObject(object);
}

bool DocumentDisplay::AddSystemObject(IVMDisplayObject* object)
{
    return object != nullptr && system_objects_->AddDisplayObject(object);
}

bool DocumentDisplay::RemoveSystemObject(IVMDisplayObject* object)
{
    return object != nullptr && system_objects_->RemoveDisplayObject(object);
}

void DocumentDisplay::add_view(CPlakenorView* view)
{
    // Adding a view twice would make update_views refresh it twice. The new view is not asked to
    // pick here.
    if (std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
}

void DocumentDisplay::remove_view(CPlakenorView* view)
{
    // The views are borrowed pointers that update_views calls through, so a window has to be
    // removed before it is destroyed. An unknown view changes nothing.
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void DocumentDisplay::SetEntityDisplayType(ENTITY* entity, smpart* part, int kind)
{
    if (entity == nullptr)
        return;
    // Without a display object there is nothing to type or remove, so show_body has to run first,
    // as it does in rebuild_part.
    InterfacePtr<IVMDisplayObject> top = GetTopDOFromEntity(entity);
    if (!top)
        return;
    // Any other kind leaves the object's types as they are, but the windows are still checked
    // below.
    if (kind == view_flat_pattern || kind == view_model || kind == view_bend_simulator)
        set_view_kind_type(top.get(), kind);
    // This only takes objects out. For view_model, a flat-pattern window drops the object even
    // when it shows the part, and a model window drops it only when it does not. Putting objects
    // into windows is left to update_views.
    for (CPlakenorView* view : views_) {
        const bool keeps = window_keeps(view->GetDisplayType(), kind) && (part == nullptr || view->IsPartViewed(part));
        if (!keeps)
            view->vis_view().host().RemoveDisplayObject(top.get());
    }
}

InterfacePtr<IVMDisplayObject> DocumentDisplay::show_body(BODY* body)
{
    // An existing object is refreshed instead of replaced, so windows already holding it keep the
    // same one. The result can be null when none could be made, and callers test for that.
    InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(body);
    if (object)
        vm_refresh_entity(body);
    else
        object = vm_create_entity_display_object(body);
    // Runs for refreshed objects too, since a body can have a display object that is not in this
    // document's list yet. Adding one that is already held changes nothing.
    if (object)
        model_objects_->AddDisplayObject(object.get());
    return object;
}

void DocumentDisplay::rebuild_part(smpart* part)
{
    if (part == nullptr)
        return;
    struct Kind {
        ENTITY_LIST bodies;
        int kind;
        // Not owned: it points at the options' or part's material, or at one of the two colour
        // materials below, which therefore have to live as long as the table.
        IVMMaterialProps* material;
    };
    // The part's materials follow its "UseDefaultMaterials": the options'
    // or its own. Its stored colours only while no visualization factory
    // makes materials (tests that install none).
    const auto pattern_colours = material_of(part->get_PatternColor(), 0);
    const auto model_colours = material_of(part->get_ModelColor(), part->get_Transparency());
    // Falls back to the stored colours both when there is no material and when it has no
    // vm_material. The cast gives the two branches a common pointer type.
    auto chosen = [](const options::MaterialProps* material, const InterfacePtr<vm_material_props>& colours) {
        IVMMaterialProps* made = material != nullptr ? material->vm_material() : nullptr;
        return made != nullptr ? made : static_cast<IVMMaterialProps*>(colours.get());
    };
    // Bend lines are listed apart from the 2D bodies but get the same material and view kind. A
    // new group of bodies here also has to go into has_unshown_bodies, or rebuild_soon will not
    // notice that it is missing.
    const Kind kinds[] = {
        {part->get_Bodies2D(), view_flat_pattern, chosen(part->get_PatternMaterial(), pattern_colours)},
        {part->get_Bodies3D(), view_model, chosen(part->get_ModelMaterial(), model_colours)},
        {bend_line_bodies(*part), view_flat_pattern, chosen(part->get_PatternMaterial(), pattern_colours)},
    };
    for (const Kind& k : kinds)
        for (ENTITY* e : k.bodies) {
            auto* body = dynamic_cast<BODY*>(e);
            InterfacePtr<IVMDisplayObject> object = body != nullptr ? show_body(body) : nullptr;
            if (!object)
                continue;
            // A refreshed object still carries the material of the last rebuild; without clearing
            // it, every rebuild would push one more on top.
            object->RemoveAllMaterialProps();
            object->PushMaterialProps(k.material);
            SetEntityDisplayType(body, part, k.kind);
        }
    // Has to follow the loop, which has just stripped all materials from these bodies, feature
    // tints included.
    tint_feature_bodies_again(part);
    update_views();
}

void DocumentDisplay::rebuild_all()
{
    ENTITY_LIST shown;
    for (BODY* body : document_.imported_bodies())
        if (InterfacePtr<IVMDisplayObject> object = show_body(body)) {
            // Cleared here and dressed below, once the full list of bodies is known.
            object->RemoveAllMaterialProps();
            shown.add(body);
        }
    // The imported bodies wear the model material of the options; a light
    // steel blue while there are no options (tests, start-up).
    display::attach_entity_tags(shown);
    if (!display::apply_model_material(shown, false)) {
        // The colour is a COLORREF with red in the lowest byte: red 0x8C, green 0xA6, blue 0xCC.
        auto imported = material_of(0xCCA68C, 0);
        // The lookup needs no null test, because a body enters the list only after show_body has
        // returned an object for it.
        for (ENTITY* body : shown)
            GetTopDOFromEntity(body)->PushMaterialProps(imported.get());
    }
    if (smpart_manager* root = document_.root())
        for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
            rebuild_part(part);
    // Each rebuild_part has updated the windows already; this call matters when the document has
    // no parts, only imported bodies.
    update_views();
}

void DocumentDisplay::update_views()
{
    for (CPlakenorView* view : views_)
        view->UpdateDisplayedObjects();
}

void DocumentDisplay::update_titles()
{
    // The main window's title names the active window's document too.
    if (CMainFrame* frame = get_main_frame()) {
        frame->UpdateDocumentTitles(document_);
        frame->update_title();
        return;
    }
    // Reached only without a main frame; then just this document's own windows are retitled.
    for (CPlakenorView* view : views_)
        view->update_title();
}

void DocumentDisplay::follow_history()
{
    document_.refresh_mark();
    // Without an application there is no event loop to wait for, and a check already queued will
    // serve this request too.
    if (QCoreApplication::instance() == nullptr || mark_check_pending_)
        return;
    mark_check_pending_ = true;
    // The timer's context is the application, not the display, so it can fire after the display is
    // destroyed. The weak pointer is tested before anything is read through this.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = std::weak_ptr<char>(alive_)] {
        if (alive.expired())
            return;
        // Cleared before the mark is read, so that a history change from here on can queue a new
        // check.
        mark_check_pending_ = false;
        document_.refresh_mark();
    });
}

void DocumentDisplay::rebuild_soon()
{
    // With no event loop the rebuild happens at once, inside the caller.
    if (QCoreApplication::instance() == nullptr) {
        rebuild_all();
        return;
    }
    if (rebuild_pending_)
        return;
    // Later requests return early until the timer has run: three calls during one regeneration
    // give one rebuild.
    rebuild_pending_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = std::weak_ptr<char>(alive_)] {
        if (alive.expired())
            return;
        // Cleared before the work starts, so a request made during the rebuild queues another run
        // instead of being lost.
        rebuild_pending_ = false;
        if (has_unshown_bodies()) {
            rebuild_all();
            return;
        }
        // Rebuilt already by whoever regenerated (or nothing new): the
        // windows keep what tools have put into them meanwhile, unless one
        // lacks an object it should draw (it picked while the regeneration
        // was half way); that one picks anew rather than stay empty.
        for (CPlakenorView* view : views_)
            if (!view->HoldsItsDisplayedObjects())
                view->UpdateDisplayedObjects();
    });
}

bool DocumentDisplay::has_unshown_bodies()
{
    // A body counts as unshown when it has no display object, or has one that this document's list
    // does not hold.
    auto unshown = [this](ENTITY* body) {
        const InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(body);
        return !object || !model_objects_->HasDisplayObject(object.get());
    };
    for (BODY* body : document_.imported_bodies())
        if (unshown(body))
            return true;
    // Looks at the same three groups of bodies as rebuild_part. Entries that are not a BODY are
    // skipped, since rebuild_part makes no object for them and they would otherwise ask for a
    // rebuild every time.
    if (smpart_manager* root = document_.root())
        for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
            for (const ENTITY_LIST& bodies : {part->get_Bodies2D(), part->get_Bodies3D(), bend_line_bodies(*part)})
                for (ENTITY* body : bodies)
                    if (dynamic_cast<BODY*>(body) != nullptr && unshown(body))
                        return true;
    return false;
}

}  // namespace shell
