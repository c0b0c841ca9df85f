#include "features/relief_feature.h"

#include "features/flange_bend_feature.h"
#include "features/owned_object.h"
#include "features/plate_picture.h"
#include "features/relief_reach.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/edge_vertex_changes.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/string_table.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using namespace features_detail;

auto relief_feature::own_links()
{
    return link_table<relief_feature>(model_link(&relief_feature::object_, "get_ReliefObject"),
                                      model_link(&relief_feature::end_neighbour_, "end neighbour"),
                                      model_link(&relief_feature::start_neighbour_, "start neighbour"));
}

auto relief_feature::own_fields()
{
    return model_record<relief_feature>(
        record_link(&relief_feature::object_), record_int(&relief_feature::shape_, "Shape"),
        record_int(&relief_feature::align_, "Align"), record_int(&relief_feature::mode_, "Dimension Mode"),
        record_real(&relief_feature::distance1_, "Distance 1"), record_real(&relief_feature::distance2_, "Distance 2"),
        record_real(&relief_feature::width_, "Width"), record_real(&relief_feature::depth_, "Depth"),
        record_real(&relief_feature::gap_, "Gap"), record_real(&relief_feature::extra_depth_, "Extra Depth"),
        record_flag(&relief_feature::start_flush_, "Start Flush").since(133, false),
        record_flag(&relief_feature::end_flush_, "End Flush").since(133, false),
        record_link(&relief_feature::end_neighbour_).since(133),
        record_link(&relief_feature::start_neighbour_).since(133),
        record_hook(nullptr, &relief_feature::restore_Checks));
}

KERNEL_ENTITY_DEF_RECORD(relief_feature, "relief_feature")

const message_module relief_errmod("RELIEF", relief_corner_in_relief,
                                   {"the new flange's corner falls into a relief"});

namespace {

constexpr int relief_panel = 4;
constexpr int relief_param_shape = 51;
constexpr int relief_param_align = 52;
constexpr int relief_param_mode = 53;
constexpr double relief_position_eps = 1e-9;

// The side edge at one end of the relief edge: the edge at the vertex that
// does not run along the relief edge's line; none when not straight or not
// found. Its
// angle is measured inside the plate: the outline runs counter-clockwise,
// so the plate lies to the left of the edge seen from its start and to the
// right seen back from its end. Measured the same way round at both ends,
// a corner of 120 degrees would read 240 at one of them, which counts as
// square, and that end would cut across the plate instead of along its
// side.
std::optional<relief_profile::SideEdge> side_edge_at(const VERTEX_REFERENCE& at, const SPAposition& other_end,
                                                     bool at_start)
{
    VERTEX* vertex = nullptr;
    if (at.find_vertex(vertex) == VERTEX_REFERENCE::not_found || vertex == nullptr || vertex->count_edges() != 2)
        return std::nullopt;
    const SPAposition here = vertex->position();
    const SPAvector relief_direction = other_end - here;
    for (int i = 0; i < 2; ++i) {
        const EDGE* e = vertex->edge(i);
        if (e == nullptr || e->start() == nullptr || e->end() == nullptr)
            continue;
        const SPAposition far = e->start() == vertex ? e->end()->position() : e->start()->position();
        const SPAvector side = far - here;
        if (side.len() < relief_position_eps || relief_direction.len() < relief_position_eps)
            return std::nullopt;
        // The relief edge itself, and a cut's side running on along its
        // line where the corner is one an earlier relief made (the vertex
        // then lies on that relief's outline), are no side of the plate.
        if (std::abs((normalise(relief_direction) * normalise(side)).z()) < 1e-9)
            continue;
        double a = std::atan2((relief_direction * side).z(), relief_direction % side);
        if (!at_start)
            a = -a;
        if (a < 0.0)
            a += 2.0 * std::numbers::pi;
        return relief_profile::SideEdge{a, side.len()};
    }
    return std::nullopt;
}

// An end of the relief's edge named on another relief's outline (a corner
// that relief cut) follows that cut: it stays where the cut's side meets
// the plate's side the edge runs along (through `through`, along `side`),
// wherever the vertex it names has moved to: a slot made wider runs on
// past the corner, its vertex off the plate. The cut's sides there run
// along that relief's own edge. An end named on the plate, or with no
// side to meet, is where its vertex is.
SPAposition on_plate_side(const VERTEX_REFERENCE& named, const SPAposition& found, const SPAposition& through,
                          const SPAvector& side)
{
    const flat_object* flat = named.get_FlatObject();
    if (flat == nullptr || flat->get_Operation() || side.len() < relief_position_eps ||
        !is_relief_feature(flat->get_OwningFeature()))
        return found;
    const auto& q = static_cast<const relief_feature*>(flat->get_OwningFeature())->get_ProfilePoints();
    const SPAvector cut_side = q[4] - q[5];
    const double cross = side.x() * cut_side.y() - side.y() * cut_side.x();
    if (std::abs(cross) <= 1e-9 * side.len() * cut_side.len())
        return found;
    // through + t side = found + s cut_side
    const SPAvector w = found - through;
    const double t = (w.x() * cut_side.y() - w.y() * cut_side.x()) / cross;
    return through + t * side;
}

}  // namespace

relief_feature::relief_feature(smpart* part, std::string name) : feature(part, std::move(name)) { set_StateBit0(true); }

void relief_feature::restore_Checks(int /*version*/)
{
    align_ = relief_profile::checked_align(align_);
    mode_ = relief_profile::checked_mode(mode_);
}

void relief_feature::copy_fields(const relief_feature& from)
{
    p1_ = from.p1_;
    p2_ = from.p2_;
    q_ = from.q_;
    across_ = from.across_;
    model_q_ = from.model_q_;
    model_transf_ = from.model_transf_;
    dimension_rows_ = from.dimension_rows_;
}

relief_profile::Sizes relief_feature::get_Sizes() const
{
    relief_profile::Sizes s;
    s.shape = shape_;
    s.align = align_;
    s.mode = mode_;
    s.distance1 = distance1_;
    s.distance2 = distance2_;
    s.width = width_;
    s.gap = gap_;
    s.depth = depth_;
    s.extra_depth = extra_depth_;
    s.start_flush = start_flush_;
    s.end_flush = end_flush_;
    return s;
}

void relief_feature::store_Sizes(const relief_profile::Sizes& s)
{
    const auto keep = [this](auto& member, const auto& value) {
        if (member != value)
            set_field(member, value);
    };
    keep(distance1_, s.distance1);
    keep(distance2_, s.distance2);
    keep(width_, s.width);
    keep(gap_, s.gap);
    keep(depth_, s.depth);
    keep(extra_depth_, s.extra_depth);
    keep(start_flush_, s.start_flush);
    keep(end_flush_, s.end_flush);
}

int relief_feature::set_DimensionMode(int mode)
{
    if (start_flush_)
        return 1;
    if (end_flush_)
        return 1;
    set_field(mode_, relief_profile::checked_mode(mode));
    return mode_;
}

const flat_object* relief_feature::find_Plate() const
{
    if (object_ == nullptr)
        return nullptr;
    // The cut's edge may lie on a flat that makes no solid of its own (an
    // earlier relief set the edge back, and its end is a corner that relief
    // made); the plate whose solid it is cut from is the earlier feature's
    // flat that makes one and holds the vertex at P1.
    const flat_object* carrying = object_->get_OriginReference().get_FlatObject();
    if (carrying == nullptr || carrying->get_Operation())
        return carrying;
    // Plates whose outline lies elsewhere are passed over by their boxes, so
    // that a part's reliefs cost in proportion to the reliefs.
    const SPAbox at_p1(p1_, p1_);
    for (feature* f = get_PreviousFeature(); f != nullptr; f = f->get_PreviousFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            auto* flat = is_flat_object(o) ? static_cast<flat_object*>(o) : nullptr;
            VERTEX_REFERENCE found;
            VERTEX* vertex = nullptr;
            // A neighbouring flange's bend zone also makes a solid and may
            // hold the vertex at P1 (its bend ends at the corner), but it is
            // no plate this cut is made in.
            if (flat != nullptr && flat->get_Operation() && !is_bend_object(flat) && flat->may_Reach(at_p1) &&
                find_vertex_reference_at(flat, p1_, found, vertex))
                return flat;
        }
    }
    // Once this cut has taken the vertex at P1 away, the earlier relief that
    // made it still knows the plate it cuts.
    if (is_relief_feature(carrying->get_OwningFeature()) && carrying->get_OwningFeature() != this)
        return static_cast<const relief_feature*>(carrying->get_OwningFeature())->find_Plate();
    return nullptr;
}

bool relief_feature::update_EdgePositions()
{
    if (object_ == nullptr)
        return false;
    const VERTEX_REFERENCE origin = object_->get_OriginReference();
    const VERTEX_REFERENCE axis = object_->get_AxisDirectionReference();
    if (!origin.is_valid() || !axis.is_valid())
        return false;
    current_Ends(p1_, p2_);
    const flat_object* plate = find_Plate();
    if (origin.get_FlatObject() != nullptr && plate == nullptr)
        return false;
    if (plate != nullptr && plate->get_Body3D() != nullptr)
        model_transf_ = get_owner_body_transf(plate->get_Body3D());
    return true;
}

void relief_feature::update_ModelPoints()
{
    for (std::size_t i = 0; i < q_.size(); ++i)
        model_q_[i] = q_[i] * model_transf_;
}

bool relief_feature::repair_References()
{
    if (object_ == nullptr)
        return false;
    const VERTEX_REFERENCE origin = object_->get_OriginReference();
    const VERTEX_REFERENCE axis = object_->get_AxisDirectionReference();
    flat_object* flat = origin.is_set() ? origin.get_FlatObject() : axis.get_FlatObject();
    if (flat == nullptr)
        return false;
    const bool origin_found = origin.is_valid();
    const bool axis_found = axis.is_valid();
    if (origin_found && axis_found)
        return true;
    if (origin_found == axis_found)
        return false;
    VERTEX* vertex = nullptr;
    if ((origin_found ? origin : axis).find_vertex(vertex) != VERTEX_REFERENCE::found_in_2d || vertex == nullptr)
        return false;
    const SPAvector along = p2_ - p1_;
    if (along.len() < relief_position_eps)
        return false;
    for (int i = 0; i < vertex->count_edges(); ++i) {
        const EDGE* e = vertex->edge(i);
        if (e == nullptr || e->start() == nullptr || e->end() == nullptr)
            continue;
        SPAposition from = e->start()->position();
        SPAposition to = e->end()->position();
        const SPAvector direction = to - from;
        if (direction.len() < relief_position_eps || !biparallel(direction, along, SPAresnor))
            continue;
        // The edge keeps the relief's run: P1 before P2 along the edge.
        if (direction % along < 0.0)
            std::swap(from, to);
        VERTEX_REFERENCE new_origin, new_axis;
        VERTEX* found = nullptr;
        if (!find_vertex_reference_at(flat, from, new_origin, found) ||
            !find_vertex_reference_at(flat, to, new_axis, found))
            return false;
        object_->set_OriginReference(new_origin);
        object_->set_AxisDirectionReference(new_axis);
        return true;
    }
    return false;
}

bool relief_feature::is_reshaped_by(const feature* changed) const
{
    if (changed == nullptr || changed != get_NextFeature() || !is_flange_bend_feature(changed))
        return false;
    const bend_object* zone = static_cast<const flange_bend_feature*>(changed)->get_BendObject();
    if (zone == nullptr)
        return false;
    return !bend_read_ || bend_read_->angle_radians != zone->get_AngleRadians() ||
           bend_read_->inner_radius != zone->get_InnerRadius();
}

relief_profile::Profile relief_feature::fresh_Profile(const SPAposition& p1, const SPAposition& p2,
                                                      relief_profile::Sizes& sizes, bool creation_pass,
                                                      std::optional<relief_profile::FollowingBend>& bend) const
{
    bend.reset();
    if (const feature* next = get_NextFeature(); is_flange_bend_feature(next))
        if (const bend_object* zone = static_cast<const flange_bend_feature*>(next)->get_BendObject())
            bend = relief_profile::FollowingBend{zone->get_AngleRadians(), zone->get_InnerRadius()};
    std::optional<relief_profile::SideEdge> start_side, end_side;
    if (object_ != nullptr && sizes.start_flush)
        start_side = side_edge_at(object_->get_OriginReference(), p2, true);
    if (object_ != nullptr && sizes.end_flush)
        end_side = side_edge_at(object_->get_AxisDirectionReference(), p1, false);
    const double thickness = get_SMPart() != nullptr ? get_SMPart()->get_Thickness() : 0.0;
    return relief_profile::compute(p1, p2, sizes, creation_pass, bend, thickness, start_side, end_side);
}

relief_profile::Profile relief_feature::profile_for(relief_profile::Sizes& sizes, bool creation_pass) const
{
    std::optional<relief_profile::FollowingBend> bend;
    return fresh_Profile(p1_, p2_, sizes, creation_pass, bend);
}

void relief_feature::compute_Profile(bool creation_pass)
{
    relief_profile::Sizes sizes = get_Sizes();
    const relief_profile::Profile profile = fresh_Profile(p1_, p2_, sizes, creation_pass, bend_read_);
    store_Sizes(sizes);
    q_ = profile.q;
    across_ = profile.across;
    update_ModelPoints();
}

void relief_feature::current_Ends(SPAposition& p1, SPAposition& p2) const
{
    // A neighbour's placement asks before this relief's own placement has
    // come in the pass: the ends are read from the references as they
    // stand, an end a later cut has yet to make keeps where it last stood.
    p1 = p1_;
    p2 = p2_;
    if (object_ == nullptr)
        return;
    const VERTEX_REFERENCE origin = object_->get_OriginReference();
    const VERTEX_REFERENCE axis = object_->get_AxisDirectionReference();
    SPAposition found1 = p1_, found2 = p2_;
    const bool has1 = origin.get_Position(found1) != VERTEX_REFERENCE::not_found;
    const bool has2 = axis.get_Position(found2) != VERTEX_REFERENCE::not_found;
    // The plate's side the edge runs along, as it last stood; through an
    // end named on the plate itself where there is one.
    const SPAvector side = p2_ - p1_;
    const auto on_plate = [](const VERTEX_REFERENCE& r) {
        const flat_object* f = r.get_FlatObject();
        return f != nullptr && f->get_Operation();
    };
    const SPAposition through = has1 && on_plate(origin) ? found1 : has2 && on_plate(axis) ? found2 : p1_;
    if (has1)
        p1 = on_plate_side(origin, found1, through, side);
    if (has2)
        p2 = on_plate_side(axis, found2, through, side);
}

relief_profile::Profile relief_feature::current_Cut(relief_profile::Sizes& sizes) const
{
    SPAposition p1, p2;
    current_Ends(p1, p2);
    std::optional<relief_profile::FollowingBend> bend;
    return fresh_Profile(p1, p2, sizes, false, bend);
}

double relief_feature::get_CornerTake(bool at_start, const SPAvector& along_neighbour) const
{
    if (object_ == nullptr || along_neighbour.len() < relief_position_eps)
        return 0.0;
    relief_profile::Sizes sizes = get_Sizes();
    const relief_profile::Profile profile = current_Cut(sizes);
    SPAposition p1, p2;
    current_Ends(p1, p2);
    return relief_profile::taken_along(profile.q, sizes, at_start ? p1 : p2, normalise(along_neighbour), SPAresabs);
}

outcome relief_feature::create_ReliefObject(flat_object* flat, ENTITY* plane, const VERTEX_REFERENCE& start,
                                            const VERTEX_REFERENCE& end, VERTEX_REFERENCE& bend_a,
                                            VERTEX_REFERENCE& bend_b)
{
    VERTEX_REFERENCE found_a, found_b;
    const outcome made = api_run([&] {
        if (object_ != nullptr)
            sys_error(KERN_BAD_ARGUMENT, "the relief has its cut already");
        smpart* part = get_SMPart();
        const double thickness = part != nullptr ? part->get_Thickness() : 0.0;
        set_field(gap_, thickness);
        set_field(depth_, thickness);
        set_field(extra_depth_, thickness);
        if (part != nullptr && align_ == relief_profile::outside)
            set_field(depth_, part->get_InnerRadius() + thickness);
        else if (part != nullptr && align_ == relief_profile::inside)
            set_field(depth_, part->get_InnerRadius());

        start.get_Position(p1_);
        end.get_Position(p2_);
        VERTEX_REFERENCE start_ref, end_ref;
        VERTEX* vertex = nullptr;
        if (flat == nullptr || !find_vertex_reference_at(flat, p1_, start_ref, vertex) ||
            !find_vertex_reference_at(flat, p2_, end_ref, vertex))
            sys_error(KERN_BAD_ARGUMENT, "the edge's ends are not on the flat");

        const double kept_d1 = distance1_, kept_d2 = distance2_, kept_width = width_;
        raise_failed_step(api_qvl_create_flat_object(this, 1, false, plane, &object_));
        object_->set_OriginReference(start_ref);
        object_->set_AxisDirectionReference(end_ref);
        // The outline is drawn in the frame the references give now.
        object_->update_ReferenceTransf();
        compute_Profile(true);

        int count = 0;
        const std::array<int, 8> order = relief_profile::loop_points(get_Sizes(), count);
        std::vector<EDGE*> edges;
        for (int i = 0; i < count; ++i) {
            const int from = order[i];
            const int to = order[(i + 1) % count];
            EDGE* e = nullptr;
            const bool slot_end = (from == 2 && to == 3) || (from == 6 && to == 7);
            if (slot_end && shape_ == 0) {
                // The half circle bulges further into the material.
                const SPAposition middle = (from == 2 ? q_[8] : q_[9]) - (gap_ / 2.0) * across_;
                raise_failed_step(api_curve_arc_3pt(q_[from], middle, q_[to], false, e));
            } else {
                raise_failed_step(api_curve_line(q_[from], q_[to], e));
            }
            edges.push_back(e);
        }
        raise_failed_step(object_->build_Body1D(edges));

        link_CornerNeighbours();

        // A bottom corner that falls into an earlier relief finds no plate
        // edge there for the flange's bend to stand on.
        const RegenerationResult regenerated = regenerate_part(part);
        if (regenerated.status.is_part_failed()) {
            refuse_CornerInRelief();
            sys_error(KERN_BAD_ARGUMENT, "the part could not be regenerated with the relief");
        }
        if (!get_BendLineReferences(found_a, found_b)) {
            refuse_CornerInRelief();
            sys_error(KERN_BAD_ARGUMENT, "the bottom corners of the relief were not found");
        }
        set_field(distance1_, kept_d1);
        set_field(distance2_, kept_d2);
        set_field(width_, kept_width);
    });
    if (made.ok()) {
        bend_a = found_a;
        bend_b = found_b;
    }
    return made;
}

bool relief_feature::link_CornerNeighbours()
{
    if (object_ == nullptr)
        return false;
    bool changed = false;
    for (const bool at_start : {true, false}) {
        const VERTEX_REFERENCE corner =
            at_start ? object_->get_OriginReference() : object_->get_AxisDirectionReference();
        // The earlier flange bend whose zone ends at this corner; the
        // nearest one before the relief when several do.
        flange_bend_feature* meeting = nullptr;
        for (feature* f = get_PreviousFeature(); f != nullptr && meeting == nullptr; f = f->get_PreviousFeature()) {
            if (!is_flange_bend_feature(f))
                continue;
            auto* bend = static_cast<flange_bend_feature*>(f);
            const bend_object* zone = bend->get_BendObject();
            if (zone != nullptr &&
                (at_start ? zone->get_AxisDirectionReference() : zone->get_OriginReference()).is_equal(corner))
                meeting = bend;
        }
        flange_bend_feature*& linked = at_start ? start_neighbour_ : end_neighbour_;
        // A bend no longer found at the corner keeps its link: the corner
        // may only be named otherwise for now.
        if (meeting == nullptr)
            continue;
        // Only a corner the cut takes pulls the neighbour's end in: a flange
        // stopping short of a corner leaves the plate's corner whole, and
        // with it the neighbour's edge.
        SPAposition from, to;
        (void)meeting->get_BendObject()->get_OriginReference().get_Position(from);
        (void)meeting->get_BendObject()->get_AxisDirectionReference().get_Position(to);
        const SPAvector along_neighbour = at_start ? from - to : to - from;
        flange_bend_feature* wanted =
            get_CornerTake(at_start, along_neighbour) > SPAresabs ? meeting : nullptr;
        if (wanted == linked)
            continue;
        const auto point_back = [&](flange_bend_feature* bend, relief_feature* relief) {
            if (at_start)
                bend->set_ReliefAtEnd(relief);
            else
                bend->set_ReliefAtStart(relief);
        };
        if (linked != nullptr && (at_start ? linked->get_ReliefAtEnd() : linked->get_ReliefAtStart()) == this)
            point_back(linked, nullptr);
        set_field(linked, wanted);
        if (wanted != nullptr)
            point_back(wanted, this);
        changed = true;
    }
    return changed;
}

void relief_feature::refuse_CornerInRelief() const
{
    if (const std::string why = corner_in_relief_refusal(get_PreviousFeature(), find_Plate(), q_[5], q_[4]);
        !why.empty())
        sys_error(relief_corner_in_relief, why);
}

std::string corner_in_relief_refusal(const feature* last, const flat_object* plate, const SPAposition& a,
                                     const SPAposition& b)
{
    for (const feature* f = last; f != nullptr; f = f->get_PreviousFeature()) {
        if (!is_relief_feature(f))
            continue;
        const auto* earlier = static_cast<const relief_feature*>(f);
        if (earlier->get_ReliefObject() == nullptr || earlier->find_Plate() != plate)
            continue;
        const relief_profile::Sizes sizes = earlier->get_Sizes();
        const std::array<SPAposition, 10>& q = earlier->get_ProfilePoints();
        if (!relief_profile::cuts_out(q, sizes, a, SPAresabs) && !relief_profile::cuts_out(q, sizes, b, SPAresabs))
            continue;
        const feature* next = earlier->get_NextFeature();
        const std::string named = is_flange_bend_feature(next)
                                      ? "the flange with bend \"" + next->get_FeatureName() + "\""
                                      : "\"" + earlier->get_FeatureName() + "\"";
        return "The new flange's corner falls into the relief of " + named +
               ": the plate has no edge there for the new bend to stand on.";
    }
    return {};
}

bool relief_feature::get_BendLineReferences(VERTEX_REFERENCE& a, VERTEX_REFERENCE& b) const
{
    if (object_ == nullptr)
        return false;
    // The bottom corners are cut into the plate, also when the edge's end
    // is a corner an earlier relief made (its reference then names that
    // relief's outline, which holds no corner of this one).
    const flat_object* flat = find_Plate();
    if (flat == nullptr)
        return false;
    // A bottom corner outside the plate (in what another cut took out, or
    // past a side that leans into the plate) is no corner of the plate's
    // face: the bend then stands on this cut's own corners, and its
    // placement trims it to the run of its line with plate beside it
    // (plate_picture.h).
    VERTEX_REFERENCE found_a, found_b;
    if (!find_vertex_reference_at(flat, q_[5], found_a) && !find_vertex_reference_at(object_, q_[5], found_a))
        return false;
    if (!find_vertex_reference_at(flat, q_[4], found_b) && !find_vertex_reference_at(object_, q_[4], found_b))
        return false;
    a = found_a;
    b = found_b;
    return true;
}

regen_status relief_feature::regenerate_placement()
{
    if (object_ == nullptr)
        return {regen_status::DONE, this};
    (void)repair_References();
    if (!update_EdgePositions())
        return {regen_status::MISSING_INPUT, this};
    compute_Profile(false);
    // Whatever brought the cut to a corner or took it away (the Relief
    // panel, the menu, a drag, Edit Dimension, an undo of any of them),
    // the neighbour there is linked or let go as the creation does; the
    // neighbour placed before this relief in the pass then places again.
    const bool relinked = link_CornerNeighbours();

    int count = 0;
    const std::array<int, 8> order = relief_profile::loop_points(get_Sizes(), count);
    ENTITY_LIST vertices;
    if (object_->get_Body1D() == nullptr || !api_get_vertices(object_->get_Body1D(), vertices).ok() ||
        vertices.count() != count)
        return {regen_status::GEOMETRY_FAILED, this};
    // The slot bottoms first, in whichever order the moves accept, so that a
    // slot end never collapses on its way.
    const auto move = [&](int k) {
        auto* v = static_cast<VERTEX*>(vertices[k]);
        if ((v->position() - q_[order[k]]).len() <= relief_position_eps)
            return true;
        return api_qvl_move_vertex(v, q_[order[k]]);
    };
    for (int k = 0; k < count; ++k)
        if (!move(k))
            move(k);  // its neighbour has moved since; a second try may be accepted
    // By now every move is possible; one still refused leaves the profile
    // off its dimensions.
    for (int k = 0; k < count; ++k)
        if (!move(k))
            return {regen_status::GEOMETRY_FAILED, this};
    return {relinked ? regen_status::REPEAT : regen_status::DONE, this};
}

regen_status relief_feature::regenerate_flat() { return object_stage(this, object_); }
regen_status relief_feature::regenerate_solid() { return {regen_status::DONE, this}; }
regen_status relief_feature::regenerate_alignment() { return {regen_status::DONE, this}; }
regen_status relief_feature::regenerate_begin() { return {regen_status::DONE, this}; }

regen_status relief_feature::regenerate_end()
{
    if (object_ == nullptr)
        return {regen_status::DONE, this};
    const regen_status ended = object_->regenerate_end();
    if (!ended.is_error() && ended.is_repeat())
        return {regen_status::REPEAT, this};
    if (ended.is_error())
        return ended;
    update_display();
    return {regen_status::DONE, this};
}

bool relief_feature::set_Invalid(bool on)
{
    set_object_invalid(object_, on);
    return feature::set_Invalid(on);
}

bool relief_feature::set_ShowDisplayObjects(bool on)
{
    dimension_rows_.set_shown(on);
    const bool stored = feature::set_ShowDisplayObjects(on);
    if (on)
        update_display();
    else
        (void)dimension_rows_.publish(this);
    return stored;
}

void relief_feature::update_display()
{
    if (!dimension_rows_.shown())
        return;
    compute_Profile(false);
    dimension_rows_.unplace_all();
    if (!start_flush_ || !end_flush_) {
        const relief_profile::Sizes sizes = get_Sizes();
        const double base = feature_dimension_offset();
        const SPAvector normal(0.0, 0.0, 1.0);
        // Lines along the edge stand off it out of the material (across);
        // the width's clears the cut as well.
        const auto place = [&](ParameterId id, const SPAposition& from, const SPAposition& to,
                               const SPAvector& direction, double offset) {
            dimension_rows_.place(FeatureDimensionRows::flat_pattern_view, id, from, to, direction, normal, offset);
            dimension_rows_.place(FeatureDimensionRows::model_view, id, from * model_transf_, to * model_transf_,
                                  direction * model_transf_, normal * model_transf_, offset);
        };
        const int mode = mode_;
        if (mode != relief_profile::two_distances)
            place(relief_profile::width_id, q_[5], q_[4],
                  mode == relief_profile::width_and_distance ? -across_ : across_, base + sizes.depth);
        if ((mode == relief_profile::two_distances || mode == relief_profile::distance_and_width) && !start_flush_)
            place(relief_profile::distance1_id, p1_, q_[5], across_, base);
        if ((mode == relief_profile::two_distances || mode == relief_profile::width_and_distance) && !end_flush_)
            place(relief_profile::distance2_id, p2_, q_[4], across_, base);
        // The extra depth at a slot, from its bottom (the round end's
        // middle) up to the level of the relief's bottom.
        const bool at_start = !start_flush_;
        const SPAposition slot_bottom = sizes.shape == 0 ? q_[at_start ? 9 : 8] : q_[at_start ? 6 : 3];
        const SPAvector along = normalise(p2_ - p1_);
        place(relief_profile::extra_depth_id, slot_bottom, slot_bottom + sizes.extra_depth * across_,
              at_start ? -along : along, base);
        if (align_ == relief_profile::distance)
            place(relief_profile::depth_id, q_[at_start ? 5 : 4], q_[at_start ? 5 : 4] + sizes.depth * across_,
                  at_start ? -along : along, base);
    }
    (void)dimension_rows_.publish(this);
}

bool relief_feature::set_Suppressed(bool on)
{
    if (on) {
        dimension_rows_.set_shown(false);
        (void)dimension_rows_.publish(this);
    }
    set_object_suppressed(object_, on);
    feature::set_Suppressed(on);
    return true;
}

void relief_feature::link_Neighbours(bool on)
{
    if (end_neighbour_ != nullptr)
        end_neighbour_->set_ReliefAtStart(on ? this : nullptr);
    if (start_neighbour_ != nullptr)
        start_neighbour_->set_ReliefAtEnd(on ? this : nullptr);
}

// The Relief panel holds the relief it edits: a relief that leaves the part
// (erase, undo of its creation) must not stay in it.
void relief_feature::erase()
{
    panels_neighbour().set_panel_feature(relief_panel, nullptr);
    erase_object(object_);
    link_Neighbours(false);
    feature::erase();
}

void relief_feature::detach()
{
    panels_neighbour().set_panel_feature(relief_panel, nullptr);
    detach_object(object_);
    link_Neighbours(false);
    feature::detach();
}

void relief_feature::attach(ENTITY* follow, int flag)
{
    attach_object(object_, follow, flag);
    link_Neighbours(true);
    feature::attach(follow, flag);
}

bool relief_feature::change_Integer(int parameter, int value)
{
    const int old = parameter == relief_param_align ? align_ : mode_;
    const relief_profile::Sizes before = get_Sizes();
    if (parameter == relief_param_align)
        set_field(align_, relief_profile::checked_align(value));
    else
        set_DimensionMode(value);
    const int now = parameter == relief_param_align ? align_ : mode_;
    // A refused or unchanged value is no step of the user's history.
    if (now == old)
        return true;
    // The new choice derives sizes of its own (a width in the middle sets
    // both distances). They are recorded before the choice, so that an
    // undo puts the old choice back first: each size given back is then
    // taken in the old choice's terms, and the relief returns to where it
    // was.
    if (object_ != nullptr)
        compute_Profile(false);
    const relief_profile::Sizes after = get_Sizes();
    record_delta_state_event();
    for (int id = relief_profile::distance1_id; id <= relief_profile::extra_depth_id; ++id) {
        const double was = relief_profile::get_size(before, id);
        const double is = relief_profile::get_size(after, id);
        if (was != is)
            record_change_double_event(this, id, was, is);
    }
    record_change_integer_event(this, parameter, old, now);
    (void)relief_reach::rebuild_after_edit(*this);
    return true;
}

bool relief_feature::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    append_menu_items(get_MenuItems(), *menu);
    (void)feature::append_context_menu(object, menu, flag);
    if (object_ != nullptr)
        (void)object_->append_context_menu(object, menu, flag);
    return true;
}

bool relief_feature::on_context_menu_command(IVMDisplayObject* object, int command)
{
    switch (command) {
    case cmd_align_inside:
        return change_Integer(relief_param_align, relief_profile::inside);
    case cmd_align_outside:
        return change_Integer(relief_param_align, relief_profile::outside);
    case cmd_align_distance:
        return change_Integer(relief_param_align, relief_profile::distance);
    case cmd_two_distances:
        return change_Integer(relief_param_mode, relief_profile::two_distances);
    case cmd_width:
        return change_Integer(relief_param_mode, relief_profile::width_only);
    case cmd_distance_and_width:
        return change_Integer(relief_param_mode, relief_profile::distance_and_width);
    case cmd_width_and_distance:
        return change_Integer(relief_param_mode, relief_profile::width_and_distance);
    case cmd_show_all:
        dimension_rows_.show_all();
        (void)dimension_rows_.publish(this);
        return true;
    default:
        if (object_ != nullptr && object_->on_context_menu_command(object, command))
            return true;
        return feature::on_context_menu_command(object, command);
    }
}

qvl_cursor relief_feature::get_Cursor() { return qvl_cursor::relief; }

bool relief_feature::edit(int flag)
{
    if (!feature::edit(flag))
        return false;
    (void)panels_neighbour().show_feature_panel(relief_panel, this);
    return true;
}

bool relief_feature::on_display_object_select(IVMInputPosition*, IVMDisplayObject*)
{
    (void)edit(1);
    return false;
}

// A drag puts its value back when the edit is refused.
bool relief_feature::on_widget_drag(IVMInputPosition*, IVMDisplayObject*)
{
    return relief_reach::rebuild_after_edit(*this);
}

std::vector<FeatureMenuItem> relief_feature::get_MenuItems() const
{
    const std::string align_popup = services::load_string(41649);
    std::vector<FeatureMenuItem> items{
        {cmd_align_inside, services::load_string(cmd_align_inside), align_ == relief_profile::inside, align_popup},
        {cmd_align_outside, services::load_string(cmd_align_outside), align_ == relief_profile::outside, align_popup},
        {cmd_align_distance, services::load_string(cmd_align_distance), align_ == relief_profile::distance,
         align_popup}};
    const std::vector<FeatureMenuItem> modes =
        dimension_mode_menu(mode_, {cmd_two_distances, cmd_width, cmd_distance_and_width, cmd_width_and_distance});
    items.insert(items.end(), modes.begin(), modes.end());
    return items;
}

bool relief_feature::get_DimensionText(ParameterId parameter, std::string& text)
{
    // Distance 1 .. Extra Depth are strings 41586 .. 41591, in parameter order.
    const bool known = parameter >= relief_profile::distance1_id && parameter <= relief_profile::extra_depth_id;
    text = known ? services::load_string(41586 + (parameter - relief_profile::distance1_id)) : std::string();
    return !text.empty();
}

bool relief_feature::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    if (id < relief_profile::distance1_id || id > relief_profile::extra_depth_id)
        return feature::set_DoubleParameter(id, value, taken, flag);
    relief_profile::Sizes sizes = get_Sizes();
    relief_profile::set_size(sizes, id, value);
    store_Sizes(sizes);
    taken = get_DoubleParameter(id);
    return true;
}

bool relief_feature::set_IntegerParameter(ParameterId id, int value, int& taken, int flag)
{
    switch (id) {
    case relief_param_shape:
        set_field(shape_, value);
        taken = shape_;
        return true;
    case relief_param_align:
        set_field(align_, relief_profile::checked_align(value));
        taken = align_;
        return true;
    case relief_param_mode:
        taken = set_DimensionMode(value);
        return true;
    default:
        return feature::set_IntegerParameter(id, value, taken, flag);
    }
}

double relief_feature::get_DoubleParameter(ParameterId id) const
{
    if (id < relief_profile::distance1_id || id > relief_profile::extra_depth_id)
        return feature::get_DoubleParameter(id);
    return relief_profile::get_size(get_Sizes(), id);
}

void relief_feature::collect_if_depends(ENTITY_LIST& list)
{
    if (object_ != nullptr)
        object_->collect_if_depends(list);
}

bool relief_feature::depends_on(const ENTITY_LIST& list) const { return object_depends_on(object_, list); }

bool relief_feature::references(const ENTITY_LIST& list, int flag) const
{
    return object_references(object_, list, flag) || feature::references(list, flag);
}

void relief_feature::get_Objects(ENTITY_LIST& list)
{
    if (object_ != nullptr)
        list.add(object_);
}

ENTITY* relief_feature::get_SketchPlane() { return object_ != nullptr ? object_->get_SketchPlane() : nullptr; }

bool is_relief_feature(const ENTITY* e) { return is_type<relief_feature>(e); }
