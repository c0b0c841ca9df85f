#include "sketch/sketch_feature.h"

#include "features/owned_object.h"
#include "geometry/vector/vector_geometry.h"
#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "model/operations/feature_names.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/construction_line.h"
#include "sketch/snap_point.h"
#include "sketch/snap_point_kinds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace features_detail;

KERNEL_ENTITY_DEF_RECORD(sketch_feature, "sketch_feature")

sketch_feature::sketch_feature(smpart* part, std::string name) : feature(part, std::move(name)) { set_StateBit0(true); }

// ---- record ---------------------------------------------------------------------------------------------

// A sketch counted but without its dimension list (a profile still being
// drawn) writes a null for each vertex and says the list is not owned, so
// the record always holds as many references as it counts.
void sketch_feature::save_Profile(ENTITY_LIST& list) const
{
    const bool whole_list = dimensions_owned_ && static_cast<int>(dimensions_.size()) >= count_;
    write_int(count_);
    write_int(whole_list ? 1 : 0);
    for (int i = 0; i < count_; ++i)
        write_ptr(whole_list ? dimensions_[static_cast<std::size_t>(i)] : nullptr, list);
}

void sketch_feature::restore_Profile(int version)
{
    count_ = 0;
    dimensions_owned_ = false;
    dimensions_.clear();
    if (version < 137)
        return;
    const int n = read_int();
    if (n < 0 || n > largest_restored_count)
        sys_error(SAT_BAD_DATA, "sketch_feature: vertex count " + std::to_string(n) + " out of range");
    const int owned = read_int();
    if (owned != 0 && owned != 1)
        sys_error(SAT_BAD_DATA, "sketch_feature: vertex dimensions owned flag " + std::to_string(owned));
    count_ = n;
    dimensions_owned_ = owned == 1;
    dimensions_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        sketch_vertex_dimensions* encoded = nullptr;
        read_ptr(encoded);
        dimensions_.push_back(encoded);
    }
}

void fix_sketch_dimension_slots(ENTITY* const array[], std::vector<sketch_vertex_dimensions*>& links)
{
    for (std::size_t i = 0; i < links.size(); ++i) {
        try {
            links[i] = fix_model_link(array, links[i]);
        } catch (const acis_exception& e) {
            sys_error(SAT_BAD_DATA, "sketch_feature: vertex dimension " + std::to_string(i) + ": " + e.what());
        }
    }
}

// ---- profile data ---------------------------------------------------------------------------------------

void sketch_feature::set_FlatObject(flat_object* flat)
{
    set_field(flat_, flat);
    if (flat == nullptr) {
        free_Handles();
        free_SegmentDimensions();
        free_ProfileArrays();
        count_ = 0;
    }
}

void sketch_feature::set_VertexCount(int n)
{
    backup();
    count_ = n < 0 ? 0 : n;
    if (arrays_exist_)
        ensure_Capacity(count_);
}

void sketch_feature::allocate_ProfileArrays(int n)
{
    backup();
    const auto size = static_cast<std::size_t>(n < 0 ? 0 : n);
    positions_.assign(size, SPAposition(0.0, 0.0, 0.0));
    centres_.assign(size, SPAposition(0.0, 0.0, 0.0));
    mid_points_.assign(size, SPAposition(0.0, 0.0, 0.0));
    radii_.assign(size, 0.0);
    arrays_exist_ = true;
}

void sketch_feature::ensure_Capacity(int n)
{
    if (n <= static_cast<int>(positions_.size()))
        return;
    backup();
    const auto size = static_cast<std::size_t>(n);
    positions_.resize(size, SPAposition(0.0, 0.0, 0.0));
    centres_.resize(size, SPAposition(0.0, 0.0, 0.0));
    mid_points_.resize(size, SPAposition(0.0, 0.0, 0.0));
    radii_.resize(size, 0.0);
}

void sketch_feature::free_ProfileArrays()
{
    backup();
    positions_.clear();
    centres_.clear();
    mid_points_.clear();
    radii_.clear();
    display_sketch_.clear();
    display_model_.clear();
    vertex_entities_.clear();
    edge_entities_.clear();
    arrays_exist_ = false;
}

bool sketch_feature::reset_Vertices()
{
    backup();
    count_ = 0;
    allocate_ProfileArrays(initial_capacity);
    display_sketch_.assign(initial_capacity, SPAposition(0.0, 0.0, 0.0));
    display_model_.assign(initial_capacity, SPAposition(0.0, 0.0, 0.0));
    return true;
}

SPAposition sketch_feature::get_VertexPosition(int vertex) const
{
    if (vertex == -1) {
        if (flat_ != nullptr)
            if (auto* plane = dynamic_cast<sketch_plane*>(flat_->get_SketchPlane()))
                return plane->get_Origin();
        return {0.0, 0.0, 0.0};
    }
    if (!valid_vertex(vertex))
        return {0.0, 0.0, 0.0};
    return positions_[static_cast<std::size_t>(vertex)];
}

SPAposition sketch_feature::get_ReferenceVertexPosition(int vertex) const
{
    const SPAposition p = get_VertexPosition(vertex);
    return flat_ != nullptr ? p * flat_->get_InverseReferenceTransf() : p;
}

SPAposition sketch_feature::get_Vertex3DPosition(int vertex) const
{
    const SPAposition p = get_VertexPosition(vertex);
    return flat_ != nullptr ? p * flat_->get_ReferenceToModelTransf() : p;
}

bool sketch_feature::move_Vertex(int vertex, const SPAposition& in_reference_frame, bool snap, bool reject_duplicates,
                                 bool update_snap_points, int snap_mask)
{
    const SPAposition p = flat_ != nullptr ? in_reference_frame * flat_->get_ReferenceTransf() : in_reference_frame;
    return set_VertexPosition(vertex, p, snap, reject_duplicates, update_snap_points, snap_mask);
}

double sketch_feature::get_Radius(int segment) const
{
    return valid_vertex(segment) ? radii_[static_cast<std::size_t>(segment)] : 0.0;
}

SPAposition sketch_feature::get_ArcCenter(int segment) const
{
    return valid_vertex(segment) ? centres_[static_cast<std::size_t>(segment)] : SPAposition(0.0, 0.0, 0.0);
}

SPAposition sketch_feature::get_MidPoint(int segment) const
{
    return valid_vertex(segment) ? mid_points_[static_cast<std::size_t>(segment)] : SPAposition(0.0, 0.0, 0.0);
}

SPAposition sketch_feature::get_ArcCenter3D(int segment) const
{
    if (flat_ == nullptr)
        return {0.0, 0.0, 0.0};
    return get_ArcCenter(segment) * flat_->get_ReferenceToModelTransf();
}

SPAposition sketch_feature::get_MidPoint3D(int segment) const
{
    if (flat_ == nullptr)
        return {0.0, 0.0, 0.0};
    return get_MidPoint(segment) * flat_->get_ReferenceToModelTransf();
}

bool sketch_feature::get_SegmentPoints(int segment, SPAposition& start, SPAposition& mid, SPAposition& end) const
{
    if (!valid_vertex(segment))
        return false;
    start = get_VertexPosition(segment);
    mid = get_MidPoint(segment);
    end = get_VertexPosition((segment + 1) % count_);
    return true;
}

bool sketch_feature::compute_SegmentCircle(int segment, SPAposition& centre, SPAunit_vector& normal,
                                           double& radius) const
{
    SPAposition start, mid, end;
    if (!get_SegmentPoints(segment, start, mid, end))
        return false;
    // The way the arc turns about z, from its start through its middle to
    // its end. A nearly flat arc over a short chord (radius 4000 over 0.2
    // stands off its chord by a micrometre) has its middle too near the
    // chord for the circle through the three points, whose cross product
    // falls below the kernel's tolerance: its centre, far off the chord on
    // the side the arc turns towards, tells the way instead. Were the arc
    // left unfitted, the outline would keep the half circle over its chord.
    const auto cross_z = [](const SPAvector& a, const SPAvector& b) { return a.x() * b.y() - a.y() * b.x(); };
    const SPAvector chord = end - start;
    const double length = chord.len();
    if (length <= 0.0)
        return false;
    centre = get_ArcCenter(segment);
    const double middle_off = cross_z(mid - start, chord) / length;
    const double centre_off = cross_z(chord, centre - start) / length;
    const double turning = std::fabs(middle_off) >= std::fabs(centre_off) ? middle_off : centre_off;
    if (turning == 0.0)
        return false;
    normal = SPAunit_vector(0.0, 0.0, turning > 0.0 ? 1.0 : -1.0);
    radius = distance_to_point(centre, start);
    return radius > 0.0;
}

void sketch_feature::store_ArcCenter(int segment, const SPAposition& p)
{
    if (!valid_vertex(segment))
        return;
    backup();
    centres_[static_cast<std::size_t>(segment)] = p;
}

void sketch_feature::store_MidPoint(int segment, const SPAposition& p)
{
    if (!valid_vertex(segment))
        return;
    backup();
    mid_points_[static_cast<std::size_t>(segment)] = p;
}

void sketch_feature::store_Radius(int segment, double r)
{
    if (!valid_vertex(segment))
        return;
    backup();
    radii_[static_cast<std::size_t>(segment)] = r;
}

bool sketch_feature::set_SegmentArc(int segment, const SPAposition& centre, const SPAposition& mid, double radius)
{
    const SPAtransf to_sketch = flat_ != nullptr ? flat_->get_ReferenceTransf() : SPAtransf();
    store_ArcCenter(segment, centre * to_sketch);
    store_MidPoint(segment, mid * to_sketch);
    store_Radius(segment, radius);
    return true;
}

VERTEX* sketch_feature::get_VertexEntity(int vertex) const
{
    if (vertex < 0 || vertex >= static_cast<int>(vertex_entities_.size()))
        return nullptr;
    return vertex_entities_[static_cast<std::size_t>(vertex)];
}

EDGE* sketch_feature::get_Edge(int segment) const
{
    if (segment < 0 || segment >= count_ || segment >= static_cast<int>(edge_entities_.size()))
        return nullptr;
    return edge_entities_[static_cast<std::size_t>(segment)];
}

int sketch_feature::find_NearestVertex(SPAposition& position) const
{
    int best = -1;
    double best_distance = 0.0;
    for (int i = 0; i < (arrays_exist_ ? count_ : 0); ++i) {
        const double d = distance_to_point(position, positions_[static_cast<std::size_t>(i)]);
        if (best < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    if (best >= 0)
        position = positions_[static_cast<std::size_t>(best)];
    return best;
}

bool sketch_feature::get_ReferencePosition(SPAposition& position) const
{
    if (origin_snap_ != nullptr) {
        SPAposition p;
        if (origin_snap_->get_LocalPosition(p)) {
            position = p;
            return true;
        }
    }
    position = flat_ != nullptr ? flat_->get_OriginPosition() : SPAposition(0.0, 0.0, 0.0);
    return false;
}

// ---- display polyline -----------------------------------------------------------------------------------

namespace {
constexpr int arc_display_points = 24;
}

void sketch_feature::allocate_DisplayPoints(int n)
{
    backup();
    std::size_t points = 0;
    for (int i = 0; i < n; ++i)
        points += get_Radius(i) == 0.0 ? 1 : arc_display_points;
    display_sketch_.assign(points, SPAposition(0.0, 0.0, 0.0));
    display_model_.assign(points, SPAposition(0.0, 0.0, 0.0));
}

void sketch_feature::fill_DisplayPoints()
{
    if (!arrays_exist_)
        return;
    allocate_DisplayPoints(count_);
    // Drawn where the flat places the outline, as its handles are: a
    // flange's sketch is in unfolded coordinates its plane's frame does not
    // carry to the flange.
    const SPAtransf to_model = flat_ != nullptr ? flat_->get_ReferenceToModelTransf() : SPAtransf();
    std::size_t k = 0;
    for (int i = 0; i < count_; ++i) {
        const SPAposition start = get_VertexPosition(i);
        if (get_Radius(i) == 0.0) {
            display_sketch_[k++] = start;
            continue;
        }
        const SPAposition c = get_ArcCenter(i);
        const SPAvector from = start - c;
        const SPAvector to = get_VertexPosition((i + 1) % count_) - c;
        double sweep = std::atan2(from.x() * to.y() - from.y() * to.x(), from.x() * to.x() + from.y() * to.y());
        // The arc runs through its mid point: the sweep turns the way that
        // passes it.
        const SPAvector mid = get_MidPoint(i) - c;
        const double to_mid =
            std::atan2(from.x() * mid.y() - from.y() * mid.x(), from.x() * mid.x() + from.y() * mid.y());
        if (sweep * to_mid < 0.0 || std::fabs(to_mid) > std::fabs(sweep))
            sweep += sweep > 0.0 ? -2.0 * M_PI : 2.0 * M_PI;
        for (int s = 0; s < arc_display_points; ++s) {
            const double a = sweep * s / arc_display_points;
            display_sketch_[k++] = c + SPAvector(from.x() * std::cos(a) - from.y() * std::sin(a),
                                                 from.x() * std::sin(a) + from.y() * std::cos(a), from.z());
        }
    }
    for (std::size_t j = 0; j < display_sketch_.size(); ++j)
        display_model_[j] = display_sketch_[j] * to_model;
}

// ---- vertex dimensions ----------------------------------------------------------------------------------

void sketch_feature::create_VertexDimensions(int n)
{
    backup();
    dimensions_.clear();
    for (int i = 0; i < n; ++i)
        dimensions_.push_back(new sketch_vertex_dimensions(this, i));
    dimensions_owned_ = true;
}

sketch_vertex_dimensions* sketch_feature::get_VertexDimensions(int vertex) const
{
    if (!dimensions_owned_ || vertex < 0 || vertex >= static_cast<int>(dimensions_.size()))
        return nullptr;
    return dimensions_[static_cast<std::size_t>(vertex)];
}

void sketch_feature::append_VertexDimensions()
{
    if (!dimensions_owned_)
        return;
    backup();
    dimensions_.push_back(new sketch_vertex_dimensions(this, static_cast<int>(dimensions_.size())));
}

void sketch_feature::insert_VertexDimensions(int vertex, sketch_vertex_dimensions* dimensions)
{
    if (!dimensions_owned_ || vertex < 0 || vertex > static_cast<int>(dimensions_.size()))
        return;
    backup();
    dimensions_.insert(dimensions_.begin() + vertex, dimensions);
    for (std::size_t i = static_cast<std::size_t>(vertex); i < dimensions_.size(); ++i)
        if (dimensions_[i] != nullptr)
            dimensions_[i]->set_VertexIndex(static_cast<int>(i));
    dimensions_changed_ = true;
    remeasure_VertexDimensions();
}

void sketch_feature::remove_VertexDimensions(sketch_vertex_dimensions* dimensions)
{
    auto it = std::find(dimensions_.begin(), dimensions_.end(), dimensions);
    if (it == dimensions_.end())
        return;
    backup();
    const auto from = static_cast<std::size_t>(it - dimensions_.begin());
    dimensions_.erase(it);
    for (std::size_t i = from; i < dimensions_.size(); ++i)
        if (dimensions_[i] != nullptr)
            dimensions_[i]->set_VertexIndex(static_cast<int>(i));
    dimensions_changed_ = true;
    remeasure_VertexDimensions();
}

void sketch_feature::update_VertexDimensions()
{
    if (!dimensions_owned_)
        return;
    for (sketch_vertex_dimensions* d : dimensions_)
        if (d != nullptr)
            d->update_Values();
    dimensions_changed_ = false;
}

void sketch_feature::update_VertexDimension(int vertex)
{
    if (sketch_vertex_dimensions* d = get_VertexDimensions(vertex))
        d->update_Values();
}

void sketch_feature::select_VertexDimension(int vertex)
{
    if (!dimensions_owned_)
        return;
    for (sketch_vertex_dimensions* d : dimensions_)
        if (d != nullptr && d->get_Selected())
            d->set_Selected(false);
    if (sketch_vertex_dimensions* d = get_VertexDimensions(vertex)) {
        d->update_Values();
        d->set_Selected(true);
        d->update_display();
        (void)d->set_ShowDisplayObjects(get_ShowDisplayObjects());
    }
}

void sketch_feature::deselect_VertexDimensions()
{
    if (!dimensions_owned_)
        return;
    for (sketch_vertex_dimensions* d : dimensions_)
        if (d != nullptr && d->get_Selected()) {
            d->set_Selected(false);
            // Hidden now that the vertex is no longer selected.
            (void)d->set_ShowDisplayObjects(d->get_ShowDisplayObjects());
        }
}

sketch_vertex_dimensions* sketch_feature::get_SelectedVertexDimensions() const
{
    const int i = get_SelectedVertexIndex();
    return i < 0 ? nullptr : dimensions_[static_cast<std::size_t>(i)];
}

int sketch_feature::get_SelectedVertexIndex() const
{
    if (!dimensions_owned_)
        return -1;
    for (std::size_t i = 0; i < dimensions_.size(); ++i)
        if (dimensions_[i] != nullptr && dimensions_[i]->get_Selected())
            return static_cast<int>(i);
    return -1;
}

std::optional<SPAposition> sketch_feature::get_DimensionedPosition(int vertex) const
{
    if (const sketch_vertex_dimensions* d = get_VertexDimensions(vertex))
        return d->get_DimensionedPosition();
    return std::nullopt;
}

bool sketch_feature::has_SnapPoint(int vertex) const
{
    const VERTEX* v = get_VertexEntity(vertex);
    if (v == nullptr)
        return false;
    for (ATTRIB* a = v->attrib(); a != nullptr; a = a->next())
        if (dynamic_cast<const snap_point*>(a) != nullptr)
            return true;
    return false;
}

// ---- entity interface -----------------------------------------------------------------------------------

regen_status sketch_feature::regenerate_flat() { return {regen_status::DONE, this}; }
regen_status sketch_feature::regenerate_solid() { return object_stage(this, flat_); }
regen_status sketch_feature::regenerate_alignment() { return object_alignment_stage(this, flat_); }
regen_status sketch_feature::regenerate_begin() { return object_stage(this, flat_); }
regen_status sketch_feature::regenerate_end()
{
    const regen_status status = object_stage(this, flat_);
    // An origin snap point follows the model (a line's end or middle, an
    // edge's point): once everything has moved, the dimensions measured
    // from it are read again, so that they never keep a reading taken
    // against where the origin was. A sketch marked to follow its origin
    // keeps the old reading for its next placement stage, which solves (or
    // on a flange bend checks) the profile it gives from the moved origin
    // first: so an undo, which puts the plate an origin is projected from
    // back before it regenerates, takes the sketch back with it.
    if (origin_snap_ != nullptr && !follow_origin_)
        update_VertexDimensions();
    return status;
}

bool sketch_feature::set_Invalid(bool on)
{
    set_object_invalid(flat_, on);
    return feature::set_Invalid(on);
}

bool sketch_feature::set_Suppressed(bool on)
{
    // The handles go with the rest of the sketch's display objects.
    if (on)
        set_ShowDisplayObjects(false);
    set_object_suppressed(flat_, on);
    return feature::set_Suppressed(on);
}

void sketch_feature::erase()
{
    deselect_VertexDimensions();
    erase_object(flat_);
    set_FlatObject(nullptr);
    feature::erase();
}

void sketch_feature::detach()
{
    deselect_VertexDimensions();
    detach_object(flat_);
    feature::detach();
}

void sketch_feature::attach(ENTITY* follow, int flag)
{
    attach_object(flat_, follow, flag);
    feature::attach(follow, flag);
}

void sketch_feature::collect_if_depends(ENTITY_LIST& list)
{
    if (flat_ != nullptr)
        flat_->collect_if_depends(list);
    feature::collect_if_depends(list);
}

bool sketch_feature::depends_on(const ENTITY_LIST& list) const
{
    return (flat_ != nullptr && flat_->depends_on(list)) || feature::depends_on(list);
}

// A sketch measured from a line's point depends on what the line follows
// (a projected edge follows the feature whose edge it projects): a change
// of that feature reaches the sketch, and through it the sketches measured
// from the sketch's own edges.
bool sketch_feature::references(const ENTITY_LIST& list, int flag) const
{
    if (is_type<snap_point_construction_line>(origin_snap_))
        if (const construction_line* line = static_cast<snap_point_construction_line*>(origin_snap_)->get_SourceLine();
            line != nullptr && line->references(list, flag))
            return true;
    return object_references(flat_, list, flag) || feature::references(list, flag);
}

void sketch_feature::get_Objects(ENTITY_LIST& list)
{
    if (flat_ != nullptr)
        list.add(flat_);
}

ENTITY* sketch_feature::get_SketchPlane() { return flat_ != nullptr ? flat_->get_SketchPlane() : nullptr; }

bool sketch_feature::is_on_part_base_plane() const
{
    const feature* before = get_PreviousFeature();
    return before != nullptr && before->get_PreviousFeature() == nullptr && is_sketch_plane(before);
}

// ---- parameters -----------------------------------------------------------------------------------------

bool sketch_feature::set_DoubleParameter(ParameterId id, double value, double& taken, int /*flag*/)
{
    const bool moved_centre = id >= centre_handle_base && id < centre_handle_base + count_;
    const int segment = moved_centre ? id - centre_handle_base : id;
    if (!valid_vertex(segment) || std::isnan(value))
        return false;
    const double radius = value > minimum_radius ? value : minimum_radius;
    taken = radius;
    // Judged as a handle's step is: a radius whose arc crosses another side
    // or turns the plate inside out is refused.
    bool set = false;
    const auto resize = [&](bool final) { return set_Radius(segment, radius, !moved_centre, final); };
    if (!take_JudgedStep(resize, set) || !set)
        return false;
    current_point_ = ~segment;
    return apply_to_Body();
}

bool sketch_feature::set_IntegerParameter(ParameterId /*id*/, int value, int& taken, int /*flag*/)
{
    taken = value;
    return true;
}

bool sketch_feature::set_SnapPointParameter(ParameterId id, ATTRIB* point, int /*flag*/)
{
    if (id != origin_snap_point_parameter)
        return false;
    set_field(origin_snap_, dynamic_cast<snap_point*>(point));
    update_VertexDimensions();
    return true;
}

bool sketch_feature::set_PositionParameter(ParameterId id, const SPAposition& position, SPAposition& taken, int flag,
                                           int extra)
{
    if (!std::isfinite(position.x()) || !std::isfinite(position.y()) || !std::isfinite(position.z()))
        return false;
    // A handle drag (flag 1) takes Ctrl and Shift as the views hold them now;
    // replays keep the keys they were given.
    if (SketchDragKeys held; flag == 1 && sketch_display_objects().held_keys(held.control, held.shift))
        drag_keys_ = held;
    if (id < 0) {
        const int segment = ~id;
        if (!valid_vertex(segment))
            return false;
        // The arc's middle, judged as a corner's step is: the arc it makes
        // may cross another side or turn the plate inside out. Tried on the
        // arrays first, the side made an arc or straight again only once
        // the step stands.
        bool moved = false;
        const auto move_middle = [&](bool final) { return move_MidPoint(segment, position, drag_keys_, final); };
        if (!take_JudgedStep(move_middle, moved) || !moved) {
            taken = get_MidPoint(segment);
            return false;
        }
        const bool applied = apply_to_Body();
        taken = get_MidPoint(segment);
        return applied;
    }
    if (id >= stored_vertex_base)
        return set_StoredPoint(id, position, taken);
    if (id >= placed_vertex_base) {
        const int vertex = id - placed_vertex_base;
        // Judged as a handle's step is (undo and redo, which replay these,
        // put back what was taken once and are not judged).
        bool placed = false;
        const auto place = [&](bool) { return place_Vertex(vertex, position); };
        if (!valid_vertex(vertex) || !take_JudgedStep(place, placed) || !placed)
            return false;
        update_VertexDimension(vertex);
        taken = get_VertexPosition(vertex);
        return apply_to_Body();
    }
    if (id >= centre_handle_base) {
        const int segment = id - centre_handle_base;
        if (!valid_vertex(segment))
            return false;
        // The arc carries its ends along: judged as a vertex move is, before
        // anything is bound to the snap point its centre lands on.
        bool moved = false;
        const auto move_arc = [&](bool final) {
            return move_ArcCenter(segment, position, flag != 0, final && extra != 0);
        };
        if (!take_JudgedStep(move_arc, moved) || !moved) {
            taken = get_ArcCenter(segment);
            return false;
        }
        // The arc's ends moved with it: they are measured where they are
        // now, so that solving the dimensions after the step keeps them.
        update_VertexDimension(segment);
        update_VertexDimension((segment + 1) % count_);
        current_point_ = id;
        const bool applied = apply_to_Body();
        taken = get_ArcCenter(segment);
        return applied;
    }
    if (!valid_vertex(id))
        return false;
    // A handle drag (flag 1) snaps; its last step (extra 1) binds the snap
    // point it landed on, which the vertex then follows. The vertices
    // measured from this one go along. A move that would leave the profile
    // crossing itself or running the other way round (the plate's solid
    // inside out) is refused and leaves the profile as it was, so the snap
    // point is bound only once the move stands.
    bool dragged = false;
    const auto drag_and_carry = [&](bool final) {
        const bool done = drag_Vertex(id, position, flag != 0, final && extra != 0, false, drag_keys_);
        carry_MeasuredVertices(id);
        return done;
    };
    if (!take_JudgedStep(drag_and_carry, dragged)) {
        taken = get_VertexPosition(id);
        return false;
    }
    last_moved_vertex_ = id;
    current_point_ = id;
    (void)apply_to_Body();
    update_VertexDimension(id);
    taken = get_VertexPosition(id);
    return dragged;
}

bool sketch_feature::set_PositionParameterTransformed(ParameterId id, const SPAposition& position, SPAposition& taken,
                                                      int flag, int extra)
{
    if (flat_ == nullptr)
        return false;
    SPAposition local;
    const bool done = set_PositionParameter(id, position * flat_->get_ModelToReferenceTransf(), local, flag, extra);
    taken = local * flat_->get_ReferenceToModelTransf();
    return done;
}

double sketch_feature::get_DoubleParameter(ParameterId id) const { return get_Radius(id); }

SPAposition sketch_feature::get_PositionParameter(ParameterId id) const
{
    if (id < 0)
        return get_MidPoint(~id);
    if (id >= stored_vertex_base)
        return get_StoredPoint(id);
    if (id >= placed_vertex_base)
        return get_VertexPosition(id - placed_vertex_base);
    if (id >= centre_handle_base)
        return get_ArcCenter(id - centre_handle_base);
    return get_VertexPosition(id);
}

SPAvector sketch_feature::get_VectorParameter(ParameterId id) const
{
    const SPAposition origin(0.0, 0.0, 0.0);
    if (id < 0)
        return get_MidPoint3D(~id) - origin;
    if (id >= stored_vertex_base) {
        const SPAposition stored = get_StoredPoint(id);
        return flat_ != nullptr ? stored * flat_->get_ReferenceToModelTransf() - origin : stored - origin;
    }
    if (id >= placed_vertex_base)
        return get_Vertex3DPosition(id - placed_vertex_base) - origin;
    if (id >= centre_handle_base)
        return get_ArcCenter3D(id - centre_handle_base) - origin;
    return get_Vertex3DPosition(id) - origin;
}

bool is_sketch_feature(const ENTITY* e) { return is_type<sketch_feature>(e); }

// ---- creation -------------------------------------------------------------------------------------------

outcome api_qvl_create_sketch_feature(smpart* part, ENTITY* plane, sketch_feature** out)
{
    sketch_feature* made = nullptr;
    const outcome result = api_run([&] {
        if (part == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "a sketch needs a part");
        std::string name = "Sketch";
        make_feature_name(part, name);
        made = new sketch_feature(part, name);
        flat_object* flat = nullptr;
        const outcome flat_made = api_qvl_create_flat_object(made, 0, true, plane, &flat);
        // Without its flat the sketch has nothing to carry its profile.
        if (!flat_made.ok() || flat == nullptr)
            sys_error(flat_made.ok() ? KERN_BAD_ARGUMENT : flat_made.error_number(),
                      flat_made.ok() ? std::string("the sketch's flat could not be made") : flat_made.message());
        made->set_FlatObject(flat);
    });
    if (result.ok() && out != nullptr)
        *out = made;
    return result;
}
