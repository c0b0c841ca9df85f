// How the older punch shows itself: the rows its punch display object draws
// (outline and measure-origin marker), its Origin widgets and its dimensions
// in the flat-pattern views (sketch coordinates) and the model views.

#include "punch/punch_feature.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_display_seam.h"

#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_plane.h"

namespace {

constexpr int older_flat_view = FeatureDimensionRows::flat_pattern_view;
constexpr int older_model_view = FeatureDimensionRows::model_view;

SPAvector older_unit(const SPAvector& v)
{
    const double length = v.len();
    return length > 0.0 ? v / length : v;
}

}  // namespace

// One view type's points: the insertion point, the measure origin, the
// plane's axes and the axes turned with the punch, the outline corners.
struct punch_feature::DisplayFrame {
    int view_type = older_flat_view;
    SPAposition insertion;
    SPAposition measure_origin;
    SPAvector x, y, z;
    SPAvector turned_x, turned_y;
    int corner_count = 0;
    std::array<SPAposition, 4> corners{};
};

punch_feature::DisplayFrame punch_feature::display_Frame(int view_type) const
{
    DisplayFrame f;
    f.view_type = view_type;
    SPAvector x, y, z;
    get_Axes(x, y, z);
    std::array<SPAposition, 4> corners{};
    f.corner_count = get_OutlinePoints(corners);
    // The corners turn with the punch: their sides are its own axes.
    SPAvector turned_x = f.corner_count == 4 ? older_unit(corners[1] - corners[0]) : x;
    SPAvector turned_y = f.corner_count == 4 ? older_unit(corners[3] - corners[0]) : y;
    if (view_type == older_flat_view || sketch_plane_ == nullptr) {
        f.insertion = get_Position();
        f.measure_origin = measure_origin_position_;
        f.x = x;
        f.y = y;
        f.z = z;
        f.turned_x = turned_x;
        f.turned_y = turned_y;
        f.corners = corners;
        return f;
    }
    const SPAtransf to_model = sketch_plane_->get_SketchToModelTransform();
    f.insertion = get_PlacedPosition();
    f.measure_origin = get_ModelMeasureOrigin();
    f.x = older_unit(x * to_model);
    f.y = older_unit(y * to_model);
    f.z = older_unit(z * to_model);
    f.turned_x = older_unit(turned_x * to_model);
    f.turned_y = older_unit(turned_y * to_model);
    for (std::size_t k = 0; k < corners.size(); ++k)
        f.corners[k] = corners[k] * to_model;
    // The model's sizes measure the hole the outline flat really cuts: its
    // outline's own corners, taken where the flat stands in the model.
    BODY* body = outline_ != nullptr && dimension_display_ ? outline_->get_Body1D() : nullptr;
    ENTITY_LIST vertices;
    if (kind_ != Kind::circular && body != nullptr && api_get_vertices(body, vertices).ok() && vertices.count() == 4)
        for (int k = 0; k < 4; ++k)
            f.corners[static_cast<std::size_t>(k)] =
                get_vertex_model_position(static_cast<VERTEX*>(vertices[k])) * outline_->get_ReferenceToModelTransf();
    return f;
}

// Distance 1 and 2 run from the measure origin along the plane's axes, as
// the newer punches place them. A size dimension keeps off the rectangle's
// side where the insertion point lies (the Distance dimensions end there):
// Size X lies along the bottom edge unless the insertion point is on the
// bottom row, Size Y along the right edge unless it is on the right column.
void punch_feature::place_Dimensions(const DisplayFrame& f, double offset)
{
    const SPAposition m = f.measure_origin;
    dimension_rows_.place(f.view_type, distance1_id, m, m + distance1_ * f.x, -f.y, f.z, offset);
    dimension_rows_.place(f.view_type, distance2_id, m, m + distance2_ * f.y, -f.x, f.z, offset);
    if (kind_ == Kind::circular) {
        dimension_rows_.add(diameter_id);
        const SPAvector half = (diameter_ * 0.5) * f.x;
        const SPAposition centre = f.corner_count > 0 ? f.corners[0] : f.insertion;
        dimension_rows_.place(f.view_type, diameter_id, centre - half, centre + half, -f.y, f.z,
                              offset + diameter_ * 0.5);
        return;
    }
    if (f.corner_count != 4)
        return;
    const int row = insertion_ / 3 - 1;
    const int column = insertion_ % 3 - 1;
    for (int id : {size_x_id, size_y_id, angle_id})
        dimension_rows_.add(id);
    const auto& c = f.corners;
    if (row > 0)
        dimension_rows_.place(f.view_type, size_x_id, c[3], c[2], f.turned_y, f.z, offset);
    else
        dimension_rows_.place(f.view_type, size_x_id, c[0], c[1], -f.turned_y, f.z, offset);
    if (column > 0)
        dimension_rows_.place(f.view_type, size_y_id, c[0], c[3], -f.turned_x, f.z, offset);
    else
        dimension_rows_.place(f.view_type, size_y_id, c[1], c[2], f.turned_x, f.z, offset);
    // The model shows both sizes once more on the sheet's other face, where
    // a view from below sees the hole's edges.
    if (f.view_type == older_model_view) {
        const SPAvector through = through_Sheet(f.z);
        for (int id : {size_x_id, size_y_id})
            dimension_rows_.add_copy(older_model_view, id, 1);
        const FeatureDimension* x_on_top = dimension_rows_.find(older_model_view, size_x_id);
        const FeatureDimension* y_on_top = dimension_rows_.find(older_model_view, size_y_id);
        dimension_rows_.place(older_model_view, size_x_id, x_on_top->from + through, x_on_top->to + through,
                              x_on_top->offset_direction, f.z, offset, 1);
        dimension_rows_.place(older_model_view, size_y_id, y_on_top->from + through, y_on_top->to + through,
                              y_on_top->offset_direction, f.z, offset, 1);
    }
    const DimensionLeg plane_x{f.insertion, f.insertion + size_x_ * f.x};
    const DimensionLeg punch_x{f.insertion, f.insertion + size_x_ * f.turned_x};
    dimension_rows_.place_angle(f.view_type, angle_id, plane_x, punch_x, f.insertion, -f.y, f.z, offset);
}

SPAvector punch_feature::through_Sheet(const SPAvector& z) const
{
    const smpart* part = get_SMPart();
    const double thickness = part != nullptr ? part->get_Thickness() : 0.0;
    // On its front side the plane lies on the sheet's upper face, the sheet
    // under it; a punch without a plane stands on a new plane's side.
    const bool against = sketch_plane_ == nullptr || sketch_plane_->get_FrontSide();
    return (against ? -thickness : thickness) * z;
}

const punch_feature::Handles& punch_feature::get_Handles(int view_type) const
{
    return handles_[view_type == older_flat_view ? 0 : 1];
}

void punch_feature::place_Handles(const DisplayFrame& f)
{
    Handles& handles = handles_[f.view_type == older_flat_view ? 0 : 1];
    handles = Handles{};
    const auto put = [&](int slot, int parameter, const SPAposition& at, const SPAvector& x, const SPAvector& y) {
        Handle& h = handles[static_cast<std::size_t>(slot)];
        h.parameter = parameter;
        h.placed = true;
        h.position = at;
        h.x = x;
        h.y = y;
    };
    const SPAposition m = f.measure_origin;
    put(0, distance1_id, m + distance1_ * f.x, f.x, f.y);
    put(1, distance2_id, m + distance2_ * f.y, f.x, f.y);
    if (kind_ == Kind::circular) {
        const SPAposition centre = f.corner_count > 0 ? f.corners[0] : f.insertion;
        put(2, diameter_id, centre + (diameter_ * 0.5) * f.x, f.x, f.y);
        return;
    }
    if (f.corner_count != 4)
        return;
    const auto& c = f.corners;
    const auto middle = [](const SPAposition& a, const SPAposition& b) { return interpolate(0.5, a, b); };
    put(2, size_x_id, middle(c[1], c[2]), f.turned_x, f.turned_y);
    put(3, size_x_id, middle(c[0], c[3]), f.turned_x, f.turned_y);
    put(4, size_y_id, middle(c[2], c[3]), f.turned_x, f.turned_y);
    put(5, size_y_id, middle(c[0], c[1]), f.turned_x, f.turned_y);
}

void punch_feature::get_MeasureOriginMarker(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                            const SPAvector& z, older_punch::PreviewRow& outer,
                                            older_punch::PreviewRow& inner) const
{
    older_punch::marker_rings({centre, x, y, z}, punch::designer_arrow_size(), outer, inner);
}

void punch_feature::fill_DisplayRows()
{
    const smpart* part = get_SMPart();
    const double thickness = part != nullptr ? part->get_Thickness() : 0.0;
    const DisplayFrame flat = display_Frame(older_flat_view);
    const DisplayFrame model = display_Frame(older_model_view);
    DisplayRows& rows = display_rows_;
    older_punch::PreviewRow unused{};
    rows.count = get_PreviewOutline(flat.insertion, flat.x, flat.y, flat.z, 0.0, rows.flat, unused);
    (void)get_PreviewOutline(model.insertion, model.x, model.y, model.z, thickness, rows.model_on_plane,
                             rows.model_offset);
    get_MeasureOriginMarker(flat.measure_origin, flat.x, flat.y, flat.z, rows.flat_rings[0], rows.flat_rings[1]);
    get_MeasureOriginMarker(model.measure_origin, model.x, model.y, model.z, rows.model_rings[0],
                            rows.model_rings[2]);
    get_MeasureOriginMarker(model.measure_origin, model.x, model.y, -model.z, rows.model_rings[1],
                            rows.model_rings[3]);
    preview_made_ = true;
}

// Only while the display objects are shown: the rows, the widgets and the
// dimensions follow the punch's values as they are now.
void punch_feature::update_display()
{
    if (!get_ShowDisplayObjects() || get_Suppressed() || get_Invalid())
        return;
    (void)refresh_MeasureOrigin();
    dimension_rows_.unplace_all();
    const double offset = feature_dimension_offset();
    for (int view_type : {older_flat_view, older_model_view}) {
        const DisplayFrame f = display_Frame(view_type);
        place_Dimensions(f, offset);
        place_Handles(f);
        punch_display_objects().place_origin_widget(this, view_type, f.insertion, f.z);
    }
    (void)punch_display_objects().place_handles(this);
    fill_DisplayRows();
    publish_Dimensions();
    punch_display_objects().set_shown(this, true);
    if (outline_ != nullptr)
        outline_->update_display();
}

void punch_feature::publish_Dimensions()
{
    dimension_rows_.set_shown(get_ShowDisplayObjects() && dimension_display_ && !get_Invalid() && !get_Suppressed());
    (void)dimension_rows_.publish(this);
}

// A suppressed or invalid punch shows nothing and keeps its switch as it
// was; its objects are made on the first show.
bool punch_feature::set_ShowDisplayObjects(bool on)
{
    if (get_Suppressed() || get_Invalid())
        return get_ShowDisplayObjects();
    punch_display_objects().set_shown(this, on);
    punch_display_objects().set_origin_widgets_shown(this, on);
    (void)punch_display_objects().set_handles_shown(this, on);
    const bool stored = feature::set_ShowDisplayObjects(on);
    publish_Dimensions();
    if (on)
        update_display();
    return stored;
}

void punch_feature::hide_DisplayObjects()
{
    punch_display_objects().set_shown(this, false);
    punch_display_objects().set_origin_widgets_shown(this, false);
    (void)punch_display_objects().set_handles_shown(this, false);
    dimension_rows_.set_shown(false);
    (void)dimension_rows_.publish(this);
}

void punch_feature::hide_Dimension(int view_type, ParameterId parameter)
{
    dimension_rows_.set_hidden(view_type, parameter, true);
    publish_Dimensions();
}

void punch_feature::show_AllDisplayObjects()
{
    dimension_rows_.show_all();
    (void)punch_display_objects().clear_hidden_by_user(this);
    publish_Dimensions();
}
