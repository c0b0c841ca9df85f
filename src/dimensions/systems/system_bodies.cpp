/*
 * Builds, colours, places, highlights and deletes the arrows and balls that stand for a system,
 * and shows or hides its widgets. A body is made at unit size around the model origin, tagged with
 * its code and its system, and registered with the display; placing it later changes only its
 * transform. The display is told of each addition, move and removal, so bodies should go through
 * these functions rather than straight to the kernel.
 */
#include "dimensions/systems/system_bodies.h"

#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/systems/system_display_seam.h"
#include "model/objects/mapping_attribs.h"
#include "options/options_holder.h"
#include "platform/kernel/attribs/colour_attribs.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

namespace dimensions {

namespace {

// Builds a cylinder and a cone along d and unites them; the union ends up in the shaft body, which
// is the one returned.
BODY* make_axis_arrow(const SPAunit_vector& d)
{
    const SPAposition origin(0.0, 0.0, 0.0);
    // With a head radius of 0.125 the shaft radius is 0.05.
    const double shaft_radius = 0.4 * system_head_radius;
    // The shaft reaches into the head, so that the union is one solid.
    BODY* shaft = nullptr;
    BODY* head = nullptr;
    // The shaft ends at 0.825 and the head starts at 0.75, an overlap of 0.075.
    if (!api_solid_cylinder_cone(origin, origin + (1.1 * 0.75 * system_arrow_length) * d, shaft_radius,
                                 shaft_radius, shaft_radius, nullptr, shaft)
             .ok())
        return nullptr;
    if (!api_solid_cylinder_cone(origin + 0.75 * system_arrow_length * d, origin + system_arrow_length * d,
                                 system_head_radius, system_head_radius, 0.0, nullptr, head)
             .ok() ||
        !api_unite(head, shaft).ok()) {
        // The head is null when its own construction failed, whereas the shaft exists in either
        // case.
        if (head != nullptr) (void)api_delent(head);
        (void)api_delent(shaft);
        return nullptr;
    }
    (void)api_change_body_trans(shaft, nullptr);
    return shaft;
}

BODY* make_ball()
{
    BODY* ball = nullptr;
    return api_solid_sphere(SPAposition(0.0, 0.0, 0.0), system_head_radius, ball).ok() ? ball : nullptr;
}

// The colour option of a body; none without options.
const options::RgbColor* colour_of(int code)
{
    // The designer options are read only once a sheet exists; without one the body keeps the
    // colour it was made with.
    if (COptionsHolder::GetSheet() == nullptr) return nullptr;
    const COptionsDesigner& o = COptionsHolder::GetDesigner();
    switch (code) {
    case x_arrow_code: return &o.m_rgbDimSys3DXaxis;
    case y_arrow_code: return &o.m_rgbDimSys3DYaxis;
    case z_arrow_code: return &o.m_rgbDimSys3DZaxis;
    case measure_ball_code: return &o.m_rgbDimSys3DMeasurePoint;
    // The origin ball has no case of its own and takes its colour here.
    default: return &o.m_rgbDimSys3DOrigin;
    }
}

}  // namespace

BODY* make_system_body(ENTITY* system, int code)
{
    BODY* body = nullptr;
    switch (code) {
    case x_arrow_code: body = make_axis_arrow(SPAunit_vector(1.0, 0.0, 0.0)); break;
    case y_arrow_code: body = make_axis_arrow(SPAunit_vector(0.0, 1.0, 0.0)); break;
    case z_arrow_code: body = make_axis_arrow(SPAunit_vector(0.0, 0.0, 1.0)); break;
    case origin_ball_code:
    case measure_ball_code: body = make_ball(); break;
    default: return nullptr;
    }
    // Nothing has been attached or registered yet, so a failed build can return straight away.
    if (body == nullptr) return nullptr;
    if (const options::RgbColor* c = colour_of(code); c != nullptr)
        (void)api_rh_set_entity_rgb(body, c->red, c->green, c->blue);
    (void)new entity_type(body, code);
    (void)new entitymap(body, system);
    (void)system_display_objects().add_system_body(system, body);
    return body;
}

void place_system_body(BODY* body, const SPAtransf& placement)
{
    if (body == nullptr) return;
    // The geometry stays at unit size around the model origin: dropping the
    // transform, not baking it into the geometry, takes the last placement
    // back, so that placing again never piles one placement on another.
    (void)api_change_body_trans(body, nullptr);
    (void)api_apply_transf(body, placement);
    (void)system_display_objects().system_body_moved(body);
}

void highlight_system_bodies(std::initializer_list<BODY*> bodies, bool on)
{
    for (BODY* body : bodies)
        if (body != nullptr) (void)system_display_objects().highlight_system_body(body, on);
}

void delete_system_body(BODY*& body)
{
    // A null pointer is accepted, and the pointer is cleared below, so a second call does nothing.
    if (body == nullptr) return;
    (void)system_display_objects().remove_system_body(body);
    (void)api_delent(body);
    body = nullptr;
}

// The scale has to come first: with size 5 and an unrotated frame at (10, 0, 0), the x arrow's tip
// goes from (1, 0, 0) to (5, 0, 0) and then to (15, 0, 0). The other order would scale the frame's
// offset as well.
SPAtransf system_body_placement(double size, const SPAtransf& frame) { return scale_transf(size) * frame; }

void show_system_widgets(ENTITY* system, std::initializer_list<system_widget> widgets, const SPAvector& normal)
{
    // Each entry holds its position by reference, so the positions must outlive this call.
    for (const system_widget& w : widgets) {
        if (w.shown)
            (void)system_display_objects().place_widget(system, w.id, w.at, normal);
        else
            (void)system_display_objects().hide_widget(system, w.id);
    }
}

}  // namespace dimensions

namespace dimensions {

int system_widget_id(IVMDisplayObject* widget)
{
    if (widget == nullptr) return 0;
    // An id of 0 means the system display does not know the widget, and the reference dimensions'
    // drawing is asked next.
    if (const int id = system_display_objects().widget_id(widget); id != 0) return id;
    // A widget the reference dimensions' display made for the system.
    return reference_dimension_drawing().widget_id(widget);
}

}  // namespace dimensions
