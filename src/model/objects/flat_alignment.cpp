// The alignment stage of a flat: its solid, built in the plane of the
// developed part, is laid against the solid of the plate whose outline it
// joins.

#include "model/objects/flat_alignment.h"

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/regeneration_report.h"
#include "model/operations/geometry_helpers.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double three_quarter_turn = 4.71238898038469;
constexpr double direction_tolerance = 1e-5;
constexpr double line_distance_squared = 1e-10;
constexpr double span_tolerance = 1e-4;
constexpr double turned_round = 0.01;
constexpr char singular_frame_text[] = "Warning: Matrix inverse impossible";

// A frame that the kernel would have to mirror or shear to build cannot be
// inverted into a placement.
bool usable(const SPAtransf& frame, const SPAunit_vector& x, const SPAunit_vector& y)
{
    return !is_zero(x) && !is_zero(y) && frame.invertible() && !frame.reflect() && !frame.shear();
}

// A side face normal of an unbent plate lies in the sheet's plane; one of a
// bent solid's far side may stand up out of it.
bool lies_in_sheet_plane(const SPAvector& normal)
{
    const double length = normal.len();
    return length > 0.0 && std::fabs(normal.z()) < 0.5 * length;
}

double squared_distance_from_line(const SPAposition& p, const SPAposition& root, const SPAvector& direction)
{
    const SPAposition foot = project_point_to_line(p, root, normalise(direction));
    const SPAvector d = p - foot;
    return d % d;
}

bool boxes_overlap(const SPAposition& a1, const SPAposition& a2, const SPAposition& b1, const SPAposition& b2)
{
    for (int i = 0; i < 3; ++i) {
        const double a_low = std::min(a1.coordinate(i), a2.coordinate(i));
        const double a_high = std::max(a1.coordinate(i), a2.coordinate(i));
        const double b_low = std::min(b1.coordinate(i), b2.coordinate(i));
        const double b_high = std::max(b1.coordinate(i), b2.coordinate(i));
        if (a_high < b_low - SPAresabs || b_high < a_low - SPAresabs)
            return false;
    }
    return true;
}

// A straight outline edge and its current edge in the solids, looked up
// only when the outline edge joins one of the other plate: finding it
// searches the solids, and a plate's holes are edges of the cuts.
struct solid_edge {
    EDGE* outline = nullptr;
    SPAposition start;
    SPAposition end;
    bool looked_up = false;
    EDGE* current = nullptr;

    // The current edge when it is straight too; a bent solid's straight
    // edges may come as splines along a line.
    EDGE* straight_current()
    {
        if (!looked_up) {
            looked_up = true;
            EDGE* found = find_current_model_edge(outline);
            current = found != nullptr && is_edge_straight(found, SPAresabs, true) ? found : nullptr;
        }
        return current;
    }
};

std::vector<solid_edge> straight_outline_edges(BODY* body2d)
{
    std::vector<solid_edge> found;
    ENTITY_LIST edges;
    get_edges(body2d, edges);
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        if (is_STRAIGHT(edge->geometry()))
            found.push_back({edge, edge->start_pos(), edge->end_pos()});
    }
    return found;
}

// The box of a plate's straight outline edges: two plates whose boxes do
// not meet (with the tolerance boxes_overlap allows) have no edges that
// join.
struct outline_box {
    bool empty = true;
    SPAposition low;
    SPAposition high;

    void add(const SPAposition& p)
    {
        if (empty) {
            low = high = p;
            empty = false;
            return;
        }
        for (int i = 0; i < 3; ++i) {
            low.set_coordinate(i, std::min(low.coordinate(i), p.coordinate(i)));
            high.set_coordinate(i, std::max(high.coordinate(i), p.coordinate(i)));
        }
    }
    bool meets(const outline_box& other) const
    {
        return !empty && !other.empty && boxes_overlap(low, high, other.low, other.high);
    }
};

outline_box box_of(const std::vector<solid_edge>& edges)
{
    outline_box box;
    for (const solid_edge& e : edges) {
        box.add(e.start);
        box.add(e.end);
    }
    return box;
}

// The plates an alignment stage searches, indexed once per stage (none
// outside one) by where their outline boxes lie: every plate of the pass
// searches the plates of the features before it, and the index hands it
// only those whose boxes meet its own, nearest feature first, as the
// search without it would try them. Plates whose boxes do not meet have no
// edges that join, so the plate found is the same.
class plate_index {
public:
    // The plates of the features before `own`'s feature whose boxes meet
    // `box`, in the order the search tries them.
    std::vector<const flat_object*> candidates(const flat_object* own, const outline_box& box)
    {
        const feature* owner = own->get_OwningFeature();
        if (owner == nullptr)
            return {};
        if (positions_.find(owner) == positions_.end())
            build(owner);
        const auto at = positions_.find(owner);
        if (at == positions_.end() || box.empty)
            return {};
        std::vector<std::size_t> met;
        for_cells(box, [&](const cell_key& key) {
            const auto found = cells_.find(key);
            if (found == cells_.end())
                return;
            for (std::size_t e : found->second)
                if (entries_[e].feature < at->second && entries_[e].box.meets(box))
                    met.push_back(e);
        });
        // Nearest feature first, a feature's plates in their own order.
        std::sort(met.begin(), met.end(), [&](std::size_t a, std::size_t b) {
            if (entries_[a].feature != entries_[b].feature)
                return entries_[a].feature > entries_[b].feature;
            return a < b;
        });
        met.erase(std::unique(met.begin(), met.end()), met.end());
        std::vector<const flat_object*> found;
        found.reserve(met.size());
        for (std::size_t e : met)
            found.push_back(entries_[e].flat);
        return found;
    }

    // The straight outline edges of a Body 2D, none looked up yet; listed
    // once in the stage, which cuts and replaces no Body 2D. A plate that
    // carries many flanges is searched by each of them.
    const std::vector<solid_edge>& outline_edges_of(BODY* body2d)
    {
        auto [at, added] = outline_edges_.try_emplace(body2d);
        if (added)
            at->second = straight_outline_edges(body2d);
        return at->second;
    }

private:
    struct entry {
        std::size_t feature;
        const flat_object* flat;
        outline_box box;
    };
    using cell_key = std::pair<long long, long long>;
    struct cell_hash {
        std::size_t operator()(const cell_key& k) const
        {
            return std::hash<long long>()(k.first) * 31u + std::hash<long long>()(k.second);
        }
    };

    // Every plate of the features linked with `any`, in feature order.
    void build(const feature* any)
    {
        positions_.clear();
        entries_.clear();
        cells_.clear();
        const feature* first = any;
        while (first->get_PreviousFeature() != nullptr)
            first = first->get_PreviousFeature();
        double extent = 0.0;
        std::size_t index = 0;
        for (const feature* f = first; f != nullptr; f = f->get_NextFeature(), ++index) {
            positions_[f] = index;
            ENTITY_LIST objects;
            const_cast<feature*>(f)->get_Objects(objects);
            for (ENTITY* o : objects) {
                const auto* flat = is_flat_object(o) ? static_cast<const flat_object*>(o) : nullptr;
                if (flat == nullptr || !flat->get_Operation() || flat->get_Body2D() == nullptr)
                    continue;
                const outline_box box = box_of(outline_edges_of(flat->get_Body2D()));
                if (box.empty)
                    continue;
                entries_.push_back({index, flat, box});
                extent = std::max({extent, box.high.x() - box.low.x(), box.high.y() - box.low.y()});
            }
        }
        cell_ = std::max(extent, 1.0);
        for (std::size_t e = 0; e < entries_.size(); ++e)
            for_cells(entries_[e].box, [&](const cell_key& key) { cells_[key].push_back(e); });
    }

    // The cells a box (grown by the tolerance boxes meet with) covers.
    template <class Visit>
    void for_cells(const outline_box& box, Visit&& visit) const
    {
        const auto cell_of = [&](double v) { return static_cast<long long>(std::floor(v / cell_)); };
        const long long x0 = cell_of(box.low.x() - SPAresabs);
        const long long x1 = cell_of(box.high.x() + SPAresabs);
        const long long y0 = cell_of(box.low.y() - SPAresabs);
        const long long y1 = cell_of(box.high.y() + SPAresabs);
        for (long long x = x0; x <= x1; ++x)
            for (long long y = y0; y <= y1; ++y)
                visit(cell_key{x, y});
    }

    double cell_ = 1.0;
    std::unordered_map<const feature*, std::size_t> positions_;
    std::vector<entry> entries_;
    std::unordered_map<cell_key, std::vector<std::size_t>, cell_hash> cells_;
    std::unordered_map<const BODY*, std::vector<solid_edge>> outline_edges_;
};

plate_index* alignment_index = nullptr;

// The straight outline edges of a Body 2D, through the open stage's index.
std::vector<solid_edge> listed_outline_edges(BODY* body2d)
{
    return alignment_index != nullptr ? alignment_index->outline_edges_of(body2d) : straight_outline_edges(body2d);
}

// The last face along the edge marked as a side face.
FACE* side_face_of(EDGE* edge)
{
    ENTITY_LIST faces;
    get_faces(edge, faces);
    FACE* side = nullptr;
    for (ENTITY* f : faces)
        if (get_entity_type_code(f) == entity_type_codes::side_face)
            side = static_cast<FACE*>(f);
    return side;
}

}  // namespace

bool outline_edges_join(const SPAposition& A1, const SPAposition& A2, const SPAposition& B1, const SPAposition& B2)
{
    const SPAvector a = A2 - A1;
    const SPAvector b = B2 - B1;
    if (!biparallel(a, b, direction_tolerance))
        return false;
    if (squared_distance_from_line(A1, B1, b) >= line_distance_squared)
        return false;
    if (!boxes_overlap(A1, A2, B1, B2))
        return false;
    const double span = std::max({(A1 - B1).len(), (A1 - B2).len(), (A2 - B1).len(), (A2 - B2).len()});
    return std::fabs(a.len() + b.len() - span) >= span_tolerance;
}

bool compute_alignment_transf(joined_edges e, SPAtransf& result)
{
    SPAvector a = e.A2 - e.A1;
    SPAvector b = e.B2 - e.B1;
    SPAvector h = e.Q2 - e.Q1;
    const SPAtransf quarter_back = rotate_transf(three_quarter_turn, SPAvector(0.0, 0.0, 1.0));
    // The outline edges run as the solid edges they stand for.
    // Which way each solid edge runs is judged in its solid's own frame.
    if (compute_unit_vector_angle(normalise(a), normalise(e.P2 - e.P1)) >= turned_round) {
        std::swap(e.A1, e.A2);
        a = -a;
    }
    // The frames below take an edge's outside to lie on its right, as it
    // does where the edge runs with its outline's loop. An edge that a cut
    // made keeps the cut's direction and runs the other way round; a flat
    // side face (its normal in the sheet's plane) tells, and then the edge
    // is taken from its other end. Without that the solid laid against a
    // cut's edge would be turned over about it.
    // A bend zone's far side is judged as it lay before the strip was bent:
    // bent by more than 150 degrees its normal lies near the sheet's plane
    // again, but pointing back over the bend.
    const SPAvector neighbour_outline_normal =
        is_zero(e.neighbour_outline_normal) ? e.neighbour_side_normal : e.neighbour_outline_normal;
    const SPAvector own_outline_normal = is_zero(e.own_outline_normal) ? e.own_side_normal : e.own_outline_normal;
    if (lies_in_sheet_plane(neighbour_outline_normal) && (a * quarter_back) % neighbour_outline_normal < 0.0) {
        std::swap(e.A1, e.A2);
        std::swap(e.P1, e.P2);
        a = -a;
    }
    if (lies_in_sheet_plane(own_outline_normal) && (b * quarter_back) % own_outline_normal < 0.0) {
        std::swap(e.B1, e.B2);
        b = -b;
    }
    if (compute_unit_vector_angle(normalise(b), normalise(h)) >= turned_round) {
        std::swap(e.Q1, e.Q2);
        h = -h;
    }
    const SPAposition P1 = e.P1 * e.neighbour_transf;
    const SPAvector f = (e.P2 - e.P1) * e.neighbour_transf;
    const SPAvector neighbour_out = e.neighbour_side_normal * e.neighbour_transf;
    const SPAvector a_out = a * quarter_back;
    const SPAvector b_out = b * quarter_back;

    const SPAunit_vector fa_x = normalise(a_out);
    const SPAunit_vector fa_y = normalise(a);
    const SPAunit_vector fs_x = normalise(-e.own_side_normal);
    const SPAunit_vector fs_y = normalise(-h);
    const SPAtransf Fa = coordinate_transf(e.A1, fa_x, fa_y);
    const SPAtransf Fs = coordinate_transf(e.Q2, fs_x, fs_y);
    if (!usable(Fa, fa_x, fa_y) || !usable(Fs, fs_x, fs_y))
        return false;
    const SPAtransf Fb = coordinate_transf(e.B2, normalise(-b_out), normalise(-b));
    const SPAtransf Fo = coordinate_transf(P1, normalise(neighbour_out), normalise(f));
    result = Fa.inverse() * Fb * Fs.inverse() * Fo;
    return true;
}

regen_status flat_object::find_Alignment(SPAtransf& result, bool& found)
{
    found = false;
    // This plate's edges are looked up once, when there is a candidate.
    std::vector<solid_edge> own;
    bool own_listed = false;

    solid_edge* theirs = nullptr;
    solid_edge* ours = nullptr;
    const flat_object* joined_flat = nullptr;
    std::vector<solid_edge> candidate_edges;
    auto search = [&](const flat_object* candidate) {
        if (candidate == nullptr || candidate == this || candidate->body2d_ == nullptr)
            return false;
        if (!own_listed) {
            own = listed_outline_edges(body2d_);
            own_listed = true;
        }
        if (own.empty())
            return false;
        candidate_edges = listed_outline_edges(candidate->body2d_);
        for (solid_edge& e : candidate_edges)
            for (solid_edge& g : own)
                if (outline_edges_join(e.start, e.end, g.start, g.end) && e.straight_current() != nullptr &&
                    g.straight_current() != nullptr) {
                    theirs = &e;
                    ours = &g;
                    joined_flat = candidate;
                    return true;
                }
        return false;
    };

    // The plate of the origin reference first, then the earlier features'.
    const VERTEX_REFERENCE origin = get_OriginReference();
    VERTEX* current = nullptr;
    const flat_object* first_candidate =
        origin.find_current_vertex(current) ? find_body_flat_object(current) : origin.get_FlatObject();
    bool joined = search(first_candidate);
    if (!joined && alignment_index != nullptr && body2d_ != nullptr) {
        if (!own_listed) {
            own = listed_outline_edges(body2d_);
            own_listed = true;
        }
        for (const flat_object* flat : alignment_index->candidates(this, box_of(own)))
            if ((joined = search(flat)))
                break;
    } else {
        for (feature* f = owning_feature_->get_PreviousFeature(); f != nullptr && !joined;
             f = f->get_PreviousFeature()) {
            ENTITY_LIST objects;
            f->get_Objects(objects);
            for (ENTITY* o : objects) {
                const auto* flat = is_flat_object(o) ? static_cast<const flat_object*>(o) : nullptr;
                if (flat != nullptr && flat->operation_ && (joined = search(flat)))
                    break;
            }
        }
    }
    if (!joined)
        return {regen_status::DONE, this};

    FACE* their_side = side_face_of(theirs->current);
    FACE* our_side = side_face_of(ours->current);
    if (their_side == nullptr || our_side == nullptr)
        return {regen_status::MISSING_INPUT, this};
    joined_edges e;
    e.A1 = theirs->outline->start_pos();
    e.A2 = theirs->outline->end_pos();
    e.B1 = ours->outline->start_pos();
    e.B2 = ours->outline->end_pos();
    e.P1 = theirs->current->start_pos();
    e.P2 = theirs->current->end_pos();
    e.Q1 = ours->current->start_pos();
    e.Q2 = ours->current->end_pos();
    e.neighbour_side_normal = get_face_normal(their_side);
    e.neighbour_transf = get_owner_body_transf(theirs->current);
    e.own_side_normal = get_face_normal(our_side);
    e.neighbour_outline_normal = joined_flat->developed_Direction(interpolate(0.5, e.A1, e.A2), e.neighbour_side_normal);
    e.own_outline_normal = developed_Direction(interpolate(0.5, e.B1, e.B2), e.own_side_normal);
    if (!compute_alignment_transf(e, result)) {
        report_regeneration_problem(singular_frame_text);
        return {regen_status::GEOMETRY_FAILED, this};
    }
    found = true;
    return {regen_status::DONE, this};
}

AlignmentSearchScope::AlignmentSearchScope() : outer_(alignment_index) { alignment_index = new plate_index(); }

AlignmentSearchScope::~AlignmentSearchScope()
{
    delete alignment_index;
    alignment_index = static_cast<plate_index*>(outer_);
}

void flat_object::place_InPartFrame()
{
    if (body3d_ == nullptr || aligned_in_pass_)
        return;
    const smpart* part = get_Part();
    const SPAtransf part_transf = part != nullptr ? part->get_PartTransf() : SPAtransf();
    if (!part_transf.identity())
        (void)api_apply_transf(body3d_, part_transf);
    set_AlignmentTransf(SPAtransf());
    aligned_in_pass_ = true;
}

// Plates of the first two features stand in the part's own frame, unless
// they hang from another object of their own feature (a feature of several
// bodies, each laid against the one before); a cut has no solid to place.
regen_status flat_object::regenerate_alignment()
{
    aligned_in_pass_ = false;
    if (owning_feature_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    const feature* previous = owning_feature_->get_PreviousFeature();
    const flat_object* hung_from = get_OriginReference().get_FlatObject();
    const bool hangs_from_sibling =
        hung_from != nullptr && hung_from != this && hung_from->owning_feature_ == owning_feature_;
    if (previous != nullptr && previous->get_PreviousFeature() == nullptr && !hangs_from_sibling)
        return {regen_status::DONE, this};
    if (!operation_)
        return {regen_status::DONE, this};
    if (body3d_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    if (!api_remove_transf(body3d_).ok())
        return {regen_status::GEOMETRY_FAILED, this};
    SPAtransf placement;
    bool found = false;
    const regen_status searched = find_Alignment(placement, found);
    if (searched.is_error() || !found)
        return searched;
    placement = clean_transform(placement);
    (void)api_apply_transf(body3d_, placement);
    const smpart* part = get_Part();
    set_field(alignment_transf_, placement * (part != nullptr ? part->get_PartTransf().inverse() : SPAtransf()));
    aligned_in_pass_ = true;
    (void)update_ModelTransf();
    return {regen_status::DONE, this};
}
