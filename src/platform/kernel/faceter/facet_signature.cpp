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

namespace {

// Mixes values into a hash. Positions are rounded to a grid well above
// the resolution, so equal-within-tolerance values mostly hash alike; the
// comparison with tolerance decides in the end.
void mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

void mix(std::uint64_t& h, const SPAposition& p)
{
    for (double c : {p.x(), p.y(), p.z()})
        mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::llround(c * 1e3))));
}

bool same_position(const SPAposition& a, const SPAposition& b) { return (a - b).len() <= SPAresabs; }

bool same_param(double a, double b) { return std::fabs(a - b) <= 1e-12 * (1 + std::fabs(a)); }

}  // namespace

edge_signature::edge_signature(const EDGE* edge)
    : t0_(edge->start_param()), t1_(edge->end_param()), sense_(static_cast<int>(edge->sense()))
{
    if (edge->geometry() != nullptr)
        curve_.reset(edge->geometry()->equation().make_copy());
    start_ = edge->start() != nullptr ? edge->start()->position() : SPAposition();
    end_ = edge->end() != nullptr ? edge->end()->position() : SPAposition();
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
    for_each_in_ring(face->loop(), [&](LOOP* l) {
        for_each_in_ring(l->start(), [&](COEDGE* c) {
            if (c->edge() == nullptr)
                return;
            sides_.emplace_back(c->edge());
            side_senses_.push_back(static_cast<int>(c->sense()));
            mix(hash_, sides_.back().hash());
        });
        loop_ends_.push_back(sides_.size());
    });
}

bool face_signature::operator==(const face_signature& other) const
{
    if (hash_ != other.hash_ || sense_ != other.sense_ || loop_ends_ != other.loop_ends_ ||
        side_senses_ != other.side_senses_ || sides_ != other.sides_)
        return false;
    if (!surface_ || !other.surface_)
        return !surface_ && !other.surface_;
    return *surface_ == *other.surface_;
}
