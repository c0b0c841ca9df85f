/*
 * Gives a punch its place on a sketch plane, its outline and its formed bodies, as the ground the
 * separate kinds build on. The centre is two distances measured in the plane from a measure
 * origin, and the point setters run that chain backwards to find the distances. Regeneration reads
 * the measure origin, places the outline flat and only then moves its vertices or refits its
 * circle. Formed bodies belong to this feature: they are copied from the tool library's cache and
 * dropped before a new one is placed. The outline flat, sketch plane and measure origin also drive
 * the dependency queries.
 */
#include "punch/punch_feature_base.h"

#include "punch/active_punch_tool_library.h"
#include "punch/punch_cache.h"
#include "punch/punch_designer_options.h"
#include "punch/punch_display_seam.h"
#include "punch/punch_outline_builders.h"
#include "punch/punch_placement_links.h"
#include "punch/punch_tool_library.h"

#include "model/framework/model_version.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/edge_vertex_changes.h"
#include "model/operations/parameter_names.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/grid_snap.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"

#include <cmath>

auto punch_feature_ver2::own_links()
{
    using P = punch_feature_ver2;
    return link_table<P>(model_link(&P::measure_origin_, "get_MeasureOriginSnapPoint"),
                         model_link(&P::outline_flat_, "get_OutlineFlat"),
                         model_link(&P::sketch_plane_, "get_SketchPlane"));
}

auto punch_feature_ver2::own_fields()
{
    using P = punch_feature_ver2;
    // The order of the entries is the order in the record. The hook for the body lists must stay
    // between the sketch plane and the display flag, and the flag is part of the record only from
    // version 131 on.
    return model_record<P>(reserved_link(), record_link(&P::measure_origin_), record_real(&P::distance1_, "Distance 1"),
                           record_real(&P::distance2_, "Distance 2"), record_link(&P::outline_flat_),
                           record_link(&P::sketch_plane_), record_hook(&P::save_BodyLists, &P::restore_BodyLists),
                           record_flag(&P::dimension_display_, "Dimension Display").since(131));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_ver2, "punch_feature_ver2")

namespace {

// Marks a measure origin whose position is not known. has_MeasureOriginPosition compares against
// it, so a linked snap point alone does not count as a usable origin.
const SPAposition unset_measure_origin(123456789.0, 123456789.0, 123456789.0);

// Twenty-three of these steps make a full turn, so the point with index 23 would fall on the one
// with index 0.
constexpr double circle_display_step = 0.2731819698773733;  // 2π/23

}  // namespace

punch_feature_ver2::punch_feature_ver2() : dimension_display_(punch::designer_dimension_display()) {}

punch_feature_ver2::punch_feature_ver2(smpart* part, std::string name)
    : feature(part, std::move(name)), dimension_display_(punch::designer_dimension_display())
{
    set_StateBit0(true);
    // A punch is drawn for its whole life; one read from a file gets its
    // object at its first show.
    punch_display_objects().create(this);
}

// ---- record ---------------------------------------------------------------------------------------

// The plain kinds keep no bodies; the formed kinds (built later) own their
// lists. A file's bodies are read past and left to the file's own records.
void punch_feature_ver2::save_BodyLists(ENTITY_LIST& /*list*/) const
{
    // Two zero counts, one for each list that restore_BodyLists reads; writing fewer would shift
    // the fields after them.
    write_int(0);
    write_int(0);
}

void punch_feature_ver2::restore_BodyLists(int /*version*/)
{
    // Each list is a count followed by that many pointers. All of them have to be read, though
    // none is kept, or the display flag that follows would be read from the wrong place.
    for (int list = 0; list < 2; ++list) {
        const int count = read_int();
        for (int i = 0; i < count; ++i) {
            ENTITY* dropped = nullptr;
            read_ptr(dropped);
        }
    }
}

// ---- placement values -----------------------------------------------------------------------------

ENTITY* punch_feature_ver2::get_SketchPlane() { return sketch_plane_; }

void punch_feature_ver2::set_Distances(double d1, double d2)
{
    keep_value(distance1_, d1);
    keep_value(distance2_, d2);
}

bool punch_feature_ver2::set_MeasureOriginSnapPoint(snap_point* point)
{
    // While a whole model is being read or written only the link is set. The position is then read
    // later, since place_Outline calls update_MeasureOrigin before it uses it.
    set_field(measure_origin_, point);
    if (get_whole_model_io())
        return true;
    return update_MeasureOrigin();
}

bool punch_feature_ver2::update_MeasureOrigin()
{
    return punch::read_measure_origin(measure_origin_, measure_origin_position_);
}

bool punch_feature_ver2::has_MeasureOriginPosition() const
{
    return measure_origin_ != nullptr && !is_equal(measure_origin_position_, unset_measure_origin);
}

// Without a sketch plane this getter and the five after it answer the identity, so callers can
// chain them without a null test and plane coordinates then equal the coordinates they started
// from.
SPAtransf punch_feature_ver2::get_SketchPlaneTransform() const
{
    return sketch_plane_ != nullptr ? sketch_plane_->get_CoordinateTransform() : SPAtransf();
}
SPAtransf punch_feature_ver2::get_InverseSketchPlaneTransform() const
{
    return sketch_plane_ != nullptr ? sketch_plane_->get_InverseCoordinateTransform() : SPAtransf();
}
SPAtransf punch_feature_ver2::get_SketchPlanePlacementTransform() const
{
    return sketch_plane_ != nullptr ? sketch_plane_->get_PlacementTransform() : SPAtransf();
}
SPAtransf punch_feature_ver2::get_InverseSketchPlanePlacementTransform() const
{
    return sketch_plane_ != nullptr ? sketch_plane_->get_InversePlacementTransform() : SPAtransf();
}
SPAtransf punch_feature_ver2::get_SketchToModelTransform() const
{
    return sketch_plane_ != nullptr ? sketch_plane_->get_SketchToModelTransform() : SPAtransf();
}
SPAtransf punch_feature_ver2::get_ModelToSketchTransform() const
{
    return sketch_plane_ != nullptr ? sketch_plane_->get_ModelToSketchTransform() : SPAtransf();
}

SPAtransf punch_feature_ver2::get_MeasureOriginTransform() const
{
    // The stored position is taken into the plane's coordinates first, because the distances are
    // measured along the plane's own axes.
    const SPAposition in_plane = measure_origin_position_ * get_InverseSketchPlaneTransform();
    return translate_transf(in_plane - SPAposition(0.0, 0.0, 0.0));
}

SPAtransf punch_feature_ver2::get_InverseMeasureOriginTransform() const
{
    // Built directly as the opposite translation: for an origin at (10, 5) in the plane this moves
    // by (-10, -5), undoing get_MeasureOriginTransform.
    const SPAposition in_plane = measure_origin_position_ * get_InverseSketchPlaneTransform();
    return translate_transf(SPAposition(0.0, 0.0, 0.0) - in_plane);
}

// The offset is moved by the measure origin while still in the plane: distances 3 and 4 from an
// origin at (10, 5) give (13, 9). get_CenterPosition and get_PlacedCenterPosition both start from
// this point and differ only in the plane transform applied last.
SPAposition punch_feature_ver2::get_PlaneCenter() const { return get_OffsetPosition() * get_MeasureOriginTransform(); }
SPAposition punch_feature_ver2::get_CenterPosition() const { return get_PlaneCenter() * get_SketchPlaneTransform(); }
SPAposition punch_feature_ver2::get_PlacedCenterPosition() const
{
    return get_PlaneCenter() * get_SketchPlanePlacementTransform();
}
SPAposition punch_feature_ver2::get_MeasureOriginModelPosition() const
{
    return measure_origin_position_ * get_SketchToModelTransform();
}

void punch_feature_ver2::get_Axes(SPAvector& x, SPAvector& y, SPAvector& z) const
{
    punch::unit_axes(get_SketchPlaneTransform(), x, y, z);
}

void punch_feature_ver2::get_PlacedAxes(SPAvector& x, SPAvector& y, SPAvector& z) const
{
    punch::unit_axes(get_SketchPlanePlacementTransform(), x, y, z);
}

// Turns a point in sketch coordinates into the two distances, the reverse of get_CenterPosition.
// Snapping is optional, and if no snap is found the point is used as given. The measure origin
// must be up to date, as the distances are taken from its stored position.
bool punch_feature_ver2::set_PositionFromPoint(const SPAposition& point, bool snap, int mask)
{
    SPAposition p = point;
    if (snap && sketch_plane_ != nullptr) {
        SPAposition snapped;
        int kind = 0;
        snap_point* found = nullptr;
        if (sketch_plane_->snap_Position(point, 0, this, snapped, kind, found, mask)) {
            p = snapped;
            constexpr int grid_snap_kind = 32;
            const punch::DesignerSnap designer = punch::designer_snap();
            if (kind == grid_snap_kind && !designer.grid && designer.snap) {
                // What goes to the grid is the offset from the measure origin, not the point
                // itself. For an origin that lies off the sketch's grid this keeps the steps
                // counted from the origin. The z part passes unrounded.
                const SPAvector d = p - measure_origin_position_;
                p = measure_origin_position_ + SPAvector(round_to_grid(d.x(), designer.spacing),
                                                         round_to_grid(d.y(), designer.spacing), d.z());
            }
        }
    }
    // First into the plane, then relative to the measure origin: a point at (13, 9) in the plane
    // with the origin at (10, 5) gives distances 3 and 4. The plane's z is dropped when they are
    // stored.
    const SPAposition in_plane = (p * get_InverseSketchPlaneTransform()) * get_InverseMeasureOriginTransform();
    const SPAposition rounded = punch::round_to_length_precision(in_plane);
    set_Distances(rounded.x(), rounded.y());
    return true;
}

bool punch_feature_ver2::set_PositionFromModelPoint(const SPAposition& point, bool snap, int mask)
{
    return set_PositionFromPoint(point * get_ModelToSketchTransform(), snap, mask);
}

// Works only by snapping, since an origin has to be tied to a snap point and not to a bare
// position. It answers false without a plane, without a hit, or when the hit gives no local
// position.
bool punch_feature_ver2::set_MeasureOriginFromPoint(const SPAposition& point, bool snap, int mask)
{
    if (!snap || sketch_plane_ == nullptr)
        return false;
    SPAposition snapped;
    int kind = 0;
    snap_point* found = nullptr;
    if (!sketch_plane_->snap_Position(point, 0, this, snapped, kind, found, mask) || found == nullptr)
        return false;
    SPAposition local;
    if (!found->get_LocalPosition(local))
        return false;
    // Picking the present origin again is a success with nothing to do, which avoids another copy
    // of the same snap point. With no linked point the work goes on even if the positions agree.
    if (is_equal(local, measure_origin_position_) && measure_origin_ != nullptr)
        return true;
    measure_origin_position_ = local;
    // The old point is detached here only as long as no outline flat has been made.
    if (measure_origin_ != nullptr && outline_flat_ == nullptr)
        detach_SnapPoint(measure_origin_);
    // The feature links a copy of its own and not the point found, because lose erases the linked
    // point and must not take another object's point with it.
    snap_point* copy = found->copy_to_Feature(this, this);
    if (copy == nullptr)
        return false;
    return set_MeasureOriginSnapPoint(copy);
}

bool punch_feature_ver2::set_MeasureOriginFromModelPoint(const SPAposition& point, bool snap, int mask)
{
    return set_MeasureOriginFromPoint(point * get_ModelToSketchTransform(), snap, mask);
}

// The sketch plane is shared with the other punch, while the measure origin is copied so that each
// punch owns its own. If the other has no measure origin, or the copy fails, this punch keeps the
// one it had.
void punch_feature_ver2::copy_Position_from(const punch_feature_ver2& other)
{
    set_Distances(other.distance1_, other.distance2_);
    keep_value(sketch_plane_, other.sketch_plane_);
    keep_value(dimension_display_, other.dimension_display_);
    if (other.measure_origin_ != nullptr)
        if (snap_point* copy = other.measure_origin_->copy_to_Feature(this, this))
            set_MeasureOriginSnapPoint(copy);
}

// ---- what the kinds answer --------------------------------------------------------------------------

int punch_feature_ver2::get_Extent(SPAposition* /*positions*/) const { return 0; }

// A kind that does not override this reports that it has no shape, and the point arrays are left
// as they came.
bool punch_feature_ver2::build_Shape(const SPAposition&, const SPAvector&, const SPAvector&, const SPAvector&, double,
                                     PointArray&, PointArray&, int&) const
{
    return false;
}

void punch_feature_ver2::build_Circle(double diameter, const SPAposition& centre, const SPAvector& x,
                                      const SPAvector& y, const SPAvector& z, double thickness, PointArray& a,
                                      PointArray& b) const
{
    // The second ring lies one thickness from the first, along -z on the plane's front side and
    // along +z on its back. For a thickness of 2 that is -2z or +2z; having no plane counts as
    // front.
    const SPAvector lift = (sketch_plane_ != nullptr && !sketch_plane_->get_FrontSide() ? 1.0 : -1.0) * thickness * z;
    const double r = diameter / 2.0;
    for (int i = 0; i < circle_display_points; ++i) {
        const double angle = i * circle_display_step;
        const auto at = static_cast<std::size_t>(i);
        a[at] = centre + (r * std::cos(angle)) * x + (r * std::sin(angle)) * y;
        b[at] = a[at] + lift;
    }
}

// Fails on purpose, so that update_Outline reports an error for a kind that has neither an outline
// flat nor its own way to build one.
outcome punch_feature_ver2::build_Outline()
{
    return api_run([] { sys_error(KERN_NOT_AVAILABLE, "this punch kind has no outline of its own"); });
}

void punch_feature_ver2::get_Size(double& /*x*/, double& /*y*/) const {}
void punch_feature_ver2::get_SizeAtAngle(double /*degrees*/, double& /*x*/, double& /*y*/) const {}

// Builds the outline on the first call only; later calls regenerate the part around the flat that
// exists. The returned outcome speaks for the build alone, not for the regeneration. The plane's
// snap points are cleared last, once the geometry has moved.
outcome punch_feature_ver2::update_Outline()
{
    if (outline_flat_ == nullptr) {
        const outcome built = build_Outline();
        if (!built.ok())
            return built;
    }
    if (smpart* part = get_SMPart())
        (void)regenerate_part(part);
    if (sketch_plane_ != nullptr)
        sketch_plane_->clear_SnapPoints();
    return outcome();
}

// Links the flat in both directions, so that the feature finds its outline and the flat knows its
// owner. A failed build, or one that made nothing, leaves the links alone, and the outcome is
// passed through for the caller to return.
outcome punch_feature_ver2::adopt_Outline(const outcome& built, flat_object* made)
{
    if (built.ok() && made != nullptr) {
        set_OutlineFlat(made);
        made->set_OwningFeature(this);
    }
    return built;
}

// The measure origin is read again before the centre is asked for, as get_CenterPosition works
// from the stored position. The builder takes a radius: a diameter of 5 is passed as 2.5.
outcome punch_feature_ver2::build_OutlineCircle(double diameter)
{
    (void)update_MeasureOrigin();
    flat_object* made = nullptr;
    const outcome built = create_punch_outline_circle(
        this, sketch_plane_, get_CenterPosition(), diameter / 2.0,
        sketch_plane_ != nullptr ? sketch_plane_->get_OriginReference() : VERTEX_REFERENCE(),
        sketch_plane_ != nullptr ? sketch_plane_->get_AxisDirectionReference() : VERTEX_REFERENCE(), 0, made);
    return adopt_Outline(built, made);
}

// An empty result stands for no flat, no body or a failed listing alike. The order is the kernel's
// listing order, and move_Corners relies on it by pairing vertex i with corner i.
std::vector<VERTEX*> punch_feature_ver2::outline_vertices() const
{
    std::vector<VERTEX*> vertices;
    if (outline_flat_ == nullptr || outline_flat_->get_Body1D() == nullptr)
        return vertices;
    ENTITY_LIST listed;
    if (!api_get_vertices(outline_flat_->get_Body1D(), listed).ok())
        return vertices;
    for (ENTITY* e : listed)
        vertices.push_back(static_cast<VERTEX*>(e));
    return vertices;
}

bool punch_feature_ver2::move_OutlineVertex(int index, const SPAposition& position)
{
    const std::vector<VERTEX*> vertices = outline_vertices();
    if (vertices.empty())
        return false;
    // An index out of range is pulled to the nearest end: with four vertices, 7 becomes 3 and -1
    // becomes 0. The empty list must be ruled out first, or the upper bound would be -1.
    const int at = std::min(std::max(index, 0), static_cast<int>(vertices.size()) - 1);
    VERTEX* vertex = vertices[static_cast<std::size_t>(at)];
    // A vertex already in place counts as moved, which spares the kernel call when nothing has
    // changed.
    if (is_equal(vertex->position(), position))
        return true;
    return api_qvl_move_vertex(vertex, position);
}

// A status that is not done, or is done with an error, is handed back as it is, so the cause still
// names the object that reported it.
regen_status punch_feature_ver2::place_OutlineFlat()
{
    if (outline_flat_ == nullptr)
        return {regen_status::DONE, this};
    const regen_status placed = outline_flat_->regenerate_placement();
    if (!placed.is_done() || placed.is_error())
        return placed;
    return {regen_status::DONE, this};
}

// The common frame for the three ways of fitting an outline. The measure origin comes first
// because the corners are derived from it, and the flat is placed before the callback moves any
// geometry in it.
regen_status punch_feature_ver2::place_Outline(const std::function<regen_status()>& move_outline)
{
    if (!update_MeasureOrigin())
        return {regen_status::MISSING_INPUT, this};
    // Nothing to move is no error at this stage; regenerate_flat and regenerate_end are the ones
    // to report a missing outline.
    if (outline_flat_ == nullptr)
        return {regen_status::DONE, this};
    if (const regen_status flat = place_OutlineFlat(); !flat.is_done() || flat.is_error())
        return flat;
    return move_outline();
}

// Asks for the extent inside the callback, so that get_Extent sees the measure origin just read. A
// kind's get_Extent may write no more than display_capacity positions, and its count must equal
// the outline's vertex count.
regen_status punch_feature_ver2::place_Vertices()
{
    return place_Outline([this] {
        std::array<SPAposition, display_capacity> extent{};
        const int count = get_Extent(extent.data());
        return move_Corners(std::span<const SPAposition>(extent.data(), static_cast<std::size_t>(count)));
    });
}

// For callers that have worked out the corners themselves. They are computed before the measure
// origin is read again here, so the caller must have it up to date.
regen_status punch_feature_ver2::place_Corners(std::span<const SPAposition> corners)
{
    return place_Outline([&] { return move_Corners(corners); });
}

// For outlines that are a single circle. The refit works from the first two extent positions and
// the returned count is not looked at, so a kind using this must fill both.
regen_status punch_feature_ver2::place_OutlineCircle()
{
    return place_Outline([this] {
        std::array<SPAposition, display_capacity> extent{};
        get_Extent(extent.data());
        if (!refit_punch_outline_circle(outline_flat_->get_Body1D(), extent[0], extent[1]))
            return regen_status{regen_status::GEOMETRY_FAILED, this};
        return regen_status{regen_status::DONE, this};
    });
}

regen_status punch_feature_ver2::move_Corners(std::span<const SPAposition> corners)
{
    // Corners and vertices are paired by index, so the counts must agree before anything moves:
    // four corners against an outline of five vertices fail with the outline untouched.
    const int count = static_cast<int>(corners.size());
    if (static_cast<int>(outline_vertices().size()) != count)
        return {regen_status::GEOMETRY_FAILED, this};
    // A vertex whose move would fold an edge onto its neighbour is taken
    // again once the others have moved.
    std::vector<int> refused;
    for (int i = 0; i < count; ++i)
        if (!move_OutlineVertex(i, corners[static_cast<std::size_t>(i)]))
            refused.push_back(i);
    // One second round only. If corner 0 was refused while 1 to 3 moved, it is tried again against
    // their new places; a further refusal is a geometry failure.
    for (int i : refused)
        if (!move_OutlineVertex(i, corners[static_cast<std::size_t>(i)]))
            return {regen_status::GEOMETRY_FAILED, this};
    return {regen_status::DONE, this};
}

double punch_feature_ver2::snapped_Distance(double value, bool along_x, int flag) const
{
    return punch::snapped_distance(outline_flat_, value, along_x, flag);
}

// ---- regeneration ---------------------------------------------------------------------------------

regen_status punch_feature_ver2::regenerate_placement() { return {regen_status::DONE, this}; }

// Formed bodies are dropped even when the outline turns out to be missing, so no form from an
// earlier pass stays behind.
regen_status punch_feature_ver2::regenerate_flat()
{
    delete_Bodies();
    if (outline_flat_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    return {regen_status::DONE, this};
}

regen_status punch_feature_ver2::regenerate_solid()
{
    delete_Bodies();
    return {regen_status::DONE, this};
}

regen_status punch_feature_ver2::regenerate_alignment() { return {regen_status::DONE, this}; }

regen_status punch_feature_ver2::regenerate_begin() { return {regen_status::DONE, this}; }

regen_status punch_feature_ver2::regenerate_end()
{
    // Checked before the display objects are rebuilt, so a punch without an outline reports
    // missing input and its display is not rebuilt here.
    if (outline_flat_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    rebuild_DisplayObjects();
    return {regen_status::DONE, this};
}

// The outline flat's bodies are the flat's; the formed bodies are this
// feature's own.
void punch_feature_ver2::delete_Bodies()
{
    if (formed_bodies_.empty())
        return;
    // A body already lost is passed over, as it must not be deleted a second time; the list is
    // emptied afterwards so that no pointer to a deleted body remains.
    for (BODY* body : formed_bodies_)
        if (body != nullptr && !body->is_lost())
            (void)api_delent(body);
    set_field(formed_bodies_, std::vector<BODY*>());
}

regen_status punch_feature_ver2::place_FormedBody(punch::PunchToolKind kind, std::span<const double> values,
                                                  bool pop_down, const SPAtransf& in_plane)
{
    // Every pass starts from no formed body, whatever the sheet: a thin or
    // missing sheet must not leave an earlier pass's form in the part.
    delete_Bodies();
    const double t = get_Thickness();
    punch::punch_tool_library* library = punch::ActivePunchToolLibrarySlot::get().get_punch_tool_library();
    if (library == nullptr)
        return {regen_status::MISSING_INPUT, this};
    // The thickness belongs to the lookup along with the kind and values, so the same punch on a
    // sheet of another thickness asks for another form.
    punch::punch_cache* cache = library->find_Cache(kind, values, t);
    if (cache == nullptr || !cache->has_Body())
        return {regen_status::MISSING_INPUT, this};
    // The direction is set on the cache before each copy, because the cache belongs to the library
    // and may last have served a punch of the other direction.
    cache->set_PopDown(pop_down);
    BODY* body = cache->copy_Body();
    if (body == nullptr)
        return {regen_status::GEOMETRY_FAILED, this};
    // Transforms apply from left to right. For a punch that does not pop down, z is mirrored and
    // then lowered by the thickness: with t = 1 the layer from -1 to 0 maps onto itself, while a
    // form reaching down to -3 ends at 2, on the other side.
    SPAtransf placement;
    if (!pop_down)
        placement = reflect_transf(SPAvector(0.0, 0.0, 1.0)) * translate_transf(SPAvector(0.0, 0.0, -t));
    // in_plane comes before the move to the centre, so a turn about the origin in it turns the
    // punch about its own centre and does not swing it around the plane's origin.
    placement = placement * in_plane * translate_transf(get_PlaneCenter() - SPAposition(0.0, 0.0, 0.0));
    // Without a sketch plane the punch lies on the sheet's front.
    if (sketch_plane_ != nullptr && !sketch_plane_->get_FrontSide())
        placement = placement * translate_transf(SPAvector(0.0, 0.0, t));
    // The plane's placement comes last because every step before it is in plane coordinates.
    placement = placement * get_SketchPlanePlacementTransform();
    entitymap* map = nullptr;
    // The placement goes into the geometry: the body then answers boxes,
    // volumes and booleans in model coordinates as it is.
    if (!api_apply_transf(body, placement).ok() || !api_remove_transf(body).ok() ||
        !api_qvl_create_entitymap(&map, body, this).ok()) {
        (void)api_delent(body);
        return {regen_status::GEOMETRY_FAILED, this};
    }
    // Only a fully placed body joins the list. Until this point nothing else refers to the copy,
    // which is why the failure branch above has to delete it itself.
    std::vector<BODY*> bodies = formed_bodies_;
    bodies.push_back(body);
    set_field(formed_bodies_, std::move(bodies));
    return {regen_status::DONE, this};
}

// The formed bodies go whether the flag is turned on or off; place_FormedBody makes them anew. The
// outline flat follows the same flag.
bool punch_feature_ver2::set_Invalid(bool on)
{
    if (outline_flat_ != nullptr)
        outline_flat_->set_Invalid(on);
    delete_Bodies();
    return feature::set_Invalid(on);
}

bool punch_feature_ver2::set_Suppressed(bool on)
{
    // Done before the base class takes the new state, so the rebuild still runs under the old one.
    // Turning suppression off does no rebuild here; regenerate_end does that.
    if (on)
        rebuild_DisplayObjects();
    if (outline_flat_ != nullptr)
        outline_flat_->set_Suppressed(on);
    delete_Bodies();
    feature::set_Suppressed(on);
    return true;
}

// The panel is released first, so it no longer refers to a punch being taken apart, and the base
// class finishes once flat, bodies and display are gone.
void punch_feature_ver2::erase()
{
    panels_neighbour().set_panel_feature(punch_panel, nullptr);
    if (outline_flat_ != nullptr)
        outline_flat_->erase();
    delete_Bodies();
    // Even a suppressed punch leaves the views when it is erased.
    hide_DisplayObjects();
    feature::erase();
}

void punch_feature_ver2::detach()
{
    panels_neighbour().set_panel_feature(punch_panel, nullptr);
    if (outline_flat_ != nullptr)
        outline_flat_->detach();
    delete_Bodies();
    feature::detach();
    // An undone punch leaves the views even when it is suppressed.
    hide_DisplayObjects();
}

// The counterpart of detach: the panel points at this punch again and the flat returns before the
// feature does. It builds no formed bodies, although detach deleted them.
void punch_feature_ver2::attach(ENTITY* follow, int flag)
{
    panels_neighbour().set_panel_feature(punch_panel, this);
    if (outline_flat_ != nullptr)
        outline_flat_->attach(follow, flag);
    feature::attach(follow, flag);
}

// The measure origin is this feature's own copy, so it is erased here unless it is already lost.
// The outline flat is not touched.
void punch_feature_ver2::lose()
{
    if (measure_origin_ != nullptr && !measure_origin_->is_lost())
        measure_origin_->erase();
    measure_origin_ = nullptr;
    for (BODY* body : formed_bodies_)
        if (body != nullptr && !body->is_lost())
            (void)api_delent(body);
    formed_bodies_.clear();
    feature::lose();
}

// ---- parameters -----------------------------------------------------------------------------------

std::string punch_feature_ver2::get_ParameterText(int id) const
{
    // The text shows the distance without its sign, so -12.5 reads as 12.5; get_DoubleParameter
    // still answers the signed value.
    if (id == distance1_id)
        return punch::parameter_text(id, std::fabs(distance1_));
    if (id == distance2_id)
        return punch::parameter_text(id, std::fabs(distance2_));
    return get_parameter_name(static_cast<ParameterId>(id));
}

// A distance can be set through two ids: one snaps the value and reports the snapped result in
// taken, the other stores it exactly as given. NaN is handed to the base class before either
// distance can be touched. Ids not known here are accepted without storing anything.
bool punch_feature_ver2::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    taken = value;
    if (std::isnan(value))
        return feature::set_DoubleParameter(id, value, taken, flag);
    switch (static_cast<int>(id)) {
    case distance1_id:
        taken = snapped_Distance(value, true, flag);
        keep_value(distance1_, taken);
        return true;
    case distance2_id:
        taken = snapped_Distance(value, false, flag);
        keep_value(distance2_, taken);
        return true;
    case distance1_unrounded_id:
        keep_value(distance1_, value);
        return true;
    case distance2_unrounded_id:
        keep_value(distance2_, value);
        return true;
    default:
        return true;
    }
}

bool punch_feature_ver2::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    // The insertion point is fixed: whatever is asked for, 4 is reported as taken, and
    // get_IntegerParameter answers the same. Nothing is stored for any id.
    taken = static_cast<int>(id) == insertion_point_id ? 4 : value;
    return true;
}

bool punch_feature_ver2::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    taken = value;
    if (static_cast<int>(id) == dimension_display_id) {
        set_DimensionDisplay(value);
        return true;
    }
    // Suppression goes through the base class; other ids are accepted without effect.
    if (static_cast<int>(id) == suppressed_id)
        return feature::set_BooleanParameter(id, value, taken, flag);
    return true;
}

bool punch_feature_ver2::set_SnapPointParameter(ParameterId id, ATTRIB* point, int /*flag*/)
{
    if (static_cast<int>(id) == origin_id)
        set_MeasureOriginSnapPoint(as_snap_point(point));
    return true;
}

bool punch_feature_ver2::set_PositionParameter(ParameterId id, const SPAposition& position, SPAposition& taken,
                                               int flag, int /*extra*/)
{
    taken = position;
    // An undo or redo (flag 0) puts back the position it recorded: snapping
    // it again could pull it onto a snap point beside it.
    if (static_cast<int>(id) == origin_id)
        return set_PositionFromPoint(position, flag != 0, 0xffff);
    // Both distances are taken as given, with no snapping or rounding, and z is ignored.
    if (static_cast<int>(id) == both_distances_id) {
        set_Distances(position.x(), position.y());
        return true;
    }
    return false;
}

bool punch_feature_ver2::set_PositionParameterTransformed(ParameterId id, const SPAposition& position,
                                                          SPAposition& taken, int /*flag*/, int /*extra*/)
{
    taken = position;
    // The point is in model coordinates here and is always snapped, with the Designer's filter,
    // whatever the flag.
    if (static_cast<int>(id) == origin_id)
        return set_PositionFromModelPoint(position, true, punch::designer_snap_filter());
    return false;
}

double punch_feature_ver2::get_DoubleParameter(ParameterId id) const
{
    // Both ids of a distance read the same member; they differ only in how a new value is set.
    switch (static_cast<int>(id)) {
    case distance1_id:
    case distance1_unrounded_id:
        return distance1_;
    case distance2_id:
    case distance2_unrounded_id:
        return distance2_;
    default:
        return 0.0;
    }
}

int punch_feature_ver2::get_IntegerParameter(ParameterId id) const
{
    return static_cast<int>(id) == insertion_point_id ? 4 : 0;
}

SPAposition punch_feature_ver2::get_PositionParameter(ParameterId id) const
{
    if (static_cast<int>(id) == origin_id)
        return get_CenterPosition();
    if (static_cast<int>(id) == both_distances_id)
        return get_OffsetPosition();
    return {0.0, 0.0, 0.0};
}

SPAvector punch_feature_ver2::get_VectorParameter(ParameterId id) const
{
    // The placed centre as a vector from the origin. get_PositionParameter answers the same id
    // through the plane's coordinate transform instead of its placement.
    if (static_cast<int>(id) == origin_id)
        return get_PlacedCenterPosition() - SPAposition(0.0, 0.0, 0.0);
    return {0.0, 0.0, 0.0};
}

// ---- dependencies -------------------------------------------------------------------------------------

void punch_feature_ver2::collect_if_depends(ENTITY_LIST& list)
{
    // The same three links are listed here, in depends_on and in references. A new link that
    // places the punch has to be added to all three, or the queries would disagree.
    punch::collect_placement_dependents({outline_flat_, sketch_plane_, measure_origin_}, list);
    feature::collect_if_depends(list);
}

bool punch_feature_ver2::depends_on(const ENTITY_LIST& list) const
{
    return punch::placement_depends_on({outline_flat_, sketch_plane_, measure_origin_}, list) ||
           feature::depends_on(list);
}

bool punch_feature_ver2::references(const ENTITY_LIST& list, int flag) const
{
    return punch::placement_references({outline_flat_, sketch_plane_, measure_origin_}, list, flag) ||
           feature::references(list, flag);
}

void punch_feature_ver2::get_Objects(ENTITY_LIST& list)
{
    if (outline_flat_ != nullptr)
        list.add(outline_flat_);
}

void punch_feature_ver2::collect_Bodies3D(ENTITY_LIST& list)
{
    feature::collect_Bodies3D(list);
    // The list receives copies, so a caller can change or delete them without harming the
    // feature's own bodies. The copies are not recorded here, and one that fails is left out.
    for (BODY* body : formed_bodies_) {
        BODY* copy = nullptr;
        if (body != nullptr && api_copy_body(body, copy).ok())
            list.add(copy);
    }
}

void punch_feature_ver2::fixup_copy(ENTITY* copy) const
{
    feature::fixup_copy(copy);
    auto* copied = static_cast<punch_feature_ver2*>(copy);
    // Clears pointers only and deletes nothing: the bodies belong to the source, and with both
    // features listing them they would be deleted twice.
    copied->formed_bodies_.clear();
    // The copy needs a measure origin of its own, since lose erases the linked point and would
    // otherwise take the source's.
    copied->measure_origin_ = measure_origin_ != nullptr ? measure_origin_->copy_to_Feature(copied, copied) : nullptr;
}

bool is_punch_feature_ver2(const ENTITY* e) { return is_type<punch_feature_ver2>(e); }
