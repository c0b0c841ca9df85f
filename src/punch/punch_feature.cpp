/*
 * Holds the value, placement, regeneration and parameter side of a punch that cuts its hole
 * through a separate outline flat. Placement rests on a cached measure origin in sketch
 * coordinates plus two distances along the plane's axes; position setters work backwards from a
 * point to those distances. build_Outline makes the flat once, and regenerate_placement later
 * moves that flat's existing body to fit the current values instead of making a new one. Typed
 * parameters go through the same limiting setters as the code. Life-cycle calls pass to the
 * outline before the base class, so the two change state together.
 */
#include "punch/punch_feature.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_outline_builders.h"
#include "punch/punch_placement_links.h"

#include "model/framework/model_version.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/edge_vertex_changes.h"
#include "model/operations/feature_names.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/string_table.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"

#include <algorithm>
#include <cmath>

auto punch_feature::own_links()
{
    using P = punch_feature;
    // The outline flat prints no debug line: the sizes follow the plane.
    return link_table<P>(model_link(&P::measure_origin_, "get_MeasureOriginSnapPoint"), model_link(&P::outline_, nullptr),
                         model_link(&P::sketch_plane_, "get_SketchPlane"));
}

// The order here is the record's order. The kind has to come before the sizes hook, because
// restore_Sizes looks at kind_ to know how many values to read.
auto punch_feature::own_fields()
{
    using P = punch_feature;
    // Debug lines come from debug_fields, in the order the sizes are read.
    return model_record<P>(record_int(&P::kind_), record_hook(&P::save_Sizes, &P::restore_Sizes),
                           record_link(&P::measure_origin_), record_real(&P::distance1_), record_real(&P::distance2_),
                           record_link(&P::outline_), record_link(&P::sketch_plane_));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature, "punch_feature")

namespace {

// The panel slot that attach fills with this punch and that erase and detach empty again.
constexpr int punch_variables_panel = 3;
// String table ids for the feature name; build_Outline picks one by kind.
constexpr int ids_circular = 32991;     // "Circular"
constexpr int ids_rectangular = 32992;  // "Rectangular"
constexpr int ids_obround = 32993;      // "Obround"

// Without a plane both helpers give the identity, so plane and sketch coordinates coincide and the
// placement code needs no null checks of its own.
SPAtransf coordinate_transform(const sketch_plane* plane)
{
    return plane != nullptr ? plane->get_CoordinateTransform() : SPAtransf();
}
SPAtransf inverse_coordinate_transform(const sketch_plane* plane)
{
    return plane != nullptr ? plane->get_InverseCoordinateTransform() : SPAtransf();
}

}  // namespace

// Leaves the in-class defaults standing: a circular punch of diameter 5, stretched sizes 10 by 5,
// no rotation and insertion 4.
punch_feature::punch_feature() = default;

// Sizes and rotation start from the Designer's stored defaults. Each goes through its limit check
// with the in-class default as the second argument, so the member initialisers must already hold
// usable values. Both the round and the stretched defaults are loaded, since the kind can still be
// changed by set_Kind after construction.
punch_feature::punch_feature(smpart* part, std::string name) : feature(part, std::move(name))
{
    const punch::RoundPunchDefaults round = punch::load_round_punch_defaults();
    const punch::StretchedPunchDefaults stretched = punch::load_stretched_punch_defaults();
    diameter_ = older_punch::checked_size(round.diameter, diameter_);
    size_x_ = older_punch::checked_size(stretched.size_x, size_x_);
    size_y_ = older_punch::checked_size(stretched.size_y, size_y_);
    rotation_ = older_punch::checked_rotation(stretched.rotation_degrees, rotation_);
    insertion_ = older_punch::checked_insertion(stretched.insertion_point);
    set_StateBit0(true);
}

// ---- record ---------------------------------------------------------------------------------------

void punch_feature::save_Sizes(ENTITY_LIST& /*list*/) const
{
    // A circular punch writes one real, the other kinds three reals and an integer. restore_Sizes
    // must mirror this count and order exactly, or the links and distances that follow in the
    // record are read from the wrong place.
    if (kind_ == Kind::circular) {
        write_real(diameter_);
        return;
    }
    write_real(size_x_);
    write_real(size_y_);
    write_real(rotation_);
    write_int(insertion_);
}

void punch_feature::restore_Sizes(int /*version*/)
{
    // Relies on kind_ having been restored just before. The sizes of the other kind are not in the
    // record and keep what the constructor gave them.
    if (kind_ == Kind::circular) {
        diameter_ = older_punch::checked_size(read_real(), diameter_);
        return;
    }
    size_x_ = older_punch::checked_size(read_real(), size_x_);
    size_y_ = older_punch::checked_size(read_real(), size_y_);
    rotation_ = older_punch::checked_rotation(read_real(), rotation_);
    insertion_ = older_punch::checked_insertion(read_int());
}

void punch_feature::debug_fields(FILE* fp) const
{
    // Prints only the sizes that apply to the kind, the same choice save_Sizes makes; the
    // distances follow for both branches.
    if (kind_ != Kind::circular) {
        debug_real("Size X", size_x_, fp);
        debug_real("Size Y", size_y_, fp);
        debug_real("Rotation", rotation_, fp);
        debug_int("Insertion", insertion_, fp);
    } else {
        debug_real("Diameter", diameter_, fp);
    }
    debug_real("Distance 1", distance1_, fp);
    debug_real("Distance 2", distance2_, fp);
}

// Takes what own_fields does not carry in full: the sizes of both branches, since the record hook
// handles only those of the current kind, and the unsaved dimension switch and cached origin. A
// new unsaved member that copies or backups need has to be added here.
void punch_feature::copy_fields(const punch_feature& from)
{
    diameter_ = from.diameter_;
    size_x_ = from.size_x_;
    size_y_ = from.size_y_;
    rotation_ = from.rotation_;
    insertion_ = from.insertion_;
    dimension_display_ = from.dimension_display_;
    measure_origin_position_ = from.measure_origin_position_;
}

// ---- values ---------------------------------------------------------------------------------------

double punch_feature::set_Diameter(double value)
{
    // The current diameter is the check's second argument, and the return value is what is now
    // stored, which may differ from what was asked. The setters below follow the same pattern.
    // keep_value records a change only when the value differs.
    keep_value(diameter_, older_punch::checked_size(value, diameter_));
    return diameter_;
}
double punch_feature::set_SizeX(double value)
{
    keep_value(size_x_, older_punch::checked_size(value, size_x_));
    return size_x_;
}
double punch_feature::set_SizeY(double value)
{
    keep_value(size_y_, older_punch::checked_size(value, size_y_));
    return size_y_;
}
double punch_feature::set_Rotation(double degrees)
{
    keep_value(rotation_, older_punch::checked_rotation(degrees, rotation_));
    return rotation_;
}
int punch_feature::set_Insertion(int value)
{
    keep_value(insertion_, older_punch::checked_insertion(value));
    return insertion_;
}
void punch_feature::set_Distances(double d1, double d2)
{
    // NaN compares unequal to everything, so keep_value would store it every time. Each distance
    // is tested on its own: with NaN and 3, Distance 1 stays and Distance 2 becomes 3.
    if (!std::isnan(d1))
        keep_value(distance1_, d1);
    if (!std::isnan(d2))
        keep_value(distance2_, d2);
}

older_punch::Shape punch_feature::get_Shape() const
{
    // Filled by position: the three reals after the diameter are size X, size Y and rotation, and
    // a swap among them would still compile.
    return {kind_, diameter_, size_x_, size_y_, rotation_, insertion_};
}

ENTITY* punch_feature::get_SketchPlane() { return sketch_plane_; }

bool punch_feature::set_MeasureOriginSnapPoint(snap_point* point)
{
    // The link is stored even while a model file is being read or written. The cached position
    // then stays as it was until build_Outline or regenerate_placement refreshes it.
    keep_value(measure_origin_, point);
    if (get_whole_model_io())
        return true;
    return refresh_MeasureOrigin();
}

bool punch_feature::refresh_MeasureOrigin()
{
    return punch::read_measure_origin(measure_origin_, measure_origin_position_);
}

SPAposition punch_feature::get_ModelMeasureOrigin() const
{
    // The cached origin is in sketch coordinates, so it needs the sketch-to-model transform and
    // not the placement transform, which starts from plane coordinates.
    return sketch_plane_ != nullptr ? measure_origin_position_ * sketch_plane_->get_SketchToModelTransform()
                                    : measure_origin_position_;
}

// ---- placement ------------------------------------------------------------------------------------

SPAposition punch_feature::get_PlaneMeasureOrigin() const
{
    return measure_origin_position_ * inverse_coordinate_transform(sketch_plane_);
}

SPAposition punch_feature::get_PlanePosition() const
{
    // The distances run along the plane's own axes, so they are added in plane coordinates. An
    // origin at (10, 20, 0) with distances 5 and -3 gives (15, 17, 0).
    return get_PlaneMeasureOrigin() + SPAvector(distance1_, distance2_, 0.0);
}

// The same point carried back into sketch coordinates, the frame the outline is built in.
SPAposition punch_feature::get_Position() const { return get_PlanePosition() * coordinate_transform(sketch_plane_); }

SPAposition punch_feature::get_PlacedPosition() const
{
    // Goes from plane coordinates straight to the model; starting from get_Position would apply
    // the plane's coordinate transform as well.
    return sketch_plane_ != nullptr ? get_PlanePosition() * sketch_plane_->get_PlacementTransform()
                                    : get_PlanePosition();
}

SPAtransf punch_feature::get_OriginTranslation() const
{
    // Moves the plane's zero point to the measure origin. Its inverse below turns a plane position
    // into distances: with the origin at (10, 20, 0), the point (15, 17, 0) becomes (5, -3, 0).
    return translate_transf(get_PlaneMeasureOrigin() - SPAposition(0.0, 0.0, 0.0));
}

SPAtransf punch_feature::get_InverseOriginTranslation() const
{
    return translate_transf(SPAposition(0.0, 0.0, 0.0) - get_PlaneMeasureOrigin());
}

void punch_feature::get_Axes(SPAvector& x, SPAvector& y, SPAvector& z) const
{
    punch::unit_axes(coordinate_transform(sketch_plane_), x, y, z);
}

VERTEX_REFERENCE punch_feature::get_SketchPlaneOriginReference() const
{
    return sketch_plane_ != nullptr ? sketch_plane_->get_OriginReference() : VERTEX_REFERENCE();
}

VERTEX_REFERENCE punch_feature::get_SketchPlaneAxisDirectionReference() const
{
    return sketch_plane_ != nullptr ? sketch_plane_->get_AxisDirectionReference() : VERTEX_REFERENCE();
}

// Solves get_Position for the distances while the measure origin is held fixed, or moved first to
// a snap point found at the position. Rounding happens last, on the distances, so the punch may
// end up slightly off the requested point.
bool punch_feature::set_Position(const SPAposition& position, bool snap)
{
    const SPAposition p(position.x(), position.y(), 0.0);
    if (snap && sketch_plane_ != nullptr) {
        SPAposition snapped;
        int kind = 0;
        snap_point* found = nullptr;
        SPAposition local;
        // A snap counts only when the found point has a position and that differs from the cached
        // origin. The punch itself is passed to the search.
        if (sketch_plane_->snap_Position(p, 0, this, snapped, kind, found, 0xffff) && found != nullptr &&
            found->get_LocalPosition(local) && !is_equal(local, measure_origin_position_)) {
            // Only the cached position changes here; measure_origin_ still names the old point,
            // and the found one waits in pending_origin_. A refresh before the pending point is
            // taken over reads the old point's position back.
            measure_origin_position_ = local;
            pending_origin_ = found;
        }
    }
    // Has to come after the snapping above, because the inverse translation is built from the
    // cached origin. The distances are thus measured from the new origin and the punch stays under
    // the requested position.
    const SPAposition in_plane = (p * inverse_coordinate_transform(sketch_plane_)) * get_InverseOriginTranslation();
    const SPAposition rounded = punch::round_to_length_precision(in_plane);
    set_Distances(rounded.x(), rounded.y());
    return true;
}

bool punch_feature::set_PlanePosition(const SPAposition& position, bool snap)
{
    // Converts to sketch coordinates first, since set_Position expects them and drops z in that
    // frame.
    return set_Position(position * coordinate_transform(sketch_plane_), snap);
}

bool punch_feature::set_ModelPosition(const SPAposition& position, bool snap)
{
    // Chains the frames one step at a time: model to plane here, plane to sketch in
    // set_PlanePosition, and back to plane for the distances in set_Position.
    const SPAposition in_plane =
        sketch_plane_ != nullptr ? position * sketch_plane_->get_InversePlacementTransform() : position;
    return set_PlanePosition(in_plane, snap);
}

// ---- geometry -------------------------------------------------------------------------------------

int punch_feature::get_OutlinePoints(std::array<SPAposition, 4>& points) const
{
    // The insertion point and the axes are both in sketch coordinates, so the points come out in
    // the frame in which build_Outline makes the flat. The count is returned because callers
    // accept a stretched outline only with four corners.
    older_punch::OutlineFrame frame;
    frame.insertion = get_Position();
    get_Axes(frame.x, frame.y, frame.z);
    return older_punch::outline_points(get_Shape(), frame, points);
}

void punch_feature::get_Extent(double degrees, double& along_x, double& along_y) const
{
    older_punch::extent(get_Shape(), degrees, along_x, along_y);
}

int punch_feature::get_PreviewOutline(const SPAposition& insertion, const SPAvector& x, const SPAvector& y,
                                      const SPAvector& z, double thickness, older_punch::PreviewRow& on_plane,
                                      older_punch::PreviewRow& offset) const
{
    // On its front side the plane lies on the sheet's upper face, the sheet
    // under it; a punch without a plane stands on a new plane's side.
    const bool against = sketch_plane_ == nullptr || sketch_plane_->get_FrontSide();
    return older_punch::preview_outline(get_Shape(), {insertion, x, y, z}, thickness, against, on_plane, offset);
}

// The origin is refreshed before any point is computed, because the outline is placed from the
// cached position. The name is set before the flat is made, so it stays set even when the outline
// then fails.
outcome punch_feature::build_Outline(bool regenerate)
{
    int text = ids_circular;
    if (kind_ == Kind::rectangular)
        text = ids_rectangular;
    else if (kind_ == Kind::obround)
        text = ids_obround;
    std::string name = services::load_string(text);
    make_feature_name(get_SMPart(), name);
    set_FeatureName(name);

    (void)refresh_MeasureOrigin();
    std::array<SPAposition, 4> points{};
    const int count = get_OutlinePoints(points);
    flat_object* made = nullptr;
    const VERTEX_REFERENCE origin = get_SketchPlaneOriginReference();
    const VERTEX_REFERENCE axis = get_SketchPlaneAxisDirectionReference();
    outcome built;
    // The circle is made from its centre and radius, diameter 5 giving 2.5, and does not use the
    // points array. The stretched kinds need all four corners.
    if (kind_ == Kind::circular)
        built = create_punch_outline_circle(this, sketch_plane_, get_Position(), diameter_ * 0.5, origin, axis, 0,
                                            made);
    else if (kind_ == Kind::rectangular && count == 4)
        built = create_punch_outline_rectangle(this, sketch_plane_, points, origin, axis, made);
    else if (kind_ == Kind::obround && count == 4)
        built = create_punch_outline_obround(this, sketch_plane_, points, origin, axis, made);
    else
        return built;  // a kind without an outline makes none
    if (!built.ok() || made == nullptr)
        return built;
    // Stored only once the flat exists, so a failure leaves the link untouched. It must also be in
    // place before the part regenerates: regenerate_placement returns at once when there is no
    // outline.
    keep_value(outline_, made);
    made->set_OwningFeature(this);
    if (smpart* part = get_SMPart(); part != nullptr && regenerate)
        (void)regenerate_part(part);
    if (sketch_plane_ != nullptr)
        sketch_plane_->clear_SnapPoints();
    return built;
}

// ---- regeneration ---------------------------------------------------------------------------------

regen_status punch_feature::regenerate_placement()
{
    // The snap point may have moved since the last pass, so its position is read again before any
    // point is derived from it.
    if (!refresh_MeasureOrigin())
        return {regen_status::MISSING_INPUT, this};
    // A punch whose outline has not been built yet has nothing to place, which is not an error.
    if (outline_ == nullptr)
        return {regen_status::DONE, this};
    // The flat is placed first; its body is fitted to the new points only when that step is done
    // and without error.
    if (const regen_status placed = outline_->regenerate_placement(); !placed.is_done() || placed.is_error())
        return placed;
    std::array<SPAposition, 4> points{};
    const int count = get_OutlinePoints(points);
    BODY* body = outline_->get_Body1D();
    if (body == nullptr)
        return {regen_status::GEOMETRY_FAILED, this};
    // The two points are the centre and a point on the rim, so this one call takes up a change of
    // position as well as of diameter.
    if (kind_ == Kind::circular) {
        if (!refit_punch_outline_circle(body, points[0], points[1]))
            return {regen_status::GEOMETRY_FAILED, this};
        return {regen_status::DONE, this};
    }
    ENTITY_LIST vertices;
    // The corners are matched to the body's vertices by index, so both counts must be four and the
    // two orders must agree.
    if (count != 4 || !api_get_vertices(body, vertices).ok() || vertices.count() != 4)
        return {regen_status::GEOMETRY_FAILED, this};
    // A move that would fold an edge onto its neighbour is taken again once
    // the others have moved.
    std::vector<int> refused;
    // Corners already in place are skipped, so a pass with unchanged placement and sizes moves
    // nothing.
    for (int k = 0; k < 4; ++k) {
        auto* vertex = static_cast<VERTEX*>(vertices[k]);
        if (!is_equal(vertex->position(), points[static_cast<std::size_t>(k)]) &&
            !api_qvl_move_vertex(vertex, points[static_cast<std::size_t>(k)]))
            refused.push_back(k);
    }
    for (int k : refused)
        (void)api_qvl_move_vertex(static_cast<VERTEX*>(vertices[k]), points[static_cast<std::size_t>(k)]);
    return {regen_status::DONE, this};
}

// The outline flat is one of this feature's objects: the pass runs its flat
// stage right after this one, and that stage cuts the hole. Running it here
// as well would cut every hole twice, the second time through the engine's
// general boolean on a plate that already has the hole.
regen_status punch_feature::regenerate_flat() { return {regen_status::DONE, this}; }

regen_status punch_feature::regenerate_begin()
{
    return outline_ != nullptr ? outline_->regenerate_begin() : regen_status{regen_status::DONE, this};
}

regen_status punch_feature::regenerate_end()
{
    // Unlike regenerate_begin and regenerate_placement, which report done, a punch without an
    // outline ends the pass with a missing input.
    return outline_ != nullptr ? outline_->regenerate_end() : regen_status{regen_status::MISSING_INPUT, this};
}

// ---- life -----------------------------------------------------------------------------------------

bool punch_feature::set_Invalid(bool on)
{
    // Display objects are hidden when the punch becomes invalid, but clearing the flag does not
    // show them again from here. Suppression below works the same way.
    if (on)
        hide_DisplayObjects();
    if (outline_ != nullptr)
        outline_->set_Invalid(on);
    return feature::set_Invalid(on);
}

bool punch_feature::set_Suppressed(bool on)
{
    if (on)
        hide_DisplayObjects();
    if (outline_ != nullptr)
        outline_->set_Suppressed(on);
    // The base class's answer is dropped: this call reports success whatever it returns.
    feature::set_Suppressed(on);
    return true;
}

void punch_feature::erase()
{
    // The panel lets go of the punch first, so it does not go on showing a feature that is being
    // erased. The outline goes before the base class.
    panels_neighbour().set_panel_feature(punch_variables_panel, nullptr);
    hide_DisplayObjects();
    if (outline_ != nullptr)
        outline_->erase();
    feature::erase();
}

void punch_feature::detach()
{
    panels_neighbour().set_panel_feature(punch_variables_panel, nullptr);
    hide_DisplayObjects();
    if (outline_ != nullptr)
        outline_->detach();
    feature::detach();
}

void punch_feature::attach(ENTITY* follow, int flag)
{
    // The counterpart of detach: the panel gets this punch back and the outline is attached with
    // the same arguments. The display objects detach hid are not shown here.
    panels_neighbour().set_panel_feature(punch_variables_panel, this);
    if (outline_ != nullptr)
        outline_->attach(follow, flag);
    feature::attach(follow, flag);
}

void punch_feature::lose()
{
    // The punch owns its measure origin, so the snap point goes with it. The test avoids erasing
    // one that is already lost, and the link is cleared before the base class runs.
    if (measure_origin_ != nullptr && !measure_origin_->is_lost())
        measure_origin_->erase();
    measure_origin_ = nullptr;
    feature::lose();
}

void punch_feature::fixup_copy(ENTITY* copy) const
{
    feature::fixup_copy(copy);
    auto* copied = static_cast<punch_feature*>(copy);
    // The base class runs first, then the copy gets a snap point of its own. If both punches
    // shared one, losing either punch would erase the origin of the other.
    copied->measure_origin_ = measure_origin_ != nullptr ? measure_origin_->copy_to_Feature(copied, copied) : nullptr;
}

// ---- parameters -----------------------------------------------------------------------------------

double punch_feature::snapped_Distance(double value, bool along_x, int flag) const
{
    return punch::snapped_distance(outline_, value, along_x, flag);
}

bool punch_feature::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    // Starts as the requested value; the branches that snap or limit it overwrite it with what was
    // really stored. Ids not handled here answer true and change nothing.
    taken = value;
    if (std::isnan(value)) {
        // Refused: the value stays and the caller hears which.
        taken = get_DoubleParameter(id);
        return true;
    }
    switch (static_cast<int>(id)) {
    case distance1_id:
        taken = snapped_Distance(value, true, flag);
        keep_value(distance1_, taken);
        return true;
    case distance2_id:
        taken = snapped_Distance(value, false, flag);
        keep_value(distance2_, taken);
        return true;
    // The unrounded ids write the same members as the two above but skip the snapping, so an exact
    // distance can be set.
    case distance1_unrounded_id:
        keep_value(distance1_, value);
        return true;
    case distance2_unrounded_id:
        keep_value(distance2_, value);
        return true;
    case diameter_id:
        taken = set_Diameter(value);
        return true;
    case size_x_id:
        taken = set_SizeX(value);
        return true;
    case size_y_id:
        taken = set_SizeY(value);
        return true;
    case angle_id:
        taken = set_Rotation(value);
        return true;
    case insertion_id:
        // Converting a double outside the range of int is undefined, so the value is clamped to
        // one that fits before the insertion check sees it. The fraction is cut off: 4.9 becomes
        // 4.
        taken = set_Insertion(static_cast<int>(std::clamp(value, -1e9, 1e9)));
        return true;
    default:
        return true;
    }
}

bool punch_feature::set_IntegerParameter(ParameterId id, int value, int& taken, int /*flag*/)
{
    taken = value;
    if (static_cast<int>(id) == insertion_id)
        taken = set_Insertion(value);
    // The range test relies on circular being the first kind and obround the last. The caller
    // always hears the kind now held, even after a refusal. Only the member changes here; the
    // outline is not rebuilt.
    if (static_cast<int>(id) == kind_id) {
        // A kind the feature does not know keeps the kind it has.
        if (value >= static_cast<int>(Kind::circular) && value <= static_cast<int>(Kind::obround))
            set_Kind(static_cast<Kind>(value));
        taken = static_cast<int>(kind_);
    }
    return true;
}

bool punch_feature::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    taken = value;
    if (static_cast<int>(id) == dimension_display_id) {
        // Assigned directly and not through keep_value, as the switch is not part of the saved
        // record; the dimensions are then published again to match.
        dimension_display_ = value;
        publish_Dimensions();
        return true;
    }
    if (static_cast<int>(id) == suppressed_id)
        return feature::set_BooleanParameter(id, value, taken, flag);
    return true;
}

bool punch_feature::set_SnapPointParameter(ParameterId id, ATTRIB* point, int /*flag*/)
{
    if (static_cast<int>(id) != origin_id)
        return true;
    // The punch stays where it is: only its distances change.
    const SPAposition here = get_Position();
    // The position was taken first because it depends on the cached origin, which this call
    // replaces. On an unturned plane, with origin (0, 0) and distances 10 and 5, a new origin at
    // (4, 0) leaves distances 6 and 5. Snapping is on, so a snap point found at the punch's
    // position can become the pending origin.
    set_MeasureOriginSnapPoint(as_snap_point(point));
    return set_Position(here, true);
}

bool punch_feature::set_PositionParameter(ParameterId id, const SPAposition& position, SPAposition& taken, int flag,
                                          int /*extra*/)
{
    // Reports the position as requested, not the rounded one that set_Position reaches;
    // get_PositionParameter gives the real one. Other ids answer false here, where the number
    // setters answer true.
    taken = position;
    if (static_cast<int>(id) != origin_id)
        return false;
    return set_Position(position, flag != 0);
}

bool punch_feature::set_PositionParameterTransformed(ParameterId id, const SPAposition& position, SPAposition& taken,
                                                     int flag, int /*extra*/)
{
    taken = position;
    if (static_cast<int>(id) != origin_id)
        return false;
    // Same parameter as above, but the position arrives in model coordinates and goes through the
    // plane's inverse placement first.
    return set_ModelPosition(position, flag != 0);
}

double punch_feature::get_DoubleParameter(ParameterId id) const
{
    // The rounded and unrounded ids read the same member; they differ only when set. An unknown id
    // gives 0, which cannot be told from a real zero.
    switch (static_cast<int>(id)) {
    case distance1_id:
    case distance1_unrounded_id:
        return distance1_;
    case distance2_id:
    case distance2_unrounded_id:
        return distance2_;
    case diameter_id:
        return diameter_;
    case size_x_id:
        return size_x_;
    case size_y_id:
        return size_y_;
    case angle_id:
        return rotation_;
    case insertion_id:
        return insertion_;
    default:
        return 0.0;
    }
}

int punch_feature::get_IntegerParameter(ParameterId id) const
{
    if (static_cast<int>(id) == kind_id)
        return static_cast<int>(kind_);
    return static_cast<int>(id) == insertion_id ? insertion_ : 0;
}

SPAposition punch_feature::get_PositionParameter(ParameterId id) const
{
    return static_cast<int>(id) == origin_id ? get_Position() : SPAposition(0.0, 0.0, 0.0);
}

// ---- dependencies ---------------------------------------------------------------------------------

void punch_feature::collect_if_depends(ENTITY_LIST& list)
{
    // The punch depends on its outline, plane and measure origin besides what the base class
    // tracks. The three dependency methods list the same links and have to be kept in step when a
    // link is added.
    punch::collect_placement_dependents({outline_, sketch_plane_, measure_origin_}, list);
    feature::collect_if_depends(list);
}

bool punch_feature::depends_on(const ENTITY_LIST& list) const
{
    return punch::placement_depends_on({outline_, sketch_plane_, measure_origin_}, list) || feature::depends_on(list);
}

bool punch_feature::references(const ENTITY_LIST& list, int flag) const
{
    return punch::placement_references({outline_, sketch_plane_, measure_origin_}, list, flag) ||
           feature::references(list, flag);
}

void punch_feature::get_Objects(ENTITY_LIST& list)
{
    // Lists only the outline flat; the plane and the snap point are not added. The regeneration
    // pass reaches the flat, and so the cutting of the hole, through this list, because
    // regenerate_flat itself does nothing.
    if (outline_ != nullptr)
        list.add(outline_);
}

bool is_punch_feature(const ENTITY* e) { return is_type<punch_feature>(e); }
