#pragma once

#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/topology/revbit.h"

class EDGE;
class VERTEX;
class LOOP;
class WIRE;
class PCURVE;

// The use of an edge by a loop (or a wire), in the edge's direction or
// against it. Coedges of one edge form a ring through partner().
class COEDGE : public ENTITY {
    KERNEL_ENTITY_DECL(COEDGE, ENTITY)
public:
    COEDGE() = default;
    // Links itself into the edge's partner ring and becomes its coedge when
    // the edge has none. next and previous are also linked back to it.
    COEDGE(EDGE* edge, REVBIT sense, COEDGE* previous, COEDGE* next);

    COEDGE* next() const { return next_; }
    COEDGE* previous() const { return prev_; }
    COEDGE* partner() const { return partner_; }
    EDGE* edge() const { return edge_; }
    REVBIT sense() const { return sense_; }
    ENTITY* owner() const { return owner_; }
    LOOP* loop() const;
    WIRE* wire() const;
    PCURVE* geometry() const { return pcurve_; }

    // The vertices and positions in the coedge's own direction.
    VERTEX* start() const;
    VERTEX* end() const;
    SPAposition start_pos() const;
    SPAposition end_pos() const;

    void set_next(COEDGE* c);
    void set_previous(COEDGE* c);
    void set_partner(COEDGE* c);
    void set_edge(EDGE* e);
    void set_sense(REVBIT s);
    void set_loop(LOOP* l);
    void set_wire(WIRE* w);
    void set_owner(ENTITY* loop_or_wire);
    void set_geometry(PCURVE* p);

    void lose() override;
    bool has_pattern_fields() const override { return true; }

private:
    COEDGE* next_ = nullptr;
    COEDGE* prev_ = nullptr;
    COEDGE* partner_ = nullptr;
    EDGE* edge_ = nullptr;
    REVBIT sense_ = FORWARD;
    ENTITY* owner_ = nullptr;
    PCURVE* pcurve_ = nullptr;

    static auto own_links()
    {
        return link_table<COEDGE>(kernel_link(&COEDGE::next_, "Next"), kernel_link(&COEDGE::prev_, "Previous"),
                                  kernel_link(&COEDGE::partner_, "Partner"), kernel_link(&COEDGE::edge_, "Edge"),
                                  kernel_link(&COEDGE::owner_, "Owner"), counted_link(&COEDGE::pcurve_, "Geometry"));
    }
    void copy_fields(const COEDGE& from);
};

bool is_COEDGE(const ENTITY* e);
