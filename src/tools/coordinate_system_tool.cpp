#include "tools/coordinate_system_tool.h"

#include <cmath>
#include <numbers>

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_ids.h"
#include "geometry/vector/vector_geometry.h"
#include "model/operations/geometry_helpers.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view_interface.h"
#include "sketch/snap_point.h"
#include "sketch/snap_references.h"
#include "platform/vm/display/display_interfaces.h"
#include "tools/coordinate_system_tool_drawing.h"
#include "tools/single_pick.h"
#include "tools/sketch_tool.h"
#include "tools/tool_manager.h"
#include "tools/view_placed_drawing.h"

namespace ids = services::ids;

namespace {

constexpr double frame_tolerance = 1e-8;
constexpr unsigned filter_edges_for_origin = 1;  // plain edges, edges preferred
constexpr unsigned filter_faces = 4104;          // faces without a type code and bend faces
constexpr unsigned filter_edges = 5;             // plain and flat edges, edges preferred
constexpr int face_aperture = 8;
constexpr int vertex_aperture = 10;
constexpr int prompt_select_origin = 61458;
constexpr int prompt_select_face = 61543;
constexpr int prompt_select_axis = 61544;
constexpr int prompt_select_vertex_1 = 61545;

double spline_tolerance()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().m_dblSplineCurveTol : 0.05;
}

double plane_margin()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetDesigner().m_dblSketchPlaneSize : 1.2;
}

std::string first_line(int id, const char* fallback)
{
    std::string text = services::find_string(id).value_or(fallback);
    return text.substr(0, text.find('\n'));
}

bool same_direction(const SPAunit_vector& a, const SPAunit_vector& b) { return is_equal(a, b, frame_tolerance); }

// Rotation by angle about the line through on with direction axis.
SPAtransf rotation_about_line(const SPAposition& on, const SPAvector& axis, double angle)
{
    const SPAvector to_origin = SPAposition(0, 0, 0) - on;
    return translate_transf(to_origin) * rotate_transf(angle, axis) * translate_transf(-to_origin);
}

// A nearest-of-three rule that prefers the midpoint on ties with the end,
// and the end on ties with the start.
int nearest_of(double to_start, double to_end, double to_mid)
{
    if (to_start < to_end && to_mid > to_start)
        return 0;
    if (to_mid <= to_end)
        return 2;
    return 1;
}

}  // namespace

vm_qvl_coordinate_system_tool::vm_qvl_coordinate_system_tool() : drawing_(vm_make<CoordinateSystemToolDrawing>()) {}

// The view may be gone already: the drawing stays with whatever holds it.
vm_qvl_coordinate_system_tool::~vm_qvl_coordinate_system_tool() = default;

void vm_qvl_coordinate_system_tool::show_drawing(bool on)
{
    drawing_->clear();
    ToolView* window = on && manager_ != nullptr ? manager_->get_View() : nullptr;
    move_drawing_to_view(drawing_.get(), drawn_in_, window != nullptr ? window->visualization_view() : nullptr);
}

void vm_qvl_coordinate_system_tool::refresh_drawing()
{
    CoordinateSystemPicture picture;
    if (origin_pick_mode_ >= 1 && origin_pick_mode_ <= 4) {
        picture.origin_pick = true;
        picture.origin = picked_[0];
    } else {
        picture.show_points = mode_ == mode_three_vertices;
        if (mode_ == mode_three_vertices)
            // Each vertex counts from the moment one is found for it; the
            // first without one ends the row.
            for (std::size_t i = 0; i < 3 && source_[i] != nullptr; ++i)
                picture.points.push_back(done_[i] ? picked_[i] : candidate_[i]);
        if (preview_valid_) {
            picture.outline = outline_;
            picture.frame_origin = frame_origin_;
            picture.frame_axes = frame_axes_;
        }
    }
    drawing_->show(std::move(picture));
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->redraw();
}

void vm_qvl_coordinate_system_tool::reset()
{
    mode_ = mode_planar_parallel;
    gap_ = 0.0;
    angle_ = 90.0;
    system_ = nullptr;
    client_ = nullptr;
    done_ = {};
    picked_ = {};
    candidate_ = {};
    source_ = {};
    minor_reversed_ = normal_reversed_ = gap_flipped_ = angle_flipped_ = false;
    flip_offset_checked_ = flip_angle_checked_ = false;
    x_ = SPAunit_vector(1, 0, 0);
    y_ = SPAunit_vector(0, 1, 0);
    z_ = SPAunit_vector(0, 0, 1);
    frame_origin_ = {};
    frame_axes_ = {x_, y_, z_};
    outline_.clear();
    face_points_.clear();
    face_edges_.clear();
    height_ = 0.0;
    preview_valid_ = false;
    snap_kind_ = SnapKind::none;
}

void vm_qvl_coordinate_system_tool::Activate()
{
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(cursor_id);
    reset();
    if (manager_ != nullptr)
        saved_suspension_ = manager_->SuspendPicking(true);
    if (single_pick_ != nullptr)
        saved_highlight_ = single_pick_->get_HighlightOn();
    completed_ = false;
    show_drawing(true);
}

void vm_qvl_coordinate_system_tool::Deactivate()
{
    if (single_pick_ != nullptr) {
        single_pick_->lists().inclusion.clear();
        single_pick_->set_HighlightOn(saved_highlight_);
    }
    if (manager_ != nullptr)
        manager_->SuspendPicking(saved_suspension_);
    show_drawing(false);
    // A placement the user left unfinished: the coordinate system made for
    // it goes back to whoever made it, so that nothing unowned and
    // unrecorded stays in the model.
    if (!completed_ && system_ != nullptr) {
        if (client_ != nullptr)
            client_->abandon_Placement(system_);
        else if (system_->get_OwnerEntity() == nullptr && !system_->is_lost())
            (void)api_run([&] { system_->lose(); });
    }
    reset();
    origin_pick_mode_ = 0;
}

// ---- hovering ------------------------------------------------------------------------------

bool vm_qvl_coordinate_system_tool::screen_of(const SPAposition& p, double& x, double& y) const
{
    ToolView* window = manager_ == nullptr ? nullptr : manager_->get_View();
    IVMView* view = window == nullptr ? nullptr : window->visualization_view();
    if (view == nullptr)
        return false;
    const vm_view_point seen = view->project_to_view(vm_vec3{p.x(), p.y(), p.z()});
    x = seen.x;
    y = seen.y;
    return true;
}

bool vm_qvl_coordinate_system_tool::edge_point_near(EDGE* edge, ToolPoint cursor, bool centres, EdgePoint& found) const
{
    if (edge == nullptr)
        return false;
    const SPAtransf body = get_owner_body_transf(edge);
    if (centres)
        if (const auto* arc = dynamic_cast<const ELLIPSE*>(edge->geometry())) {
            found = {arc->centre() * body, edge, SnapKind::centre};
            return true;
        }
    if (!is_edge_straight(edge, spline_tolerance(), true))
        return false;
    const SPAposition start = edge->start_pos() * body;
    const SPAposition end = edge->end_pos() * body;
    const SPAposition mid = start + (end - start) / 2.0;
    const SPAposition points[3] = {start, end, mid};
    double distance[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        double x = 0, y = 0;
        if (!screen_of(points[i], x, y))
            return false;
        distance[i] = std::hypot(x - cursor.x, y - cursor.y);
    }
    switch (nearest_of(distance[0], distance[1], distance[2])) {
    case 0:
        found = {start, static_cast<ENTITY*>(edge->start()), SnapKind::start};
        break;
    case 1:
        found = {end, static_cast<ENTITY*>(edge->end()), SnapKind::end};
        break;
    default:
        found = {mid, edge, SnapKind::midpoint};
        break;
    }
    return true;
}

bool vm_qvl_coordinate_system_tool::OnMouseMove(ToolPoint point)
{
    if (single_pick_ == nullptr || (manager_ != nullptr && (manager_->get_ButtonState() & 1) != 0))
        return false;
    if (origin_pick_mode_ >= 1 && origin_pick_mode_ <= 4)
        hover_origin_pick(point);
    else if (mode_ == mode_planar_parallel || mode_ == mode_planar_angular)
        hover_face_axis(point);
    else if (mode_ == mode_three_vertices)
        hover_vertices(point);
    refresh_drawing();
    return false;
}

void vm_qvl_coordinate_system_tool::hover_origin_pick(ToolPoint point)
{
    single_pick_->Pick(point, filter_edges_for_origin, face_aperture);
    EdgePoint found;
    if (edge_point_near(dynamic_cast<EDGE*>(single_pick_->get_PickedEntity()), point, true, found)) {
        picked_[0] = found.position;
        snap_kind_ = found.kind;
    }
}

void vm_qvl_coordinate_system_tool::hover_face_axis(ToolPoint point)
{
    single_pick_->set_HighlightOn(true);
    if (!done_[0]) {
        // The face under the cursor shows highlighted.
        single_pick_->Pick(point, filter_faces, face_aperture);
        return;
    }
    if (done_[1])
        return;
    single_pick_->Pick(point, filter_edges, face_aperture);
    auto* edge = dynamic_cast<EDGE*>(single_pick_->get_PickedEntity());
    EdgePoint near;
    if (edge == nullptr || !edge_point_near(edge, point, false, near))
        return;
    preview_valid_ = false;
    const SPAtransf body = get_owner_body_transf(edge);
    const SPAposition start = edge->start_pos() * body;
    const SPAposition end = edge->end_pos() * body;
    switch (near.kind) {
    case SnapKind::start:
        candidate_[0] = start;
        candidate_[1] = end;
        source_[0] = static_cast<ENTITY*>(edge->start());
        source_[1] = static_cast<ENTITY*>(edge->end());
        break;
    case SnapKind::end:
        candidate_[0] = end;
        candidate_[1] = start;
        source_[0] = static_cast<ENTITY*>(edge->end());
        source_[1] = static_cast<ENTITY*>(edge->start());
        break;
    default:
        candidate_[0] = near.position;
        candidate_[1] = end;
        source_[0] = edge;
        source_[1] = static_cast<ENTITY*>(edge->end());
        break;
    }
    snap_kind_ = near.kind;
    x_ = normalise(candidate_[1] - candidate_[0]);
    const SPAunit_vector normal = normalise((picked_[1] - picked_[0]) * (picked_[2] - picked_[0]));
    if (!third_point_by_height(normal, false))
        third_point_by_height(normal, true);
    if (preview_valid_)
        recompute_preview(mode_ == mode_planar_angular, true);
}

bool vm_qvl_coordinate_system_tool::third_point_by_height(const SPAunit_vector& normal, bool other_side)
{
    height_ = 0.0;
    const SPAunit_vector side = other_side ? SPAunit_vector(-normal) : normal;
    bool found = false;
    for (const EdgePoint& p : face_points_) {
        if (is_equal(p.position - candidate_[0], SPAvector(0, 0, 0)) ||
            is_equal(p.position - candidate_[1], SPAvector(0, 0, 0)))
            continue;
        const SPAunit_vector v = normalise(p.position - candidate_[0]);
        const double a = compute_unit_vector_angle(x_, v);
        if (std::fabs(a) < frame_tolerance || std::fabs(a - std::numbers::pi) < frame_tolerance)
            continue;
        if (!same_direction(normalise(x_ * v), side))
            continue;
        const double d = (p.position - candidate_[0]).len() * std::fabs(std::sin(a));
        if (d > height_) {
            height_ = d;
            candidate_[2] = p.position;
            source_[2] = p.source;
            y_ = other_side ? normalise(candidate_[0] - p.position) : normalise(p.position - candidate_[0]);
            z_ = normalise(x_ * y_);
            y_ = normalise(z_ * x_);
            minor_reversed_ = other_side;
            normal_reversed_ = false;
            preview_valid_ = true;
            found = true;
        }
    }
    return found;
}

void vm_qvl_coordinate_system_tool::hover_vertices(ToolPoint point)
{
    single_pick_->set_HighlightOn(false);
    single_pick_->Pick(point, filter_edges, vertex_aperture);
    snap_kind_ = SnapKind::none;
    EdgePoint q;
    if (!edge_point_near(dynamic_cast<EDGE*>(single_pick_->get_PickedEntity()), point, true, q))
        return;
    snap_kind_ = q.kind;
    preview_valid_ = false;
    for (std::size_t i = 0; i < 3; ++i)
        if (!done_[i])
            source_[i] = nullptr;
    if (!done_[0]) {
        candidate_[0] = q.position;
        source_[0] = q.source;
    } else if (!done_[1]) {
        if (!is_equal(q.position - candidate_[0], SPAvector(0, 0, 0))) {
            candidate_[1] = q.position;
            source_[1] = q.source;
            x_ = normalise(q.position - candidate_[0]);
        }
    } else if (!done_[2]) {
        const bool apart = !is_equal(q.position - candidate_[0], SPAvector(0, 0, 0)) &&
                           !is_equal(q.position - candidate_[1], SPAvector(0, 0, 0));
        const SPAunit_vector to_q = normalise(q.position - candidate_[0]);
        const SPAunit_vector along = normalise(candidate_[1] - candidate_[0]);
        // A third vertex on the line through the first two spans no plane.
        if (apart && !same_direction(to_q, along) && !same_direction(to_q, SPAunit_vector(-along))) {
            candidate_[2] = q.position;
            source_[2] = q.source;
            y_ = to_q;
            z_ = normalise(x_ * y_);
            y_ = normalise(z_ * x_);
            minor_reversed_ = normal_reversed_ = false;
            if (gap_flipped_) {
                y_ = SPAunit_vector(-y_);
                z_ = SPAunit_vector(-z_);
                minor_reversed_ = !minor_reversed_;
                normal_reversed_ = !normal_reversed_;
            }
            preview_valid_ = true;
        }
    }
    if (preview_valid_)
        recompute_preview(false, true);
}

// ---- the preview -------------------------------------------------------------------------

void vm_qvl_coordinate_system_tool::recompute_preview(bool apply_angle, bool apply_gap)
{
    if (!preview_valid_)
        return;
    const double w = plane_margin();
    const SPAposition& o = candidate_[0];
    const SPAposition& p2 = candidate_[1];
    const SPAposition& p3 = candidate_[2];
    std::vector<SPAposition> corners;
    if (client_ != nullptr && client_->get_SketchType() == vm_qvl_sketch_tool::sketch_rectangle) {
        const double l = client_->get_RectangleLength();
        const double wd = client_->get_RectangleWidth();
        corners = {o, o + l * x_, o + l * x_ + wd * y_, o + wd * y_};
    } else if (mode_ != mode_three_vertices) {
        const SPAvector xa = x_;
        const SPAvector ya = minor_reversed_ ? -SPAvector(y_) : SPAvector(y_);
        const SPAposition b = snap_kind_ == SnapKind::midpoint ? o - xa * (p2 - o).len() : o;
        corners = {b - w * xa - w * ya, p2 + w * xa - w * ya, p2 + height_ * ya + w * xa + w * ya,
                   b + height_ * ya - w * xa + w * ya};
    } else {
        // The triangle grown outwards by the margin.
        const SPAtransf turn = rotate_transf((gap_flipped_ ? 1.0 : -1.0) * std::numbers::pi / 2.0, z_);
        const SPAvector d1 = w * (SPAvector(normalise(p2 - o)) * turn);
        const SPAvector d2 = w * (SPAvector(normalise(p3 - p2)) * turn);
        const SPAvector d3 = w * (SPAvector(normalise(o - p3)) * turn);
        corners = {o + d1, p2 + d1, p2 + d2, p3 + d2, p3 + d3, o + d3};
    }
    frame_origin_ = o;
    frame_axes_ = {x_, y_, z_};
    SPAunit_vector z = z_;
    if (apply_angle && corners.size() == 4) {
        const SPAposition a = o - w * SPAvector(x_);
        const SPAposition c = p2 + w * SPAvector(x_);
        const SPAvector u = normalise(c - a);
        const double degrees = angle_flipped_ ? -angle_ : angle_;
        const double radians = degrees * std::numbers::pi / 180.0;
        if (std::fabs(radians) >= frame_tolerance) {
            const SPAtransf at_a = rotation_about_line(a, u, radians);
            const SPAtransf at_c = rotation_about_line(c, u, radians);
            corners[0] = corners[0] * at_a;
            corners[3] = corners[3] * at_a;
            corners[1] = corners[1] * at_c;
            corners[2] = corners[2] * at_c;
            const SPAtransf turn = rotate_transf(radians, u);
            frame_axes_[1] = SPAunit_vector(SPAvector(y_) * turn);
            z = SPAunit_vector(SPAvector(z_) * turn);
            frame_axes_[2] = z;
        }
    }
    if (apply_gap) {
        const SPAvector t = gap_ * SPAvector(z);
        if (std::fabs(gap_) >= frame_tolerance)
            for (SPAposition& corner : corners)
                corner = corner + t;
        frame_origin_ = o + t;
    }
    outline_ = corners;
}

// ---- clicks --------------------------------------------------------------------------------

bool vm_qvl_coordinate_system_tool::click_face(ToolPoint point)
{
    candidate_ = {};
    done_ = {};
    face_points_.clear();
    face_edges_.clear();
    source_ = {};
    single_pick_->Pick(point, filter_faces, face_aperture);
    auto* face = dynamic_cast<FACE*>(single_pick_->get_PickedEntity());
    if (face == nullptr || dynamic_cast<const PLANE*>(face->geometry()) == nullptr)
        return false;
    const SPAtransf body = get_owner_body_transf(face);
    const SPAunit_vector n = normalise(get_face_normal(face) * body);
    ENTITY_LIST edges;
    get_edges(face, edges);
    for (ENTITY* e : edges) {
        auto* edge = dynamic_cast<EDGE*>(e);
        if (edge == nullptr || !is_edge_straight(edge, spline_tolerance(), true))
            continue;
        const SPAposition start = edge->start_pos() * body;
        const SPAposition end = edge->end_pos() * body;
        face_points_.push_back({start, static_cast<ENTITY*>(edge->start()), SnapKind::start});
        face_points_.push_back({end, static_cast<ENTITY*>(edge->end()), SnapKind::end});
        face_points_.push_back({start + (end - start) / 2.0, edge, SnapKind::midpoint});
        face_edges_.push_back(edge);
    }
    single_pick_->lists().inclusion = {face_edges_.begin(), face_edges_.end()};
    const std::size_t count = face_points_.size();
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = 0; j < count; ++j)
            for (std::size_t k = 0; k < count; ++k) {
                const SPAvector e = face_points_[j].position - face_points_[i].position;
                const SPAvector f = face_points_[k].position - face_points_[i].position;
                if (e.len() < frame_tolerance || f.len() < frame_tolerance)
                    continue;
                const double a = compute_unit_vector_angle(normalise(e), normalise(f));
                if (std::fabs(a) < frame_tolerance || std::fabs(a - std::numbers::pi) < frame_tolerance)
                    continue;
                const SPAunit_vector across = normalise(normalise(e) * normalise(f));
                const bool with_n = same_direction(across, n);
                if (!with_n && !same_direction(across, SPAunit_vector(-n)))
                    continue;
                const EdgePoint& second = with_n ? face_points_[j] : face_points_[k];
                const EdgePoint& third = with_n ? face_points_[k] : face_points_[j];
                picked_ = candidate_ = {face_points_[i].position, second.position, third.position};
                source_ = {face_points_[i].source, second.source, third.source};
                x_ = normalise(picked_[1] - picked_[0]);
                z_ = n;
                y_ = normalise(z_ * x_);
                minor_reversed_ = normal_reversed_ = false;
                done_[0] = true;
                return true;
            }
    return false;
}

bool vm_qvl_coordinate_system_tool::OnClick(ToolPoint point)
{
    if (origin_pick_mode_ >= 1 && origin_pick_mode_ <= 4) {
        // The export takes the mode and origin from this tool and ends it:
        // nothing of the tool may be touched after the call.
        if (NeighbourSlot<DxfOriginPickClient>::installed() == nullptr)
            services::message_box("Picking the DXF export's origin is not available in this version.");
        else
            (void)dxf_origin_pick_client().resume_export();
        return true;
    }
    if (single_pick_ == nullptr)
        return false;
    if (mode_ == mode_planar_parallel || mode_ == mode_planar_angular) {
        if (!done_[0] && !done_[1]) {
            if (!click_face(point))
                return true;
        } else if (done_[0] && !done_[1] && preview_valid_) {
            done_[1] = true;
            picked_ = candidate_;
        }
        if (done_[0] && done_[1])
            return complete(point);
        refresh_drawing();
        return true;
    }
    if (mode_ == mode_three_vertices) {
        if (!done_[0]) {
            if (source_[0] != nullptr) {
                done_[0] = true;
                picked_[0] = candidate_[0];
            }
        } else if (!done_[1]) {
            if (source_[1] != nullptr) {
                done_[1] = true;
                picked_[1] = candidate_[1];
            }
        } else if (!done_[2] && source_[2] != nullptr) {
            done_[2] = true;
            picked_[2] = candidate_[2];
        }
        if (done_[0] && done_[1] && done_[2])
            return complete(point);
        refresh_drawing();
        return true;
    }
    return false;
}

bool vm_qvl_coordinate_system_tool::complete(ToolPoint point)
{
    if (system_ != nullptr) {
        snap_point* made[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
        made[0] = make_snap_point(source_[0], picked_[0], system_);
        made[3] = make_snap_point(source_[1], picked_[1], system_);
        made[4] = make_snap_point(source_[2], picked_[2], system_);
        if (made[0] != nullptr)
            (void)api_run([&] {
                made[1] = made[0]->copy_to_Feature(system_, nullptr);
                made[2] = made[0]->copy_to_Feature(system_, nullptr);
            });
        const bool all = made[0] && made[1] && made[2] && made[3] && made[4];
        if (all) {
            snap_point* minor_start = minor_reversed_ ? made[4] : made[2];
            snap_point* minor_end = minor_reversed_ ? made[2] : made[4];
            (void)api_run([&] {
                system_->set_SnapPointParameter(dimensions::system_origin, made[0], 0);
                system_->set_SnapPointParameter(dimensions::system_major_start, made[1], 0);
                system_->set_SnapPointParameter(dimensions::system_major_end, made[3], 0);
                system_->set_SnapPointParameter(dimensions::system_minor_start, minor_start, 0);
                system_->set_SnapPointParameter(dimensions::system_minor_end, minor_end, 0);
                system_->update_Axes();
            });
            system_->set_ShowDisplayObjects(true);
        }
        if (client_ != nullptr) {
            client_->set_Gap(gap_);
            client_->set_Angle(angle_);
            client_->set_FlipGap(false);
            client_->set_FlipAngle(angle_flipped_);
        }
    }
    single_pick_->Reset();
    completed_ = true;
    // The client builds the plane and moves on to other tools, which ends
    // this one: nothing of it may be touched after this.
    if (manager_ != nullptr)
        manager_->OnCommandFrom(point, vm_qvl_sketch_tool::begin_sketch_command);
    return true;
}

// ---- prompts, menu, commands ---------------------------------------------------------------

bool vm_qvl_coordinate_system_tool::GetPrompt(ToolPoint, std::string& text)
{
    if (origin_pick_mode_ >= 1 && origin_pick_mode_ <= 4) {
        text = first_line(prompt_select_origin, "Select Origin");
    } else if (mode_ == mode_planar_parallel || mode_ == mode_planar_angular) {
        if (!done_[0])
            text = first_line(prompt_select_face, "Select Face");
        else if (!done_[1])
            text = first_line(prompt_select_axis, "Select Axis");
    } else if (mode_ == mode_three_vertices) {
        static const char* const fallbacks[] = {"Select Vertex 1", "Select Vertex 2", "Select Vertex 3"};
        const int step = !done_[0] ? 0 : !done_[1] ? 1 : !done_[2] ? 2 : -1;
        if (step >= 0)
            text = first_line(prompt_select_vertex_1 + step, fallbacks[step]);
    }
    return true;
}

bool vm_qvl_coordinate_system_tool::AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>& menu)
{
    if (manager_ == nullptr || !manager_->IsToolActive(tool_coordinate_system) || !preview_valid_)
        return false;
    if (mode_ == mode_three_vertices && std::fabs(gap_) >= frame_tolerance) {
        menu.emplace_back(first_line(ids::ID_FLIP_OFFSET, "Flip Offset"), ids::ID_FLIP_OFFSET, flip_offset_checked_);
        return true;
    }
    if (mode_ == mode_planar_angular && std::fabs(angle_) >= frame_tolerance) {
        menu.emplace_back(first_line(ids::ID_FLIP_ANGLE, "Flip Angle"), ids::ID_FLIP_ANGLE, flip_angle_checked_);
        return true;
    }
    return false;
}

bool vm_qvl_coordinate_system_tool::OnCommand(int id)
{
    if (id == ids::ID_FLIP_OFFSET) {
        gap_flipped_ = !gap_flipped_;
        y_ = SPAunit_vector(-y_);
        z_ = SPAunit_vector(-z_);
        minor_reversed_ = !minor_reversed_;
        normal_reversed_ = !normal_reversed_;
        flip_offset_checked_ = !flip_offset_checked_;
    } else if (id == ids::ID_FLIP_ANGLE) {
        angle_flipped_ = !angle_flipped_;
        flip_angle_checked_ = !flip_angle_checked_;
    } else {
        return false;
    }
    recompute_preview(true, true);
    refresh_drawing();
    return true;
}
