// Records (after ⟨E⟩⟨P⟩):
//   edge    $start [t0, from 500] $end [t1, from 500] $coedge $curve
//           forward|reversed [convexity string, from 500] box
//   vertex  $edge $point

#include "platform/kernel/topology/edge.h"

#include "platform/kernel/geometry/curve.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/sat_fields.h"

#include <algorithm>
#include <cmath>

// ---- EDGE -----------------------------------------------------------------

KERNEL_ENTITY_DEF(EDGE, "edge")

bool is_EDGE(const ENTITY* e) { return is_type<EDGE>(e); }

// The links and the sense are set first because recompute_param_range() at the end depends on
// them. An edge with the same vertex at both ends registers there once. coedge_ stays null here.
EDGE::EDGE(VERTEX* start, VERTEX* end, CURVE* geometry, REVBIT sense)
    : start_(start), end_(end), curve_(geometry), sense_(sense)
{
    if (curve_ != nullptr)
        curve_->add_use();
    if (start_ != nullptr)
        start_->add_edge(this);
    if (end_ != nullptr && end_ != start_)
        end_->add_edge(this);
    recompute_param_range();
}

// Finds the range in edge parameters. Each vertex is projected onto the curve and the result
// passed through curve_param(), whose sign change works in both directions. Without a vertex the
// curve's own bound is used: a REVERSED edge on a curve bounded to [0, 5] gets -5 to 0. An end
// with neither vertex nor bound stays at 0.
void EDGE::recompute_param_range()
{
    if (curve_ == nullptr)
        return;
    const curve& c = curve_->equation();
    const double period = c.param_period();
    double s0 = 0.0;
    double s1 = 0.0;
    if (start_ != nullptr)
        s0 = curve_param(c.param(start_->position()));
    else if (c.param_range().bounded_below())
        s0 = curve_param(sense_ == FORWARD ? c.param_range().start_pt() : c.param_range().end_pt());
    if (end_ != nullptr)
        s1 = curve_param(c.param(end_->position()));
    else if (c.param_range().bounded_above())
        s1 = curve_param(sense_ == FORWARD ? c.param_range().end_pt() : c.param_range().start_pt());
    // Projection finds a parameter only up to whole periods. On a curve of period 6.283, ends at 5
    // and 1 become 5 and 7.283; a single vertex at 1 gives 1 and 7.283, a full turn. The SPAresnor
    // margin makes nearly equal ends count as a full turn rather than as an empty edge.
    if (period > 0.0) {
        // The edge runs forwards from its start: at most one full period.
        while (s1 <= s0 + SPAresnor)
            s1 += period;
        while (s1 - s0 > period + SPAresnor)
            s1 -= period;
    }
    backup();
    start_param_ = s0;
    end_param_ = s1;
}

SPAposition EDGE::eval_position(double t) const
{
    // An edge without a curve has one position for any t, that of its start vertex.
    if (curve_ == nullptr)
        return start_ != nullptr ? start_->position() : SPAposition();
    return curve_->equation().eval_position(curve_param(t));
}

SPAvector EDGE::eval_deriv(double t) const
{
    if (curve_ == nullptr)
        return SPAvector();
    const SPAvector d = curve_->equation().eval_deriv(curve_param(t));
    // The edge runs through the curve at -t, so by the chain rule its derivative is the curve's
    // with the sign changed. On a line with direction (1, 0, 0) a REVERSED edge answers (-1, 0,
    // 0).
    return sense_ == REVERSED ? -d : d;
}

void EDGE::eval_position_and_deriv(double t, SPAposition& position, SPAvector& deriv) const
{
    if (curve_ == nullptr) {
        position = eval_position(t);
        deriv = SPAvector();
        return;
    }
    curve_->equation().eval(curve_param(t), position, &deriv);
    if (sense_ == REVERSED)
        deriv = -deriv;
}

SPAposition EDGE::start_pos() const
{
    // A vertex with a point takes precedence over the curve. Without the geometry() check a vertex
    // lacking a point would answer with a default position instead of the evaluated one.
    if (start_ != nullptr && start_->geometry() != nullptr)
        return start_->position();
    return eval_position(start_param_);
}

SPAposition EDGE::end_pos() const
{
    if (end_ != nullptr && end_->geometry() != nullptr)
        return end_->position();
    return eval_position(end_param_);
}

SPAposition EDGE::mid_pos() const { return eval_position(0.5 * (start_param_ + end_param_)); }

double EDGE::length() const
{
    if (curve_ == nullptr)
        return 0.0;
    // For a REVERSED edge the curve parameters run downwards, for example from 5 to 0 for the
    // range -5 to 0; fabs makes the result independent of the sign this may give.
    return std::fabs(curve_->equation().length(curve_param(start_param_), curve_param(end_param_)));
}

bool EDGE::closed() const
{
    if (curve_ == nullptr)
        return false;
    // One shared vertex is enough; two different vertices at equal positions count as well.
    return (start_ == end_ && start_ != nullptr) || is_equal(start_pos(), end_pos());
}

void EDGE::save_common(ENTITY_LIST& list) const
{
    write_id_level("edge", LEVEL);
    ENTITY::save_common(list);
    const int version = get_save_version_number();
    write_ptr(start_, list);
    if (version >= 500)
        write_real(start_param_);
    write_ptr(end_, list);
    if (version >= 500)
        write_real(end_param_);
    write_ptr(coedge_, list);
    write_ptr(curve_, list);
    write_revbit(sense_);
    if (version >= 500)
        write_string(convexity_);
    write_no_box();
}

// Must read in exactly the order save_common() writes, with each parameter directly after its
// vertex. Before version 500 the parameters and the convexity are not in the record and keep their
// initial 0, 0 and "unknown".
void EDGE::restore_common()
{
    ENTITY::restore_common();
    const int version = restore_version_number();
    read_ptr(start_);
    if (version >= 500)
        start_param_ = read_real();
    read_ptr(end_);
    if (version >= 500)
        end_param_ = read_real();
    read_ptr(coedge_);
    read_ptr(curve_);
    sense_ = read_revbit();
    if (version >= 500)
        convexity_ = read_string();
    read_skip_box();
}

// Copies plain values only; the pointers are listed in own_links().
void EDGE::copy_fields(const EDGE& from)
{
    start_param_ = from.start_param_;
    end_param_ = from.end_param_;
    sense_ = from.sense_;
    convexity_ = from.convexity_;
}

void EDGE::set_start(VERTEX* v) { set_field(start_, v); }

void EDGE::set_end(VERTEX* v) { set_field(end_, v); }

void EDGE::set_coedge(COEDGE* c) { set_field(coedge_, c); }

void EDGE::set_geometry(CURVE* c) { set_counted_link(*this, curve_, c); }

// The stored parameters are not negated along with the sense. A range of 2 to 5 covers the curve
// from 2 to 5 when FORWARD, but from -2 to -5 when REVERSED.
void EDGE::set_sense(REVBIT s) { set_field(sense_, s); }

// r is in edge parameters and is stored as given, without consulting the vertices.
void EDGE::set_param_range(const SPAinterval& r)
{
    backup();
    start_param_ = r.start_pt();
    end_param_ = r.end_pt();
}

namespace {

// Another live edge at v reached through the coedges of e, or null.
EDGE* other_edge_at(const EDGE* e, const VERTEX* v)
{
    EDGE* found = nullptr;
    COEDGE* first = e->coedge();
    long long guard = 0;
    // Follows the partner ring of e and looks at the neighbours of each coedge along its loop or
    // wire. The walk ends at a null partner or back at the first coedge; the guard ends it in a
    // ring that never returns there.
    for (COEDGE* c = first; c != nullptr && found == nullptr && ++guard < 1'000'000;) {
        for (COEDGE* n : {c->next(), c->previous()}) {
            if (n == nullptr || n->edge() == nullptr || n->edge() == e || n->edge()->is_lost())
                continue;
            if (n->edge()->start() == v || n->edge()->end() == v) {
                found = n->edge();
                break;
            }
        }
        c = c->partner();
        if (c == first)
            break;
    }
    return found;
}

}  // namespace

void EDGE::lose()
{
    if (is_lost())
        return;
    // The second entry is null when both ends share a vertex, so that vertex is handled once.
    for (VERTEX* v : {start_, end_ == start_ ? nullptr : end_}) {
        if (v == nullptr || v->is_lost())
            continue;
        v->delete_edge(this);
        // An empty list does not prove that the vertex is unused, since a file names just one of
        // its edges. A live neighbour found through the coedges takes over the vertex; otherwise
        // the vertex goes with its last edge.
        if (v->count_edges() == 0) {
            if (EDGE* other = other_edge_at(this, v))
                v->add_edge(other);
            else
                v->lose();
        }
    }
    if (curve_ != nullptr)
        curve_->remove_use();
    ENTITY::lose();
}

// ---- VERTEX ---------------------------------------------------------------

KERNEL_ENTITY_DEF(VERTEX, "vertex")

bool is_VERTEX(const ENTITY* e) { return is_type<VERTEX>(e); }

VERTEX::VERTEX(APOINT* point) : point_(point)
{
    if (point_ != nullptr)
        point_->add_use();
}

EDGE* VERTEX::edge(int i) const { return i >= 0 && i < count_edges() ? edges_[static_cast<std::size_t>(i)] : nullptr; }

SPAposition VERTEX::position() const { return point_ != nullptr ? point_->coords() : SPAposition(); }

void VERTEX::add_edge(EDGE* e)
{
    // An edge is listed once even if both its ends are here. Returning before backup() leaves an
    // unchanged vertex unrecorded.
    if (e == nullptr || std::find(edges_.begin(), edges_.end(), e) != edges_.end())
        return;
    backup();
    // A corner of a solid meets three edges, of a sheet up to four: room
    // for them at once rather than one at a time (an opened model completes
    // hundreds of thousands of vertices this way).
    constexpr std::size_t usual_edges = 4;
    if (edges_.size() == edges_.capacity() && edges_.size() < usual_edges)
        edges_.reserve(usual_edges);
    edges_.push_back(e);
}

void VERTEX::delete_edge(EDGE* e)
{
    auto it = std::find(edges_.begin(), edges_.end(), e);
    if (it == edges_.end())
        return;
    backup();
    // The others keep their order. When the first edge goes, the next one becomes the edge that
    // save_common() writes.
    edges_.erase(it);
}

void VERTEX::replace_edge(EDGE* old_edge, EDGE* replacement)
{
    if (replacement == nullptr || old_edge == replacement)
        return;
    backup();
    // Any earlier entry of the replacement goes first so that it is not listed twice, and the
    // search follows because erasing moves entries. With edges a, b, c, replacing a by c gives a,
    // b and then c, b.
    edges_.erase(std::remove(edges_.begin(), edges_.end(), replacement), edges_.end());
    auto it = std::find(edges_.begin(), edges_.end(), old_edge);
    if (it == edges_.end())
        edges_.push_back(replacement);
    else
        *it = replacement;
}

void VERTEX::set_geometry(APOINT* p) { set_counted_link(*this, point_, p); }

void VERTEX::save_common(ENTITY_LIST& list) const
{
    write_id_level("vertex", LEVEL);
    ENTITY::save_common(list);
    write_ptr(edge(), list);
    write_ptr(point_, list);
}

void VERTEX::restore_common()
{
    ENTITY::restore_common();
    EDGE* first = nullptr;
    read_ptr(first);
    // The list becomes a single entry, the edge named in the record, whatever it held before.
    edges_.assign(1, first);
    read_ptr(point_);
}

void VERTEX::lose()
{
    // Stops a second call from releasing the point's use again.
    if (is_lost())
        return;
    if (point_ != nullptr)
        point_->remove_use();
    ENTITY::lose();
}
