#include "model/objects/flat_object.h"

#include "geometry/vector/vector_geometry.h"
#include "model/design/feature.h"
#include "model/framework/model_version.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_roster.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/outline_replaced_observers.h"
#include "model/objects/plate_cut_batch.h"
#include "model/objects/plate_maps.h"
#include "model/neighbours/patterns_neighbour.h"
#include "model/objects/regeneration_report.h"
#include "model/part/flats_by_plane.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"

#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/tolerances.h"

#include <algorithm>
#include <cmath>

KERNEL_ENTITY_DEF_RECORD(flat_object, "flat_object")

namespace {

bool cut_in_progress = false;

// Raises a failed kernel call inside an API block so that the whole block
// rolls back.
void raise_if_failed(const outcome& o)
{
    if (!o.ok())
        sys_error(o.error_number(), o.error_info_ref());
}

// The body's box; empty when it cannot be measured.
SPAbox box_of(BODY* body)
{
    ENTITY_LIST list;
    list.add(body);
    SPAposition low;
    SPAposition high;
    if (!api_get_entity_box(list, low, high).ok())
        return SPAbox();
    return SPAbox(low, high);
}

void delete_body(BODY*& body)
{
    if (body != nullptr)
        (void)api_delent(body);
    body = nullptr;
}

// Every outline vertex and edge names itself (generation 0, side 0); the
// body names the flat.
void map_outline(BODY* outline, flat_object* flat)
{
    ENTITY_LIST vertices;
    ENTITY_LIST edges;
    raise_if_failed(api_get_vertices(outline, vertices));
    raise_if_failed(api_get_edges(outline, edges));
    for (ENTITY* v : vertices)
        new vertexmap(v, static_cast<VERTEX*>(v), 0, 0);
    for (ENTITY* e : edges)
        new edgemap(e, static_cast<EDGE*>(e), 0, 0);
    new entitymap(outline, flat);
}

// Twice the signed area of the triangle (a, b, c) in the outline plane.
double turn(const SPAposition& a, const SPAposition& b, const SPAposition& c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// True when two straight edges of the outline cross each other's interior:
// such an outline has no inside and makes no plate. Edges that meet at an
// end are neighbours and cross nowhere else. Which side of a line a point
// lies on is told by its distance from the line against the length
// tolerance: a turn is the line's length times that distance, so a fixed
// tolerance on turns would take the round-off at the ends of a long
// rotated side (1e-14 off the line, times a length of thousands) for a
// crossing.
bool straight_edges_cross(const std::vector<EDGE*>& edges)
{
    std::vector<const EDGE*> lines;
    for (const EDGE* e : edges)
        if (e != nullptr && is_STRAIGHT(e->geometry()))
            lines.push_back(e);
    const auto meet_at_an_end = [](const SPAposition& a, const SPAposition& b, const SPAposition& c,
                                   const SPAposition& d) {
        return is_equal(a, c) || is_equal(a, d) || is_equal(b, c) || is_equal(b, d);
    };
    // -1 or +1 for the side of the line (p, q) that r lies on, 0 on it.
    const auto side = [](const SPAposition& p, const SPAposition& q, const SPAposition& r) {
        const double t = turn(p, q, r);
        const double tolerance = SPAresabs * distance_to_point(p, q);
        return t > tolerance ? 1 : t < -tolerance ? -1 : 0;
    };
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const SPAposition a = lines[i]->start_pos();
            const SPAposition b = lines[i]->end_pos();
            const SPAposition c = lines[j]->start_pos();
            const SPAposition d = lines[j]->end_pos();
            if (meet_at_an_end(a, b, c, d))
                continue;
            if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0)
                return true;
        }
    return false;
}

}  // namespace

flat_object::flat_object(int axis_to_align, bool operation, ENTITY* sketch_plane)
    : axis_to_align_(axis_to_align), operation_(operation), sketch_plane_(sketch_plane)
{
    flats_by_plane_scope::flat_made();
}

void flat_object::derive_InverseTransfs(int version)
{
    if (version >= 130) {
        inverse_reference_transf_ = reference_transf_.inverse();
        inverse_model_transf_ = model_transf_.inverse();
    }
}

outcome flat_object::build_Body1D(const std::vector<EDGE*>& edges, bool move)
{
    BODY* made = nullptr;
    outcome result = api_run([&] {
        // A round plate or hole is one closed edge.
        if (edges.empty() || (edges.size() == 1 && (edges[0] == nullptr || !edges[0]->closed())))
            sys_error(KERN_BAD_ARGUMENT, "an outline needs at least two edges or one closed edge");
        if (straight_edges_cross(edges))
            sys_error(KERN_BAD_ARGUMENT, "the outline crosses itself");
        std::vector<EDGE*> list(edges);
        raise_if_failed(api_make_ewire(static_cast<int>(list.size()), list.data(), made));
        ENTITY_LIST faces;
        raise_if_failed(api_cover_wires(made, nullptr, faces));
        if (faces.count() != 1)
            sys_error(KERN_BAD_ARGUMENT, "the outline does not close into one face");
        raise_if_failed(api_body_to_2d(made));
        map_outline(made, this);
        BODY* old = body1d_;
        set_field(body1d_, made);
        if (old != nullptr) {
            // References to the old outline move to the new one before its
            // entities are deleted.
            notify_outline_replaced(*this, old, made);
            raise_if_failed(api_delent(old));
        }
    });
    if (!result.ok())
        return result;
    if (move)
        follow_ReferenceChange();
    else
        set_field(stored_reference_transf_, reference_transf_);
    return result;
}

BODY* flat_object::get_Body2D() const
{
    plate_cut_batch::apply_queued(this);
    return body2d_;
}

smpart* flat_object::get_Part() const { return owning_feature_ != nullptr ? owning_feature_->get_SMPart() : nullptr; }

double flat_object::get_Thickness() const
{
    const smpart* part = get_Part();
    return part != nullptr ? part->get_Thickness() : 0.0;
}

// ---- regeneration stages ------------------------------------------------------------------------------

regen_status flat_object::regenerate_flat()
{
    forget_Body2DBox();
    plate_cut_batch::discard_queued(this);
    if (body2d_ != nullptr) {
        BODY* old = body2d_;
        set_field(body2d_, static_cast<BODY*>(nullptr));
        (void)api_delent(old);
    }
    if (body1d_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    BODY* copy = nullptr;
    if (!api_copy_body(body1d_, copy).ok())
        return {regen_status::GEOMETRY_FAILED, this};
    map_plate_to_outline(copy, body1d_, this, 0.0);
    set_field(body2d_, copy);
    if (!operation_)
        return subtract_from_earlier_plates();
    return {regen_status::DONE, this};
}

outcome flat_object::sweep_Plate(BODY*& plate) const
{
    plate = nullptr;
    BODY* made = nullptr;
    outcome result = api_run([&] {
        if (body2d_ == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "the flat has no face to sweep");
        raise_if_failed(api_copy_body(body2d_, made));
        ENTITY_LIST faces;
        raise_if_failed(api_get_faces(made, faces));
        const SPAvector down(0.0, 0.0, -get_Thickness());
        if (faces.count() == 1) {
            raise_if_failed(api_sw_face_vec(static_cast<FACE*>(faces[0]), 1, down, 0.0, 2));
        } else if (faces.count() > 1) {
            // A cut that touches the outline (a round hole tangent to an
            // edge) leaves pieces meeting at points only: each is swept to
            // a solid of its own, all in the one body.
            BODY* swept = nullptr;
            raise_if_failed(api_sweep_with_options(made, down, nullptr, swept));
        } else {
            sys_error(KERN_BAD_ARGUMENT, "the flat has no face to sweep");
        }
    });
    if (result.ok())
        plate = made;
    return result;
}

outcome flat_object::replace_Body3D(BODY* body)
{
    remember_SolidMaps(nullptr, {});
    BODY* old = body3d_;
    set_Body3D(body);
    if (old != nullptr)
        return api_delent(old);
    return outcome();
}

void flat_object::set_Body3D(BODY* body)
{
    set_field(body3d_, body);
    flat_roster::note_SolidChanged(this);
}

void flat_object::remember_SolidMaps(BODY* solid, std::vector<VERTEX*> outline_vertices)
{
    backup();
    mapped_solid_ = solid;
    solid_outline_vertices_ = std::move(outline_vertices);
    flat_roster::note_SolidChanged(this);
}

const std::vector<VERTEX*>* flat_object::known_SolidMaps() const
{
    static const std::vector<VERTEX*> none;
    if (body3d_ == nullptr)
        return &none;
    return body3d_ == mapped_solid_ ? &solid_outline_vertices_ : nullptr;
}

bool flat_object::may_map_OutlineVertex(const VERTEX* outline_vertex) const
{
    const std::vector<VERTEX*>* known = known_SolidMaps();
    return known == nullptr || std::binary_search(known->begin(), known->end(), outline_vertex);
}

regen_status flat_object::regenerate_solid()
{
    aligned_in_pass_ = false;
    remember_SolidMaps(nullptr, {});
    BODY* old = body3d_;
    set_Body3D(nullptr);
    if (old != nullptr && !api_delent(old).ok())
        return {regen_status::GEOMETRY_FAILED, this};
    if (!operation_)
        return {regen_status::DONE, this};
    if (body2d_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    BODY* plate = nullptr;
    if (!sweep_Plate(plate).ok())
        return {regen_status::GEOMETRY_FAILED, this};
    std::vector<VERTEX*> mapped =
        map_plate_to_outlines(plate, outlines_mapped_in(body2d_, body1d_), this, get_Thickness(), nullptr, body2d_);
    mark_plate_faces(plate, true);
    set_Body3D(plate);
    remember_SolidMaps(plate, std::move(mapped));
    return {regen_status::DONE, this};
}

// A cut takes its face out of the 2D bodies of the plates of every feature
// before its own that it reaches, each with its own copy (a subtraction
// consumes the tool); the plates' solids are swept from the holed faces
// afterwards. Plates out of the cut's reach are left alone, so that a part's
// holes cost in proportion to the plates they meet.
//
// In a regeneration pass a cut that reaches one plate only is queued on it
// and taken out with the plate's other holes (plate_cut_batch.h). One that
// reaches several is made at once, after everything queued: the pieces of
// its edges are numbered in the order the plates cut them, which must stay
// the order of the cuts.
regen_status flat_object::subtract_from_earlier_plates()
{
    if (owning_feature_ == nullptr || get_Part() == nullptr)
        return {regen_status::MISSING_INPUT, this};
    std::vector<flat_object*> plates;
    const auto take_plate = [&plates](flat_object* flat) {
        if (flat->operation_ && flat->body2d_ != nullptr && !flat->get_Invalid() && !flat->get_Suppressed())
            plates.push_back(flat);
    };
    if (const flat_roster* roster = flat_roster::open_for(owning_feature_)) {
        roster->for_each_before(owning_feature_, take_plate);
    } else {
        // One list for every feature: a part's cuts each pass over every
        // feature before them, and a list made anew per feature cost more
        // than the look itself.
        ENTITY_LIST objects;
        for (feature* f = get_Part()->get_FirstFeature(); f != nullptr && f != owning_feature_;
             f = f->get_NextFeature()) {
            objects.clear();
            f->get_Objects(objects);
            for (ENTITY* e : objects)
                if (is_flat_object(e))
                    take_plate(static_cast<flat_object*>(e));
        }
    }
    const SPAbox reach = box_of(body2d_);
    std::vector<flat_object*> reached;
    for (flat_object* plate : plates)
        if (reach.empty() || overlap(reach, plate->body2d_Box(), SPAresabs))
            reached.push_back(plate);
    plate_cut_batch* batch = plate_cut_batch::open_batch();
    const bool queue = batch != nullptr && reached.size() == 1;
    // Outside the transaction below: its failure must not undo other cuts.
    if (batch != nullptr && !queue)
        batch->apply_all();
    set_CutInProgress(true);
    const flat_object* cutting = nullptr;
    const outcome result = api_run([&] {
        for (flat_object* plate : reached) {
            cutting = plate;
            plate->forget_Body2DBox();
            BODY* tool = nullptr;
            raise_if_failed(api_copy_body(body2d_, tool));
            if (queue)
                batch->queue(plate, plate->body2d_, tool, this);
            else
                raise_if_failed(api_subtract(tool, plate->body2d_));
        }
    });
    set_CutInProgress(false);
    if (!result.ok())
        report_cut_refused(this, cutting);
    return {result.ok() ? regen_status::DONE : regen_status::GEOMETRY_FAILED, this};
}

// The kept measure goes back with the flat when a transaction is rolled
// back: the backup is made before it changes, so it always belongs to the
// body it names as that body was then.
SPAbox flat_object::body2d_Box()
{
    if (body2d_ == nullptr || boxed_body2d_ != body2d_) {
        backup();
        body2d_box_ = box_of(body2d_);
        boxed_body2d_ = body2d_;
    }
    return body2d_box_;
}

SPAbox flat_object::get_Body2DBox() const
{
    if (body2d_ == nullptr || body2d_->transform() != nullptr)
        return SPAbox();
    return boxed_body2d_ == body2d_ ? body2d_box_ : box_of(body2d_);
}

void flat_object::remeasure_Body2DBox()
{
    forget_Body2DBox();
    if (body2d_ != nullptr)
        (void)body2d_Box();
}

bool flat_object::may_Reach(const SPAbox& box) const
{
    if (box.empty())
        return true;
    const SPAbox own = get_Body2DBox();
    return own.empty() || overlap(box, own, SPAresabs);
}

void flat_object::forget_Body2DBox()
{
    if (boxed_body2d_ == nullptr)
        return;
    backup();
    boxed_body2d_ = nullptr;
    body2d_box_ = SPAbox();
}

// ---- state ------------------------------------------------------------------------------------------

void flat_object::drop_DerivedBodies()
{
    remember_SolidMaps(nullptr, {});
    forget_Body2DBox();
    plate_cut_batch::discard_queued(this);
    BODY* two = body2d_;
    BODY* three = body3d_;
    set_field(body2d_, static_cast<BODY*>(nullptr));
    set_Body3D(nullptr);
    delete_body(two);
    delete_body(three);
}

bool flat_object::set_Invalid(bool on)
{
    if (on)
        drop_DerivedBodies();
    return true;
}

bool flat_object::set_Suppressed(bool on)
{
    if (on)
        drop_DerivedBodies();
    return true;
}

ENTITY_LIST flat_object::get_BendLines() const
{
    ENTITY_LIST lines;
    add_bend_lines(first_bend_line_, lines);
    return lines;
}

void flat_object::add_BendLine(bend_line* line)
{
    if (line == nullptr)
        return;
    push_bend_line(*this, first_bend_line_, line);
    line->set_FlatObject(this);
}

void flat_object::remove_BendLine(bend_line* line)
{
    if (line != nullptr)
        unlink_bend_line(*this, first_bend_line_, line);
}

void flat_object::delete_BendLine(bend_line* line)
{
    if (line == nullptr)
        return;
    remove_BendLine(line);
    line->erase();
}

void flat_object::erase()
{
    drop_DerivedBodies();
    while (first_bend_line_ != nullptr)
        delete_BendLine(first_bend_line_);
    BODY* one = body1d_;
    set_field(body1d_, static_cast<BODY*>(nullptr));
    delete_body(one);
    design_entity::erase();
}

void flat_object::detach()
{
    drop_DerivedBodies();
    for (bend_line* b = first_bend_line_; b != nullptr; b = b->get_NextBendLine())
        b->detach();
    design_entity::detach();
}

bool flat_object::depends_on(const ENTITY_LIST& list) const
{
    return list.contains(this) || (owning_feature_ != nullptr && list.contains(owning_feature_)) ||
           (sketch_plane_ != nullptr && list.contains(sketch_plane_)) || get_OriginReference().touches_any(list) ||
           get_AxisDirectionReference().touches_any(list);
}

bool flat_object::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    return is_entity_qvl(sketch_plane_) &&
           static_cast<entity_qvl*>(sketch_plane_)->append_context_menu(object, menu, flag);
}

bool flat_object::on_context_menu_command(IVMDisplayObject* object, int command)
{
    if (command == services::ids::ID_RECTANGULAR_PATTERN)
        return make_RectangularPattern();
    return is_entity_qvl(sketch_plane_) &&
           static_cast<entity_qvl*>(sketch_plane_)->on_context_menu_command(object, command);
}

// The flat's feature and everything that depends on it, repeated three
// times in a row by the patterns' seam as one undo step.
bool flat_object::make_RectangularPattern()
{
    if (NeighbourSlot<PatternsNeighbour>::installed() == nullptr) {
        services::message_box("Patterns are not available in this version.", "Korvane", services::MessageButtons::ok,
                              services::MessageIcon::information);
        return true;
    }
    smpart* part = owning_feature_ != nullptr ? owning_feature_->get_SMPart() : nullptr;
    smpart_manager* root = part != nullptr ? part->get_SMPartManager() : nullptr;
    if (root == nullptr)
        return false;
    ENTITY_LIST features = root->get_DependentFeatures(owning_feature_, 1);
    if (!features.contains(owning_feature_))
        features.add(owning_feature_);
    (void)patterns_neighbour().create_flat_pattern(features);
    return true;
}

bool flat_object::on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command)
{
    if (command == services::ids::ID_RECTANGULAR_PATTERN)
        return make_RectangularPattern();
    return is_entity_qvl(sketch_plane_) &&
           static_cast<entity_qvl*>(sketch_plane_)->on_context_menu_command_at(pick, object, command);
}

SPAvector flat_object::developed_Direction(const SPAposition& /*outline_point*/, const SPAvector& direction) const
{
    return direction;
}

void flat_object::collect_PiercedFaces(const SPAvector& direction, ENTITY_LIST& list) const
{
    if (body3d_ == nullptr)
        return;
    const SPAvector in_body = direction * get_owner_body_transf(body3d_).inverse();
    ENTITY_LIST faces;
    get_faces(body3d_, faces);
    for (ENTITY* e : faces) {
        const SURFACE* surface = static_cast<FACE*>(e)->geometry();
        if (!is_PLANE(surface))
            continue;
        const auto* plane = static_cast<const PLANE*>(surface);
        double t = 0.0;
        SPAposition point;
        if (intersect_line_plane(SPAposition(0, 0, 0), in_body, plane->root_point(), plane->normal(), t, point) == 1)
            list.add(e);
    }
}

void flat_object::set_CutInProgress(bool on) { cut_in_progress = on; }
bool flat_object::is_CutInProgress() { return cut_in_progress; }

bool is_flat_object(const ENTITY* e) { return is_type<flat_object>(e); }

// ---- references ---------------------------------------------------------------------------------

void flat_object::set_OriginReference(const VERTEX_REFERENCE& reference)
{
    backup();
    origin_vertex_ = reference.get_Vertex();
    origin_generation_ = reference.get_GenerationCount();
    origin_side_ = reference.get_Side();
}

void flat_object::set_AxisDirectionReference(const VERTEX_REFERENCE& reference)
{
    backup();
    axis_vertex_ = reference.get_Vertex();
    axis_generation_ = reference.get_GenerationCount();
    axis_side_ = reference.get_Side();
}

bool flat_object::set_VertexReferenceParameter(ParameterId id, ENTITY* entity, int generation)
{
    if (entity != nullptr && !is_VERTEX(entity))
        return false;
    auto* vertex = static_cast<VERTEX*>(entity);
    if (id == PARAMETER_ORIGIN_REFERENCE) {
        set_OriginReference(VERTEX_REFERENCE(vertex, generation, origin_side_));
        return true;
    }
    if (id == PARAMETER_AXIS_DIRECTION_REFERENCE) {
        set_AxisDirectionReference(VERTEX_REFERENCE(vertex, generation, axis_side_));
        return true;
    }
    return false;
}

VERTEX_REFERENCE flat_object::get_OriginReference() const
{
    return {static_cast<VERTEX*>(origin_vertex_), origin_generation_, origin_side_};
}

VERTEX_REFERENCE flat_object::get_AxisDirectionReference() const
{
    return {static_cast<VERTEX*>(axis_vertex_), axis_generation_, axis_side_};
}
