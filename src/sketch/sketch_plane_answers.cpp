/*
 * Answers the model's questions about sketch objects by testing what kind of entity was handed in,
 * casting it and forwarding to its own methods. An entity of another kind gets a neutral answer:
 * false, null or no change. Constraint marks and snap points are reached as attributes hanging on
 * outline vertices and edges. The marking functions share one flag, FollowOrigin on sketch
 * features: mark_sketches_following_plane clears it over the given list before setting it, while
 * mark_sketch_following and mark_sketches_on_plane add to what is already set.
 */
#include "sketch/sketch_plane_answers.h"

#include "model/framework/find_attrib.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/constraint_marks.h"
#include "sketch/construction_bend_line.h"
#include "sketch/construction_entity.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"

#include <vector>

namespace {

// The attributes of class A on the entity, collected before any of them
// moves the entity (a move may change the chain).
template <class A>
std::vector<A*> marks_on(const ENTITY* e)
{
    std::vector<A*> found;
    // A null entity gives an empty list, so callers need no check of their own.
    for (ATTRIB* a = e != nullptr ? e->attrib() : nullptr; a != nullptr; a = a->next())
        if (is_type<A>(a))
            found.push_back(static_cast<A*>(a));
    return found;
}

}  // namespace

bool SketchPlaneAnswers::on_vertex_removed(ENTITY* sketch)
{
    // The static_cast below checks nothing at run time, so the kind has to be tested first.
    if (!is_sketch_feature(sketch))
        return false;
    static_cast<sketch_feature*>(sketch)->resync_after_Removal();
    return true;
}

bool SketchPlaneAnswers::on_vertex_inserted(ENTITY* sketch)
{
    if (!is_sketch_feature(sketch))
        return false;
    static_cast<sketch_feature*>(sketch)->resync_after_Insertion();
    return true;
}

bool SketchPlaneAnswers::refresh_segments(ENTITY* sketch)
{
    // False stands both for an entity that is no sketch feature and for a refresh that itself
    // answered false.
    return is_sketch_feature(sketch) && static_cast<sketch_feature*>(sketch)->refresh_Segments();
}

bool SketchPlaneAnswers::apply_vertex_constraints(VERTEX* vertex)
{
    bool applied = false;
    // The call stands left of the || so that each mark is enforced; with applied first, the marks
    // after the first success would be skipped. The snap points come second and work on the vertex
    // as the marks left it.
    for (constraint_dimension2d* mark : marks_on<constraint_dimension2d>(vertex))
        applied = mark->enforce_on_Owner() || applied;
    for (snap_point* s : marks_on<snap_point>(vertex))
        if (s->update_Owner()) {
            applied = true;
            // The flat's placement runs after its sketch's: the profile
            // takes the held position now, or its handles and next edit
            // would carry the old one.
            if (is_sketch_feature(s->get_Feature()))
                static_cast<sketch_feature*>(s->get_Feature())->follow_OutlineVertex(vertex);
        }
    return applied;
}

bool SketchPlaneAnswers::set_length_constraint_value(VERTEX* vertex, double value)
{
    bool set = false;
    // A type 0 mark whose value is 0.0 is passed over and does not count as set. With marks of 0.0
    // and 25.0 and a new value of 30.0, the first is left alone, the second is given 30.0 and the
    // answer is true.
    for (const2d* mark : marks_on<const2d>(vertex))
        if (mark->get_Type() == 0 && mark->get_Value() != 0.0) {
            mark->set_Value(value);
            set = true;
        }
    return set;
}

bool SketchPlaneAnswers::apply_edge_snap_points(EDGE* edge)
{
    bool applied = false;
    for (snap_point* s : marks_on<snap_point>(edge))
        applied = s->update_Owner() || applied;
    return applied;
}

// The leading :: picks the free function; without it the name would find this member, which would
// call itself without end.
bool SketchPlaneAnswers::is_construction_entity(const ENTITY* e) { return ::is_construction_entity(e); }

// Undo puts an erased entity back on the newer side of its older neighbour.
ENTITY* SketchPlaneAnswers::construction_entity_link(ENTITY* e)
{
    if (!::is_construction_entity(e))
        return nullptr;
    return static_cast<construction_entity*>(e)->get_NextConstructionEntity();
}

void SketchPlaneAnswers::collect_sketch_plane_dependents(ENTITY* plane, ENTITY_LIST& list)
{
    if (!is_sketch_plane(plane))
        return;
    for (construction_entity* e : static_cast<sketch_plane*>(plane)->get_ConstructionEntities())
        list.add(e);
}

SketchesNeighbour::edge_alignment SketchPlaneAnswers::get_edge_alignment(const EDGE* edge)
{
    // Horizontal is looked for first, so an edge carrying both marks is reported as horizontal.
    if (find_first_attrib<horizontal>(edge) != nullptr)
        return edge_alignment::horizontal;
    if (find_first_attrib<vertical>(edge) != nullptr)
        return edge_alignment::vertical;
    return edge_alignment::none;
}

bool SketchPlaneAnswers::get_sketch_plane_side(ENTITY* plane, SPAunit_vector& normal, bool& side)
{
    // On false, normal and side keep whatever the caller had in them.
    if (!is_sketch_plane(plane))
        return false;
    const auto* p = static_cast<const sketch_plane*>(plane);
    normal = p->get_Normal();
    side = p->get_FrontSide();
    return true;
}

bool SketchPlaneAnswers::clear_SnapPoints(ENTITY* plane)
{
    if (!is_sketch_plane(plane))
        return false;
    static_cast<sketch_plane*>(plane)->clear_SnapPoints();
    return true;
}

ENTITY* SketchPlaneAnswers::add_construction_bend_line(ENTITY* plane, bend_line* bend)
{
    if (!is_sketch_plane(plane) || bend == nullptr)
        return nullptr;
    return new construction_bend_line(static_cast<sketch_plane*>(plane), bend);
}

namespace {

// The sketch plane a regeneration from the changed entity starts from.
sketch_plane* plane_a_change_starts_from(ENTITY* changed)
{
    if (is_sketch_plane(changed))
        return static_cast<sketch_plane*>(changed);
    // The sketch's plane arrives as a plain entity, so the dynamic_cast turns anything that is not
    // a sketch_plane into null, which the caller takes as no starting plane.
    if (is_sketch_feature(changed))
        return dynamic_cast<sketch_plane*>(static_cast<sketch_feature*>(changed)->get_SketchPlane());
    if (::is_construction_entity(changed))
        return static_cast<construction_entity*>(changed)->get_SketchPlane();
    return nullptr;
}

}  // namespace

void SketchPlaneAnswers::mark_sketches_following_plane(ENTITY* changed, const ENTITY_LIST& features)
{
    // Clearing comes before the early return, so a change that leads to no plane also leaves no
    // flags from an earlier call on the listed sketches.
    clear_sketches_following_plane(features);
    sketch_plane* start = plane_a_change_starts_from(changed);
    if (start == nullptr)
        return;
    // Walks the feature chain onwards from the plane, so sketches before it are not reached. If S1
    // and S2 lie on the plane, S3 on another, and the list holds S1 and S3, only S1 is flagged.
    for (feature* f = start->get_NextFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (!is_sketch_feature(f) || !features.contains(f))
            continue;
        auto* sketch = static_cast<sketch_feature*>(f);
        const flat_object* flat = sketch->get_FlatObject();
        if (flat != nullptr && flat->get_SketchPlane() == start)
            sketch->set_FollowOrigin(true);
    }
}

void SketchPlaneAnswers::clear_sketches_following_plane(const ENTITY_LIST& features)
{
    for (ENTITY* e : features)
        if (is_sketch_feature(e))
            static_cast<sketch_feature*>(e)->set_FollowOrigin(false);
}

void SketchPlaneAnswers::mark_sketch_following(ENTITY* next_feature)
{
    if (is_sketch_feature(next_feature))
        static_cast<sketch_feature*>(next_feature)->set_FollowOrigin(true);
}

void SketchPlaneAnswers::mark_sketches_on_plane(ENTITY* plane, const ENTITY_LIST& features)
{
    if (!is_sketch_plane(plane))
        return;
    // Goes through the list instead of the feature chain, so a sketch counts wherever it stands
    // relative to the plane. A sketch without a flat is left as it is.
    for (ENTITY* e : features) {
        if (!is_sketch_feature(e))
            continue;
        auto* sketch = static_cast<sketch_feature*>(e);
        const flat_object* flat = sketch->get_FlatObject();
        if (flat != nullptr && flat->get_SketchPlane() == plane)
            sketch->set_FollowOrigin(true);
    }
}
