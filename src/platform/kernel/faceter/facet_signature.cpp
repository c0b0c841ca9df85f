/*
 * Captures what an edge's or face's facets were made from, so that entities of a rebuilt body can
 * be matched with earlier ones by value instead of by address. The constructors copy the geometry
 * and build hashes; an edge's hash feeds its loop's hash and its face's. Hashes only rule out or
 * narrow down candidates, and the comparisons then decide on the copied data. A face can be
 * compared as a whole, or loop by loop to find out which loops were added.
 */
#include "platform/kernel/faceter/facet_signature.h"

#include "platform/kernel/geometry/curve.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>
#include <unordered_map>

namespace {

// Mixes values into a hash. Positions are rounded to a grid well above
// the resolution, so equal-within-tolerance values mostly hash alike; the
// comparison with tolerance decides in the end.
void mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

// The grid is a thousandth of a unit: 2.0001 and 2.0004 both become 2000, while 2.0006 becomes
// 2001. Two positions within tolerance can still fall on either side of a rounding step and hash
// apart.
void mix(std::uint64_t& h, const SPAposition& p)
{
    for (double c : {p.x(), p.y(), p.z()})
        mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::llround(c * 1e3))));
}

bool same_position(const SPAposition& a, const SPAposition& b) { return (a - b).len() <= SPAresabs; }

// The allowance grows with the value: 1e-12 at 0, about 1e-9 at 999.
bool same_param(double a, double b) { return std::fabs(a - b) <= 1e-12 * (1 + std::fabs(a)); }

}  // namespace

edge_signature::edge_signature(const EDGE* edge)
    : t0_(edge->start_param()), t1_(edge->end_param()), sense_(static_cast<int>(edge->sense()))
{
    if (edge->geometry() != nullptr)
        curve_.reset(edge->geometry()->equation().make_copy());
    start_ = edge->start() != nullptr ? edge->start()->position() : SPAposition();
    end_ = edge->end() != nullptr ? edge->end()->position() : SPAposition();
    // The hash leaves out the parameter range and the sense, so edges that differ only there hash
    // alike and are told apart by operator==.
    mix(hash_, static_cast<std::uint64_t>(curve_ ? curve_->type() : -1));
    mix(hash_, start_);
    mix(hash_, end_);
}

bool edge_signature::operator==(const edge_signature& other) const
{
    if (sense_ != other.sense_ || !same_param(t0_, other.t0_) || !same_param(t1_, other.t1_) ||
        !same_position(start_, other.start_) || !same_position(end_, other.end_))
        return false;
    if (!curve_ || !other.curve_)
        return !curve_ && !other.curve_;
    return *curve_ == *other.curve_;
}

face_signature::face_signature(const FACE* face) : sense_(static_cast<int>(face->sense()))
{
    if (face->geometry() != nullptr)
        surface_.reset(face->geometry()->equation().make_copy());
    mix(hash_, static_cast<std::uint64_t>(surface_ ? surface_->type() : -1));
    mix(hash_, static_cast<std::uint64_t>(sense_));
    // Taken before any loop is mixed in, so that a face with a new hole still finds its earlier
    // self under this hash.
    surface_hash_ = hash_;
    for_each_in_ring(face->loop(), [&](LOOP* l) {
        std::uint64_t loop_hash = 0;
        for_each_in_ring(l->start(), [&](COEDGE* c) {
            if (c->edge() == nullptr)
                return;
            sides_.emplace_back(c->edge());
            side_senses_.push_back(static_cast<int>(c->sense()));
            mix(hash_, sides_.back().hash());
            std::uint64_t side_hash = sides_.back().hash();
            mix(side_hash, static_cast<std::uint64_t>(side_senses_.back()));
            // A sum does not depend on order, so the loop hashes the same from whichever coedge
            // the ring starts. The face's hash_, mixed side by side, does depend on it.
            loop_hash += side_hash;
        });
        // Recorded even for a loop that gave no sides, so loop positions here stay in step with
        // the face's own ring of loops.
        loop_ends_.push_back(sides_.size());
        loop_hashes_.push_back(loop_hash);
    });
}

bool face_signature::same_surface(const face_signature& other) const
{
    if (sense_ != other.sense_)
        return false;
    if (!surface_ || !other.surface_)
        return !surface_ && !other.surface_;
    return *surface_ == *other.surface_;
}

bool face_signature::is_plane() const { return surface_ && surface_->type() == plane_type; }

bool face_signature::same_loop(std::size_t i, const face_signature& other, std::size_t j) const
{
    const std::size_t begin = loop_begin(i), n = loop_ends_[i] - begin;
    const std::size_t other_begin = other.loop_begin(j);
    if (loop_hashes_[i] != other.loop_hashes_[j] || n != other.loop_ends_[j] - other_begin)
        return false;
    // Tries each rotation of this loop against the other: with three sides and shift 1, own sides
    // 1, 2, 0 meet the other's 0, 1, 2. Loops without sides never match, as there is no rotation
    // to try.
    for (std::size_t shift = 0; shift < n; ++shift) {
        bool equal = true;
        for (std::size_t k = 0; k < n && equal; ++k) {
            const std::size_t a = begin + (k + shift) % n, b = other_begin + k;
            equal = side_senses_[a] == other.side_senses_[b] && sides_[a] == other.sides_[b];
        }
        if (equal)
            return true;
    }
    return false;
}

// On success added is never empty, because this face must have more loops than the earlier one and
// each earlier loop uses up exactly one. With one loop before and three now, added gets two
// positions. On failure it is left empty.
bool face_signature::holds_loops_of(const face_signature& earlier, std::vector<std::size_t>& added) const
{
    added.clear();
    if (loop_ends_.size() <= earlier.loop_ends_.size() || !same_surface(earlier))
        return false;
    std::unordered_multimap<std::uint64_t, std::size_t> mine;
    for (std::size_t i = 0; i < loop_hashes_.size(); ++i)
        mine.emplace(loop_hashes_[i], i);
    std::vector<char> matched(loop_hashes_.size(), 0);
    for (std::size_t j = 0; j < earlier.loop_hashes_.size(); ++j) {
        auto [from, to] = mine.equal_range(earlier.loop_hashes_[j]);
        auto it = from;
        // A loop already taken is passed over, so two equal earlier loops need two of their own
        // here.
        while (it != to && (matched[it->second] || !same_loop(it->second, earlier, j)))
            ++it;
        if (it == to)
            return false;
        matched[it->second] = 1;
    }
    for (std::size_t i = 0; i < matched.size(); ++i)
        if (!matched[i])
            added.push_back(i);
    return true;
}

// Stricter than same_loop: sides are compared in stored order, so a face whose loop starts at
// another coedge counts as different.
bool face_signature::operator==(const face_signature& other) const
{
    if (hash_ != other.hash_ || sense_ != other.sense_ || loop_ends_ != other.loop_ends_ ||
        side_senses_ != other.side_senses_ || sides_ != other.sides_)
        return false;
    if (!surface_ || !other.surface_)
        return !surface_ && !other.surface_;
    return *surface_ == *other.surface_;
}
