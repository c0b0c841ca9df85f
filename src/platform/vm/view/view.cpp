/*
 * Holds a scene's camera, its display objects, filters and input handlers, and joins them for
 * drawing, picking and mouse input. Changes of the camera or the objects arrive at Invalidate,
 * which marks the view dirty and calls the window's hook; the window then draws through Render.
 * Drawing and picking both refit the clip range to the scene first and both work on the objects
 * that the filter lets through. While a frame is being drawn, requests for another are only
 * counted, so drawing cannot set off itself.
 */
#include "platform/vm/view/view.h"

#include <algorithm>
#include <cmath>

#include "platform/vm/display/display_types.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/input/input_handler.h"
#include "platform/vm/view/view_filter.h"

namespace {
// A plain pointer that keeps no reference; the view's destructor clears it, so it does not outlive
// the view it names.
IVMView* active_view = nullptr;

bool listed(const std::vector<ENTITY*>& list, ENTITY* a, ENTITY* b)
{
    // Null entries are skipped, so a hit without an entity does not match an empty place in the
    // list.
    return std::find_if(list.begin(), list.end(), [&](ENTITY* e) { return e && (e == a || e == b); }) != list.end();
}

bool is_transparent(IVMDisplayObject* object)
{
    // The transparency value is an opacity, so below 1 means see-through. An object without a
    // material counts as opaque.
    const auto material = object->get_TopMaterialProps();
    return material && material->get_Transparency() < 1.0;
}
}  // namespace

void vm_set_active_view(IVMView* view) { active_view = view; }
IVMView* vm_get_active_view() { return active_view; }

vm_view::vm_view()
    : camera_(vm_make<vm_camera>()), host_(vm_make<vm_display_list>()), packs_(vm_make<vm_filter_pack_manager>())
{
    // The filter comes after the other parts because it is built from the pack manager and the
    // settings. The sink and the hook below hold this view by plain pointer, which is why the
    // destructor must undo both.
    filter_ = InterfacePtr<vm_view_filter>(new vm_view_filter(packs_.get(), &settings_));
    host_->set_sink(this);
    camera_->set_change_hook([this] { Invalidate(); });
}

vm_view::~vm_view()
{
    if (active_view == this)
        active_view = nullptr;
    // Whoever still holds the camera or the host no longer reaches this view,
    // nor its window: the objects it showed forget it as a sink (they may
    // outlive it) without asking a window that is going for a paint.
    camera_->set_change_hook({});
    invalidate_hook_ = nullptr;
    redraw_hook_ = nullptr;
    host_->RemoveAllDisplayObjects();
    host_->set_sink(nullptr);
}

HRESULT vm_view::QueryInterface(const vm_guid& iid, void** out)
{
    // The view hands out its parts under their interface ids.
    if (out && iid == IVMCamera::iid)
        return camera_->QueryInterface(iid, out);
    // Each part answers through its own QueryInterface; a null out skips these branches and is
    // left to the base class.
    if (out && iid == IVMDisplayObjectHost::iid)
        return host_->QueryInterface(iid, out);
    if (out && iid == IVMFilterPackManager::iid)
        return packs_->QueryInterface(iid, out);
    if (out && iid == IVMDisplayObjectFilter::iid)
        return filter_->QueryInterface(iid, out);
    return vm_com_object<IVMView>::QueryInterface(iid, out);
}

InterfacePtr<IVMCamera> vm_view::get_Camera() { return InterfacePtr<IVMCamera>(camera_.get()); }
InterfacePtr<IVMDisplayObjectHost> vm_view::get_DisplayObjectHost()
{
    return InterfacePtr<IVMDisplayObjectHost>(host_.get());
}
InterfacePtr<IVMFilterPackManager> vm_view::get_FilterPackManager()
{
    return InterfacePtr<IVMFilterPackManager>(packs_.get());
}
InterfacePtr<IVMDisplayObjectFilter> vm_view::get_DisplayObjectFilter()
{
    return InterfacePtr<IVMDisplayObjectFilter>(filter_.get());
}

void vm_view::set_Size(int width, int height)
{
    // At least one pixel each way, so that the projection never works with an empty window. An
    // unchanged size returns early and causes no paint.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    Invalidate();
}

void vm_view::Redraw()
{
    // A request during a frame only raises the counter; calling the hook here could start a second
    // frame inside the first.
    if (drawing_) {
        ++asks_while_drawing_;
        return;
    }
    ++redraws_;
    dirty_ = true;
    if (redraw_hook_)
        redraw_hook_();
}

void vm_view::Invalidate()
{
    if (drawing_) {
        ++asks_while_drawing_;
        return;
    }
    dirty_ = true;
    if (invalidate_hook_)
        invalidate_hook_();
}

void vm_view::OnRedisplay(IVMDisplayObject*) { Invalidate(); }

std::vector<InterfacePtr<IVMDisplayObject>> vm_view::displayed_objects()
{
    std::vector<InterfacePtr<IVMDisplayObject>> shown;
    for (auto& o : host_->objects())
        if (o->IsDisplayed(filter_.get()))
            shown.push_back(o);
    return shown;
}

vm_box vm_view::get_SceneBox()
{
    vm_box box;
    // Rubberband objects are left out, so temporary graphics change neither the clip range nor a
    // fit to the whole scene.
    for (auto& o : displayed_objects())
        if (!o->get_RubberbandMode())
            box.extend(o->get_Box());
    return box;
}

void vm_view::update_clip_range()
{
    const vm_box box = get_SceneBox();
    vm_camera& cam = *camera_;
    const double distance = cam.get_Distance();
    if (box.empty()) {
        // Without a scene the range follows the camera distance: at 50 it is 0.05 to 501 in
        // perspective and -50 to 501 in parallel projection.
        cam.set_clip_range(cam.perspective() ? distance * 1e-3 : -distance, distance * 10 + 1);
        return;
    }
    const vm_vec3 dir = cam.view_direction();
    const double centre = dot(box.center() - cam.state().position, dir);
    const double radius = box.diagonal() * 0.5;
    // With centre 100 and radius 10 the margin is 0.5 and the range 89.5 to 110.5. The floor of
    // 1e-6 keeps near and far apart when the scene is a single point.
    const double margin = std::max(radius * 0.05, 1e-6);
    double near_d = centre - radius - margin, far_d = centre + radius + margin;
    // Perspective needs a near distance above zero. With the eye at the scene's centre and radius
    // 10, near would be -10.5; it is raised to 10.5 * 1e-4 = 0.00105.
    if (cam.perspective())
        near_d = std::max(near_d, far_d * 1e-4);
    cam.set_clip_range(near_d, far_d);
}

void vm_view::FitToAll() { FitToBox(get_SceneBox()); }

void vm_view::FitToBox(const vm_box& box)
{
    camera_->FitToBox(box);  // a camera that moves asks for the paint
}

void vm_view::AnimateCamera(const vm_camera_state& to, int steps)
{
    // Zero or negative steps still make one, which goes straight to the target. The loop runs from
    // 1 to n, so the last step has f = 1.
    const int n = std::max(steps, 1);
    const vm_camera_state from = camera_->state();
    for (int i = 1; i <= n; ++i) {
        const double f = static_cast<double>(i) / n;
        vm_camera_state s;
        s.position = from.position + (to.position - from.position) * f;
        s.target = from.target + (to.target - from.target) * f;
        const vm_vec3 up = from.up + (to.up - from.up) * f;
        // Opposite up vectors cancel halfway: (0,0,1) to (0,0,-1) at f = 0.5 gives zero length,
        // which is no direction, so the target's up is used.
        s.up = length(up) > 1e-12 ? up : to.up;
        s.field_width = from.field_width + (to.field_width - from.field_width) * f;
        s.field_height = from.field_height + (to.field_height - from.field_height) * f;
        camera_->set_state(s);
        Redraw();
    }
}

vm_ray vm_view::GetPickRay(double x, double y)
{
    // Objects may have changed since the last frame, so the range is refitted before the ray is
    // made.
    update_clip_range();
    return camera_->pick_ray(x, y, width_, height_);
}

vm_view_point vm_view::project_to_view(const vm_vec3& point)
{
    // The window position and the eye depth do not depend on the clip range,
    // so no walk over the scene is needed here: handles project thousands of
    // points per mouse move.
    return camera_->project_to_view(point, width_, height_);
}

namespace {
// Marks the view as drawing for the length of one Render, also when a
// display object throws.
class drawing_scope {
public:
    explicit drawing_scope(bool& drawing) : drawing_(drawing) { drawing_ = true; }
    ~drawing_scope() { drawing_ = false; }
    drawing_scope(const drawing_scope&) = delete;
    drawing_scope& operator=(const drawing_scope&) = delete;

private:
    bool& drawing_;
};
}  // namespace

void vm_view::Render(vm_render_backend& backend)
{
    ++frames_drawn_;
    draw_uncounted(backend);
}

void vm_view::draw_uncounted(vm_render_backend& backend)
{
    const drawing_scope scope(drawing_);
    update_clip_range();
    // Without a current pack the frame is shaded.
    auto pack = packs_->get_CurrentPack();
    const vm_render_mode mode = pack ? pack->render_mode() : vm_render_mode::shaded;
    const bool blend = settings_.transparency || mode == vm_render_mode::transparency;
    IVMDisplayObjectHost* host = host_.get();

    auto draw_one = [&](IVMDisplayObject* o) {
        backend.set_CurrentObject(o);
        backend.PushTransform(o->get_Transform());
        // Both are fetched once and kept, so each push meets its pop even if Draw changes the
        // object's properties. The pops run in reverse order of the pushes.
        const auto material = o->get_TopMaterialProps();
        const auto props = o->get_TopDrawingProps();
        if (material)
            backend.PushMaterialProps(material.get());
        if (props)
            backend.PushDrawingProps(props.get());
        o->Draw(&backend, &backend, &backend, filter_.get(), host);
        if (props)
            backend.PopDrawingProps();
        if (material)
            backend.PopMaterialProps();
        backend.PopTransform();
        backend.set_CurrentObject(nullptr);
    };

    backend.begin_frame(settings_, mode);
    backend.begin_pass(vm_render_pass::background);
    for (auto& o : filter_->get_DisplayObjects())
        draw_one(o.get());

    std::vector<IVMDisplayObject*> transparent, overlay;
    // This list must live until the frame ends: the two vectors above hold plain pointers to its
    // objects.
    const auto shown = displayed_objects();
    backend.begin_pass(vm_render_pass::opaque);
    for (auto& o : shown) {
        // The rubberband test comes first, so a see-through rubberband object also goes to the
        // overlay. With blending off, see-through objects are drawn among the opaque ones.
        if (o->get_RubberbandMode())
            overlay.push_back(o.get());
        else if (blend && is_transparent(o.get()))
            transparent.push_back(o.get());
        else
            draw_one(o.get());
    }
    // These wait until all opaque objects are drawn, so that they blend over what lies behind
    // them; among themselves they keep the host's order.
    backend.begin_pass(vm_render_pass::transparent);
    for (auto* o : transparent)
        draw_one(o);
    backend.begin_pass(vm_render_pass::overlay);
    for (auto* o : overlay)
        draw_one(o);
    backend.end_frame();
    dirty_ = false;
}

vm_hit_list vm_view::Pick(double x, double y, double aperture, const vm_pick_filter& filter)
{
    update_clip_range();
    vm_pick_query query = vm_pick_query::make(*camera_, width_, height_, x, y, aperture);
    query.pick_faces = filter.faces;
    query.pick_edges = filter.edges;
    query.filter = filter_.get();

    vm_hit_list hits;
    for (auto& o : displayed_objects()) {
        if (o->get_RubberbandMode())
            continue;
        // When plain objects are not wanted, one without an entity is skipped before its pick test
        // is run.
        if (!filter.objects && !GetEntityFromDO(o.get()))
            continue;
        o->Pick(query, hits);
    }
    // Returning true drops the hit. Exclusion is tested before inclusion, so an entity in both
    // lists is dropped; an empty inclusion list admits everything.
    hits.remove_if([&](const vm_hit& h) {
        if (h.kind == vm_hit_kind::object && !filter.objects)
            return true;
        if (listed(filter.exclusion, h.entity, h.top_entity))
            return true;
        if (!filter.inclusion.empty() && !listed(filter.inclusion, h.entity, h.top_entity))
            return true;
        // A mask of 0 switches the type test off, and object hits skip it. A code of 0 falls back
        // to the default for faces or edges. With mask 6, code 2 stays and code 1 goes.
        if (filter.code_mask != 0 && h.kind != vm_hit_kind::object) {
            int code = filter.type_code ? filter.type_code(h.entity) : 0;
            if (code == 0)
                code = h.kind == vm_hit_kind::face ? vm_default_face_code : vm_default_edge_code;
            if ((static_cast<std::uint32_t>(code) & filter.code_mask) == 0)
                return true;
        }
        return false;
    });
    hits.sort_by_depth();
    return hits;
}

void vm_view::RegisterInputHandler(IVMInputEventHandler* handler)
{
    if (!handler)
        return;
    // Registering a handler again moves it to the end instead of listing it twice; the end is
    // asked first.
    std::erase_if(handlers_, [handler](const auto& h) { return h.get() == handler; });
    handlers_.emplace_back(handler);
}

InterfacePtr<IVMInputEventHandler> vm_view::FindInputHandler(long id)
{
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
        if ((*it)->get_Tag() == id)
            return *it;
    return {};
}

bool vm_view::RemoveInputHandler(long id)
{
    // Removes every handler with this tag, while the search above finds only the latest one.
    return std::erase_if(handlers_, [id](const auto& h) { return h->get_Tag() == id; }) > 0;
}

bool vm_view::DispatchMouseEvent(int kind, IVMInputPosition* position)
{
    if (!position)
        return false;
    // A handler may register or remove handlers while it runs; walk a copy.
    const auto handlers = handlers_;
    // The latest handler is asked first, and the first to return true ends the walk. Because of
    // the copy, a handler removed during this event can still receive it.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if ((*it)->ProcessMouseEvent(kind, position))
            return true;
    return false;
}

int vm_view::get_CurrentCursor()
{
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
        if ((*it)->get_Cursor() != 0)
            return (*it)->get_Cursor();
    return default_cursor_;
}
