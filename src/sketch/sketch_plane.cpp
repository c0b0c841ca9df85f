/*
 * Keeps a sketch plane's two frames up to date and manages the construction entities drawn on it.
 * Both frames come from an origin and an axis vertex reference: the coordinate frame from their
 * sketch positions, the placement frame from where they lie in the model. The construction
 * entities form a doubly linked list between oldest_ and newest_, and each change to it also drops
 * the remembered snap positions. Regeneration runs in stages: the coordinate frame is rebuilt
 * before the entities that rely on it, and the end stage redoes both frames and asks for another
 * pass if a line moved.
 */
#include "sketch/sketch_plane.h"

#include "model/objects/flat_object.h"
#include "model/part/flats_by_plane.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/construction_entity.h"
#include "sketch/construction_line.h"
#include "sketch/grid_snap.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/snap_point.h"

#include <cmath>
#include <unordered_set>

KERNEL_ENTITY_DEF_RECORD(sketch_plane, "sketch_plane")

bool is_sketch_plane(const ENTITY* e) { return is_type<sketch_plane>(e); }

// Each reference is stored as its three parts, vertex, generation count and side;
// get_OriginReference and get_AxisDirectionReference put them together again on demand.
sketch_plane::sketch_plane(smpart* part, std::string name, const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& axis,
                           int axis_type)
    : feature(part, std::move(name)), origin_vertex_(origin.get_Vertex()),
      origin_generation_(origin.get_GenerationCount()), origin_side_(origin.get_Side()),
      axis_vertex_(axis.get_Vertex()), axis_generation_(axis.get_GenerationCount()), axis_side_(axis.get_Side()),
      axis_type_(axis_type)
{
    set_StateBit3(true);  // placed on the sheet face its side names
    // The axes, grid and snap points are drawn for the plane's whole life.
    sketch_display_objects().create(this);
}

VERTEX_REFERENCE sketch_plane::get_OriginReference() const
{
    return {origin_vertex_, origin_generation_, origin_side_};
}

VERTEX_REFERENCE sketch_plane::get_AxisDirectionReference() const
{
    return {axis_vertex_, axis_generation_, axis_side_};
}

// ---- settings ------------------------------------------------------------------------------------------------

void sketch_plane::set_GridSpacingX(double spacing)
{
    set_field(grid_x_, limited_spacing(spacing, grid_spacing_limit));
}
void sketch_plane::set_GridSpacingY(double spacing)
{
    set_field(grid_y_, limited_spacing(spacing, grid_spacing_limit));
}
void sketch_plane::set_SnapSpacingX(double spacing)
{
    set_field(snap_x_, limited_spacing(spacing, snap_spacing_limit));
}
void sketch_plane::set_SnapSpacingY(double spacing)
{
    set_field(snap_y_, limited_spacing(spacing, snap_spacing_limit));
}

// Goes through the setters, so the spacings pass their limits again. The references, frames and
// construction entities stay this plane's own.
void sketch_plane::copy_GridSettings(const sketch_plane& other)
{
    set_GridOn(other.grid_on_);
    set_GridSpacingX(other.grid_x_);
    set_GridSpacingY(other.grid_y_);
    set_SnapOn(other.snap_on_);
    set_SnapSpacingX(other.snap_x_);
    set_SnapSpacingY(other.snap_y_);
    set_FrontSide(other.front_side_);
}

// ---- construction entity list --------------------------------------------------------------------------------

void sketch_plane::add_ConstructionEntity(construction_entity* e)
{
    // Dropped even when e is null, so a caller can count on fresh snap positions after any call.
    forget_SnapPositions();
    if (e == nullptr)
        return;
    e->set_SketchPlane(this);
    // "Next" leads to the older neighbour and "previous" to the newer one. Adding B to a list
    // holding just A gives B next A and A previous B, with newest_ at B and oldest_ still at A.
    e->set_NextConstructionEntity(newest_);
    e->set_PreviousConstructionEntity(nullptr);
    if (newest_ != nullptr)
        newest_->set_PreviousConstructionEntity(e);
    // In an empty list the new entity is both ends, so both pointers are set to it.
    if (oldest_ == nullptr)
        set_FirstConstructionEntity(e);
    set_ConstructionEntity(e);
}

// Places e just on the newer side of the anchor, or at the oldest end when there is no anchor.
// With A oldest and C newest, inserting B at anchor A gives A, B, C from oldest to newest. The
// anchor must be in this plane's list already.
void sketch_plane::insert_ConstructionEntity(construction_entity* e, construction_entity* anchor)
{
    forget_SnapPositions();
    if (e == nullptr)
        return;
    e->set_SketchPlane(this);
    if (anchor == nullptr) {
        e->set_PreviousConstructionEntity(oldest_);
        e->set_NextConstructionEntity(nullptr);
        if (oldest_ != nullptr)
            oldest_->set_NextConstructionEntity(e);
        if (newest_ == nullptr)
            set_ConstructionEntity(e);
        set_FirstConstructionEntity(e);
        return;
    }
    // The anchor's newer neighbour is read before the anchor's link is overwritten; afterwards it
    // could no longer be reached from the anchor.
    construction_entity* newer = anchor->get_PreviousConstructionEntity();
    e->set_NextConstructionEntity(anchor);
    e->set_PreviousConstructionEntity(newer);
    anchor->set_PreviousConstructionEntity(e);
    if (newer != nullptr)
        newer->set_NextConstructionEntity(e);
    // Only the newest end can move here: e goes on the newer side of the anchor, so oldest_ stays
    // right.
    if (newest_ == anchor)
        set_ConstructionEntity(e);
}

void sketch_plane::remove_ConstructionEntity(construction_entity* e)
{
    forget_SnapPositions();
    if (e == nullptr)
        return;
    // Both neighbours are read first, then joined to each other. At an end of the list one of them
    // is null, and the matching end pointer moves to the other.
    construction_entity* older = e->get_NextConstructionEntity();
    construction_entity* newer = e->get_PreviousConstructionEntity();
    if (older != nullptr)
        older->set_PreviousConstructionEntity(newer);
    if (newer != nullptr)
        newer->set_NextConstructionEntity(older);
    // Removing the sole entity finds both neighbours null, so newest_ and oldest_ both become null
    // and the list is empty.
    if (newest_ == e)
        set_ConstructionEntity(older);
    if (oldest_ == e)
        set_FirstConstructionEntity(newer);
    // The links are cleared so that e cannot lead a later walk back into this list. Its pointer to
    // the sketch plane is left as it was.
    e->set_NextConstructionEntity(nullptr);
    e->set_PreviousConstructionEntity(nullptr);
}

// Lists the entities from oldest to newest. The set of those seen ends the walk if a damaged link
// leads back to an earlier entity, and the returned copy lets callers change the list while they
// go through it.
std::vector<construction_entity*> sketch_plane::get_ConstructionEntities() const
{
    std::vector<construction_entity*> entities;
    std::unordered_set<const construction_entity*> seen;
    for (construction_entity* e = oldest_; e != nullptr && seen.insert(e).second;
         e = e->get_PreviousConstructionEntity())
        entities.push_back(e);
    return entities;
}

// Checks the whole list and answers the first fault in words, or an empty string when there is
// none. The base class is checked first, and its fault is answered unchanged.
std::string sketch_plane::find_ListFault(const ENTITY*& at) const
{
    std::string fault = feature::find_ListFault(at);
    if (!fault.empty())
        return fault;
    std::unordered_set<const construction_entity*> seen;
    const construction_entity* before = nullptr;
    for (const construction_entity* e = oldest_; e != nullptr; before = e, e = e->get_PreviousConstructionEntity()) {
        // Set before the checks, so on a fault it already names the entity being looked at.
        at = e;
        if (!seen.insert(e).second)
            return std::string("construction entities: ") + e->type_name() + " met twice";
        // Walking towards the newer end, an entity's next link must be the one just visited; for
        // the oldest it must be null.
        if (e->get_NextConstructionEntity() != before)
            return std::string("construction entities: ") + e->type_name() + " has a wrong back link";
        if (e->get_SketchPlane() != this)
            return std::string("construction entities: ") + e->type_name() + " belongs to another sketch plane";
        // A derived line's chain of sources must end.
        std::unordered_set<const construction_entity*> sources{e};
        for (const construction_entity* s = e->get_SourceEntity(); s != nullptr; s = s->get_SourceEntity())
            if (!sources.insert(s).second)
                return std::string("construction entities: ") + e->type_name() + " is its own source";
    }
    // The last entity reached must be the stored newest one. In an empty list both are null, which
    // passes. If newest_ is null although entities were met, the plane itself is named as the
    // place.
    if (newest_ != before) {
        at = newest_ != nullptr ? static_cast<const ENTITY*>(newest_) : this;
        return "construction entities: the stored newest entry is not the end of the list";
    }
    return {};
}

// ---- transforms ----------------------------------------------------------------------------------------------

void sketch_plane::set_CoordinateTransform(SPAtransf t)
{
    // The state is backed up before the members change, and the inverse is stored along with the
    // transform so the two cannot drift apart; update_Extent reads the inverse directly.
    backup();
    coordinate_ = t;
    inverse_coordinate_ = t.inverse();
}

void sketch_plane::set_PlacementTransform(SPAtransf t)
{
    backup();
    placement_ = t;
    inverse_placement_ = t.inverse();
}

SPAposition sketch_plane::get_Origin() const { return SPAposition(0.0, 0.0, 0.0) * get_SketchToModelTransform(); }

SPAunit_vector sketch_plane::get_Normal() const
{
    return normalise(SPAvector(0.0, 0.0, 1.0) * get_SketchToModelTransform());
}

// The step from the front to the back of the sheet in the plane's own frame: for a thickness of 2
// it is (0, 0, -2).
SPAvector sketch_plane::get_ThicknessOffset() const { return SPAvector(0.0, 0.0, -get_Thickness()); }

SPAvector sketch_plane::get_ModelThicknessOffset() const
{
    // The same step in model directions: the part transform turns the z axis, and normalising
    // takes out any scale, so the length stays the thickness. With z turned to x, a thickness of 2
    // gives (-2, 0, 0). A plane without a part uses the identity.
    const SPAtransf part = get_SMPart() != nullptr ? get_SMPart()->get_PartTransf() : SPAtransf();
    return -get_Thickness() * SPAvector(normalise(SPAvector(0.0, 0.0, 1.0) * part));
}

namespace {

// The frame with origin p0 and one axis towards p1 (x for axis type 0,
// else y), turning about the normal n.
SPAtransf sketch_plane_frame(const SPAposition& p0, const SPAposition& p1, const SPAvector& n, int axis_type)
{
    // The star between two vectors is the cross product, and its order keeps the frame
    // right-handed about n. For n = (0, 0, 1) and d = (5, 0, 0), axis type 0 gives x = (1, 0, 0)
    // and y = (0, 1, 0); any other type gives y = (1, 0, 0) and x = (0, -1, 0). Callers must rule
    // out coinciding points, since d could not be normalised then.
    const SPAvector d = p1 - p0;
    SPAunit_vector x;
    SPAunit_vector y;
    if (axis_type == 0) {
        x = normalise(d);
        y = normalise(n * d);
    } else {
        y = normalise(d);
        x = normalise(d * n);
    }
    return coordinate_transf(p0, x, y);
}

}  // namespace

// Builds the sketch frame from the two referenced positions, with the normal fixed at z. When it
// answers false, the frame from the last success stays in place.
bool sketch_plane::rebuild_CoordinateTransform()
{
    const VERTEX_REFERENCE origin = get_OriginReference();
    const VERTEX_REFERENCE axis = get_AxisDirectionReference();
    // A plane without both references is not a failure: it uses the sketch coordinates as they
    // are.
    if (!origin.is_set() || !axis.is_set()) {
        set_CoordinateTransform(SPAtransf());
        return true;
    }
    SPAposition p0;
    SPAposition p1;
    // Points closer than the kernel's tolerance give no axis direction, so they are refused just
    // like a vertex that is not found.
    if (origin.get_Position(p0) == VERTEX_REFERENCE::not_found ||
        axis.get_Position(p1) == VERTEX_REFERENCE::not_found || distance_to_point(p0, p1) < SPAresabs)
        return false;
    set_CoordinateTransform(sketch_plane_frame(p0, p1, SPAvector(0.0, 0.0, 1.0), axis_type_));
    return true;
}

// Finds the plane's place in the model in one of three ways: from the part transform when a
// reference is unset, from the first flat with a solid on this plane, or else from the referenced
// vertices in the solids themselves. False leaves the earlier placement as it was.
bool sketch_plane::rebuild_PlacementTransform()
{
    const VERTEX_REFERENCE origin = get_OriginReference();
    const VERTEX_REFERENCE axis = get_AxisDirectionReference();
    const SPAtransf part = get_SMPart() != nullptr ? get_SMPart()->get_PartTransf() : SPAtransf();
    if (!origin.is_set() || !axis.is_set()) {
        SPAtransf t = part;
        if (!front_side_)
            t = translate_transf(get_ModelThicknessOffset()) * part;
        set_PlacementTransform(t);
        return true;
    }
    // The first flat on this plane that has a solid gives the placement.
    for (feature* f = get_NextFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            if (!is_flat_object(o))
                continue;
            auto* flat = static_cast<flat_object*>(o);
            if (flat->get_SketchPlane() != this || flat->get_Body3D() == nullptr)
                continue;
            SPAposition p0;
            SPAposition p1;
            if (origin.get_Position(p0) == VERTEX_REFERENCE::not_found ||
                axis.get_Position(p1) == VERTEX_REFERENCE::not_found)
                return false;
            // The flat's model frame stands on this plane's side of the
            // sheet already (a flat on a back-side plane is placed a
            // thickness below it): moved by the thickness once more, a plane
            // stands a thickness off the sheet. A plane saved before that was
            // known keeps the placement it was saved with.
            if (!front_side_ && !is_PlacedOnSheetFace()) {
                // This shift is along z in sketch coordinates, so it must happen before the points
                // are taken into the model below.
                p0 = p0 + get_ThicknessOffset();
                p1 = p1 + get_ThicknessOffset();
            }
            // The references give their positions in the flat's reference
            // (sketch) coordinates; the flat's own local frame may differ
            // from them (a flange's new flat is built on its base edge), and
            // its model frame already holds the part transform.
            const SPAtransf to_model = flat->get_ReferenceToModelTransf();
            p0 = p0 * to_model;
            p1 = p1 * to_model;
            if (distance_to_point(p0, p1) < SPAresabs)
                return false;
            // The flat's z axis, carried into the model, is the normal, so the frame follows the
            // flat wherever it stands.
            set_PlacementTransform(sketch_plane_frame(p0, p1, SPAvector(0.0, 0.0, 1.0) * to_model, axis_type_));
            return true;
        }
    }
    // No flat with a solid: the referenced vertices in the solids.
    SPAposition p0;
    SPAposition p1;
    if (!origin.get_ModelPosition(p0) || !axis.get_ModelPosition(p1))
        return false;
    // The same vertex on the opposite side of the sheet, as 1 - side swaps 0 and 1. The line
    // between the two sides gives the normal that no flat could supply here.
    const VERTEX_REFERENCE other_side(origin.get_Vertex(), origin.get_GenerationCount(), 1 - origin.get_Side());
    VERTEX* here = nullptr;
    VERTEX* there = nullptr;
    SPAposition q;
    if (!origin.find_current_vertex(here) || !other_side.find_current_vertex(there) || !other_side.get_ModelPosition(q))
        return false;
    // The normal points from the opposite side towards the side the origin refers to. On a
    // back-side plane both points then move one thickness against it: with thickness 2 and n = (0,
    // 0, 1), z = 2 becomes z = 0.
    const SPAvector n = normalise(p0 - q);
    if (!front_side_) {
        p0 = p0 - get_Thickness() * n;
        p1 = p1 - get_Thickness() * n;
    }
    if (distance_to_point(p0, p1) < SPAresabs)
        return false;
    set_PlacementTransform(sketch_plane_frame(p0, p1, n, axis_type_));
    return true;
}

// ---- extent --------------------------------------------------------------------------------------------------

void sketch_plane::update_Extent()
{
    SPAbox box;
    // The entities' boxes are joined as they come, while a flat's outline box is first taken
    // through the inverse coordinate transform. That transform must therefore be up to date before
    // this runs.
    for (construction_entity* e : get_ConstructionEntities()) {
        const SPAbox b = e->get_BoundingBox();
        if (!b.empty())
            box |= b;
    }
    for (const flat_object* flat : flats_on_plane(get_SMPart(), this)) {
        const SPAbox outline = flat->get_OutlineBox();
        if (!outline.empty())
            box |= outline * inverse_coordinate_;
    }
    // With nothing to measure, the last extent is kept, so the plane does not shrink to nothing.
    if (!box.empty())
        extent_ = box;
}

// Growth lasts until update_Extent next finds a box that is not empty, which replaces the extent.
void sketch_plane::grow_Extent(const SPAposition& in_plane_frame) { extent_ |= in_plane_frame; }

SPAbox sketch_plane::get_ExtentBox() const
{
    // The factor used while no options sheet exists; otherwise the designer's setting applies.
    double factor = 1.2;
    if (COptionsHolder::GetSheet() != nullptr)
        factor = COptionsHolder::GetDesigner().m_dblSketchPlaneSize;
    auto scaled = [factor](const SPAinterval& i) {
        // Each range is stretched about its middle: 0 to 10 with factor 1.2 has middle 5 and
        // becomes -1 to 11. The z range is set to zero, as the box is flat.
        const double m = 0.5 * (i.start_pt() + i.end_pt());
        return SPAinterval(m - (m - i.start_pt()) * factor, m + (i.end_pt() - m) * factor);
    };
    return {scaled(extent_.x_range()), scaled(extent_.y_range()), SPAinterval(0.0, 0.0)};
}

// ---- regeneration --------------------------------------------------------------------------------------------

regen_status sketch_plane::walk_stage(regen_status (entity_qvl::*stage)())
{
    forget_SnapPositions();
    regen_status status(regen_status::DONE, this);
    bool repeat = false;
    for (construction_entity* e : get_ConstructionEntities()) {
        const regen_status s = (e->*stage)();
        repeat = repeat || s.is_repeat();
        if (s.is_error())
            return s;
    }
    if (repeat)
        return {regen_status::REPEAT, this};
    return status;
}

regen_status sketch_plane::regenerate_begin()
{
    // The answer is not used here: on failure the stage goes on with the earlier frame, and
    // regenerate_end reports the missing input if it still cannot be built.
    rebuild_CoordinateTransform();
    return walk_stage(&entity_qvl::regenerate_begin);
}

regen_status sketch_plane::regenerate_placement()
{
    rebuild_CoordinateTransform();
    return walk_stage(&entity_qvl::regenerate_placement);
}

regen_status sketch_plane::regenerate_flat()
{
    // Measured before the entities run their own flat stage, with the frame the placement stage
    // left.
    update_Extent();
    return walk_stage(&entity_qvl::regenerate_flat);
}

// Here a placement that cannot be built is reported at once. The construction entities have no
// part in this stage.
regen_status sketch_plane::regenerate_alignment()
{
    forget_SnapPositions();
    if (!rebuild_PlacementTransform())
        return {regen_status::MISSING_INPUT, this};
    return {regen_status::DONE, this};
}

namespace {

struct line_ends {
    SPAposition start;
    SPAposition end;
};

// Where each line of the plane starts and ends (other entities hold none).
std::vector<line_ends> ends_of_lines(const std::vector<construction_entity*>& entities)
{
    // One entry per entity, lines or not, so that index i means the same entity in the lists taken
    // before and after.
    std::vector<line_ends> ends;
    ends.reserve(entities.size());
    for (const construction_entity* e : entities) {
        const auto* line = dynamic_cast<const construction_line*>(e);
        ends.push_back(line != nullptr ? line_ends{line->get_StartPosition(), line->get_EndPosition()} : line_ends{});
    }
    return ends;
}

// A different number of entries counts as a move; otherwise a start or an end must shift by more
// than the kernel's tolerance, so rounding alone does not ask for another pass.
bool any_line_moved(const std::vector<line_ends>& before, const std::vector<line_ends>& after)
{
    if (before.size() != after.size())
        return true;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (distance_to_point(before[i].start, after[i].start) > SPAresabs ||
            distance_to_point(before[i].end, after[i].end) > SPAresabs)
            return true;
    return false;
}

}  // namespace

// The plane stands before the flats it carries in the history, so its
// placement stage reads their outlines before they are rebuilt; the end
// stage, after every flat, brings the frame and the lines up to date. A
// line that moved here asks for another pass, in which the sketches drawn
// on the plane follow an origin it gives (the regeneration marks them).
regen_status sketch_plane::regenerate_end()
{
    // Both answers are kept rather than returned at once, so the lines and the extent are still
    // brought up to date before missing input is reported.
    const bool framed = rebuild_CoordinateTransform();
    const bool placed = rebuild_PlacementTransform();
    // Taken after the frames are rebuilt but before the entities' placement stage runs, so the
    // comparison shows what that stage moved.
    const std::vector<line_ends> before = ends_of_lines(get_ConstructionEntities());
    regen_status status = walk_stage(&entity_qvl::regenerate_placement);
    if (status.is_error())
        return status;
    const bool moved = any_line_moved(before, ends_of_lines(get_ConstructionEntities()));
    update_Extent();
    const regen_status ended = walk_stage(&entity_qvl::regenerate_end);
    if (ended.is_error())
        return ended;
    if (!framed || !placed)
        return {regen_status::MISSING_INPUT, this};
    // An entity that already asked for a repeat has its answer passed on by the last return; this
    // adds the request only when a moved line is the sole reason.
    if (moved && !ended.is_repeat())
        return {regen_status::REPEAT, this};
    return ended;
}

void sketch_plane::update_display()
{
    sketch_display_objects().refresh(this);
    for (construction_entity* e : get_ConstructionEntities())
        e->update_display();
}

bool sketch_plane::set_ShowDisplayObjects(bool on)
{
    sketch_display_objects().set_shown(this, on);
    for (construction_entity* e : get_ConstructionEntities())
        e->set_ShowDisplayObjects(on);
    feature::set_ShowDisplayObjects(on);
    // The display is refreshed last, once the plane and its entities are marked as shown;
    // switching off needs no refresh.
    if (on)
        update_display();
    return true;
}

// The argument is ignored: a plane cannot be hidden this way, and either value clears the hidden
// state of the plane and its construction entities.
bool sketch_plane::set_Hidden(bool /*on*/)
{
    sketch_display_objects().clear_hidden_by_user(this);
    for (construction_entity* e : get_ConstructionEntities())
        e->set_Hidden(false);
    return feature::set_Hidden(false);
}

// Passed to the construction entities before the plane itself, so their state follows the plane's;
// set_Suppressed works the same way.
bool sketch_plane::set_Invalid(bool on)
{
    for (construction_entity* e : get_ConstructionEntities())
        e->set_Invalid(on);
    return feature::set_Invalid(on);
}

bool sketch_plane::set_Suppressed(bool on)
{
    for (construction_entity* e : get_ConstructionEntities())
        e->set_Suppressed(on);
    return feature::set_Suppressed(on);
}

void sketch_plane::erase()
{
    // The display and the snap points go first, while the entities they are drawn from still
    // exist.
    set_ShowDisplayObjects(false);
    clear_SnapPoints();
    // Newest first; each erase unlinks itself. The walk is bounded by the
    // list as it stands, so a damaged list cannot keep it going.
    std::vector<construction_entity*> entities = get_ConstructionEntities();
    for (auto it = entities.rbegin(); it != entities.rend(); ++it)
        (*it)->erase();
    // Both ends are cleared before the base class erases the plane, so it holds no pointer to an
    // erased entity.
    set_ConstructionEntity(nullptr);
    set_FirstConstructionEntity(nullptr);
    feature::erase();
}

bool sketch_plane::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    if (id == sketch_plane_front_side_parameter)
        set_FrontSide(value);
    else if (id == PARAMETER_SUPPRESSED)
        set_Suppressed(value);
    (void)flag;
    taken = value;
    return true;
}

bool sketch_plane::get_BooleanParameter(ParameterId id) const
{
    if (id == sketch_plane_front_side_parameter)
        return front_side_;
    return feature::get_BooleanParameter(id);
}

// ---- dependencies --------------------------------------------------------------------------------------------

void sketch_plane::collect_References(ENTITY_LIST& list) const
{
    // Adds the features that own the two referenced vertices, whatever the list already holds;
    // collect_if_depends builds on this.
    get_OriginReference().add_feature_to(list);
    get_AxisDirectionReference().add_feature_to(list);
}

void sketch_plane::collect_if_depends(ENTITY_LIST& list)
{
    collect_References(list);
    feature::collect_if_depends(list);
}

// Looks at the plane's own two references only; what the construction entities refer to is not
// considered here.
bool sketch_plane::depends_on(const ENTITY_LIST& list) const
{
    return get_OriginReference().touches_any(list) || get_AxisDirectionReference().touches_any(list);
}

void sketch_plane::collect_following_dependents(ENTITY_LIST& list)
{
    if (depends_on(list))
        list.add(this);
    // Once the plane is in the list its entities are not asked. Otherwise the question goes to
    // them through the oldest one, and the base class is asked in either case.
    if (!list.contains(this) && oldest_ != nullptr)
        oldest_->collect_following_dependents(list);
    feature::collect_following_dependents(list);
}

void sketch_plane::collect_if_references(ENTITY_LIST& list, int flag)
{
    if (references(list, flag))
        list.add(this);
    // Unlike in collect_following_dependents, the entities are asked even when the plane itself
    // has just been added.
    if (oldest_ != nullptr)
        oldest_->collect_if_references(list, flag);
    feature::collect_if_references(list, flag);
}

bool sketch_plane::references(const ENTITY_LIST& list, int flag) const
{
    // The flag plays no part for the two references; it matters only to the base class.
    if (get_OriginReference().touches_any(list) || get_AxisDirectionReference().touches_any(list))
        return true;
    return feature::references(list, flag);
}

void sketch_plane::collect_preceding_dependents(ENTITY_LIST& list)
{
    // Works the other way round from collect_following_dependents: if the plane depends on
    // something listed, it adds the features its references stand on instead of itself.
    if (depends_on(list))
        collect_if_depends(list);
    if (!list.contains(this) && oldest_ != nullptr)
        oldest_->collect_preceding_dependents(list);
    feature::collect_preceding_dependents(list);
}

bool sketch_plane::is_in_list(const ENTITY_LIST& list) const
{
    // The plane counts as listed as soon as one of its construction entities is, even if the plane
    // itself is not.
    for (construction_entity* e : get_ConstructionEntities())
        if (list.contains(e))
            return true;
    return feature::is_in_list(list);
}
