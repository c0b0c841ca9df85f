// "coedge ⟨E⟩⟨P⟩ $next $prev $partner $edge forward|reversed $owner $pcurve"
// (the sense is an integer before 202).

#include "platform/kernel/topology/coedge.h"

#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/pcurve.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/sat_fields.h"

KERNEL_ENTITY_DEF(COEDGE, "coedge")

bool is_COEDGE(const ENTITY* e) { return is_type<COEDGE>(e); }

// Both neighbours are linked back to the new coedge, so inserting between two coedges needs no
// further calls. A null neighbour leaves that end open for a later set_next or set_previous.
COEDGE::COEDGE(EDGE* edge, REVBIT sense, COEDGE* previous, COEDGE* next)
    : next_(next), prev_(previous), edge_(edge), sense_(sense)
{
    if (previous != nullptr)
        previous->set_next(this);
    if (next != nullptr)
        next->set_previous(this);
    if (edge != nullptr) {
        COEDGE* first = edge->coedge();
        // A lone coedge has a null partner, not itself. With only A on the edge, adding B gives A
        // to B to A; adding C then gives A to C to B to A. The old partner of A has to be read
        // before set_partner overwrites it.
        if (first == nullptr) {
            edge->set_coedge(this);
        } else {
            // Joins the ring right after the edge's coedge.
            partner_ = first->partner() != nullptr ? first->partner() : first;
            first->set_partner(this);
        }
    }
}

// The owner is a loop or a wire in one field, so at most one of loop() and wire() gives a result.
LOOP* COEDGE::loop() const { return is_LOOP(owner_) ? static_cast<LOOP*>(owner_) : nullptr; }

WIRE* COEDGE::wire() const { return is_WIRE(owner_) ? static_cast<WIRE*>(owner_) : nullptr; }

// A reversed coedge runs against its edge, so it starts where the edge ends.
VERTEX* COEDGE::start() const
{
    if (edge_ == nullptr)
        return nullptr;
    return sense_ == FORWARD ? edge_->start() : edge_->end();
}

VERTEX* COEDGE::end() const
{
    if (edge_ == nullptr)
        return nullptr;
    return sense_ == FORWARD ? edge_->end() : edge_->start();
}

// Without an edge the result is a default position, not an error.
SPAposition COEDGE::start_pos() const
{
    if (edge_ == nullptr)
        return SPAposition();
    return sense_ == FORWARD ? edge_->start_pos() : edge_->end_pos();
}

SPAposition COEDGE::end_pos() const
{
    if (edge_ == nullptr)
        return SPAposition();
    return sense_ == FORWARD ? edge_->end_pos() : edge_->start_pos();
}

void COEDGE::save_common(ENTITY_LIST& list) const
{
    write_id_level("coedge", LEVEL);
    ENTITY::save_common(list);
    write_ptr(next_, list);
    write_ptr(prev_, list);
    write_ptr(partner_, list);
    write_ptr(edge_, list);
    if (get_save_version_number() >= 202)
        write_revbit(sense_);
    else
        write_int(sense_ == REVERSED ? 1 : 0);
    write_ptr(owner_, list);
    // A pcurve that could not be read has nothing to store.
    write_ptr(pcurve_ != nullptr && !pcurve_->empty() ? pcurve_ : nullptr, list);
}

void COEDGE::restore_common()
{
    ENTITY::restore_common();
    read_ptr(next_);
    read_ptr(prev_);
    read_ptr(partner_);
    read_ptr(edge_);
    // Before 202 the sense is a number: save_common writes 1 for reversed and 0 for forward, and
    // any nonzero value is read as reversed.
    if (restore_version_number() >= 202)
        sense_ = read_revbit();
    else
        sense_ = read_int() != 0 ? REVERSED : FORWARD;
    read_ptr(owner_);
    read_ptr(pcurve_);
}

void COEDGE::copy_fields(const COEDGE& from) { sense_ = from.sense_; }

void COEDGE::set_next(COEDGE* c) { set_field(next_, c); }

void COEDGE::set_previous(COEDGE* c) { set_field(prev_, c); }

void COEDGE::set_partner(COEDGE* c) { set_field(partner_, c); }

void COEDGE::set_edge(EDGE* e) { set_field(edge_, e); }

void COEDGE::set_sense(REVBIT s) { set_field(sense_, s); }

// Replaces a wire as owner just as set_wire replaces a loop, since both store into owner_.
void COEDGE::set_loop(LOOP* l) { set_owner(l); }

void COEDGE::set_wire(WIRE* w) { set_owner(w); }

void COEDGE::set_owner(ENTITY* loop_or_wire) { set_field(owner_, loop_or_wire); }

// A pcurve is held by use count, so it is not set through set_field; lose gives the use back with
// remove_use.
void COEDGE::set_geometry(PCURVE* p) { set_counted_link(*this, pcurve_, p); }

void COEDGE::lose()
{
    if (is_lost())
        return;
    // Leave the partner ring; the edge goes with its last coedge.
    COEDGE* before = nullptr;
    // Partners link forward only, so the coedge before this one is found by walking round. In A to
    // C to B to A, losing A walks to B and points it at C. With two coedges the one left gets a
    // null partner, as a lone coedge has. The guard ends the walk on a ring that never returns
    // here.
    if (partner_ != nullptr && partner_ != this) {
        before = partner_;
        long long guard = 0;
        while (before->partner() != this && before->partner() != nullptr && ++guard < 1'000'000)
            before = before->partner();
        if (before->partner() == this)
            before->set_partner(partner_ == before ? nullptr : partner_);
    }
    if (edge_ != nullptr && !edge_->is_lost()) {
        // Only the coedge the edge points at has to hand over: the edge moves to the one before it
        // in the ring, or is lost when there is none.
        if (edge_->coedge() == this) {
            if (before != nullptr)
                edge_->set_coedge(before);
            else
                edge_->lose();
        }
    }
    // Gives up this coedge's use only, since others may still hold the pcurve.
    if (pcurve_ != nullptr)
        pcurve_->remove_use();
    ENTITY::lose();
}
