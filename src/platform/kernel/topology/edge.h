#pragma once

#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/topology/revbit.h"

#include <string>
#include <vector>

class VERTEX;
class COEDGE;
class CURVE;
class APOINT;

// A bounded piece of a curve between two vertices (one vertex for a closed
// curve). Parameters are the edge's own: for a REVERSED edge the edge
// parameter t is the curve parameter -t, so the range always increases
// from start to end.
class EDGE : public ENTITY {
    KERNEL_ENTITY_DECL(EDGE, ENTITY)
public:
    EDGE() = default;
    // Takes a use of the curve and adds itself to the vertices. The range
    // is found by projecting the vertices onto the curve (a closed curve
    // with one vertex gets its full period).
    EDGE(VERTEX* start, VERTEX* end, CURVE* geometry, REVBIT sense);

    VERTEX* start() const { return start_; }
    VERTEX* end() const { return end_; }
    COEDGE* coedge() const { return coedge_; }
    CURVE* geometry() const { return curve_; }
    REVBIT sense() const { return sense_; }
    double start_param() const { return start_param_; }
    double end_param() const { return end_param_; }
    SPAinterval param_range() const { return SPAinterval(start_param_, end_param_); }
    const std::string& convexity() const { return convexity_; }

    // Positions: of the vertices, and of the curve half way in parameter.
    SPAposition start_pos() const;
    SPAposition end_pos() const;
    SPAposition mid_pos() const;
    // The curve point at edge parameter t (edge direction).
    SPAposition eval_position(double t) const;
    SPAvector eval_deriv(double t) const;
    // Both at once, from one evaluation of the curve: the same numbers as
    // the two calls wherever the curve's position does not depend on
    // whether its derivative is asked for too (lines and ellipses).
    void eval_position_and_deriv(double t, SPAposition& position, SPAvector& deriv) const;
    double length() const;
    // True for an edge whose curve is closed and whose ends meet.
    bool closed() const;

    void set_start(VERTEX* v);
    void set_end(VERTEX* v);
    void set_coedge(COEDGE* c);
    // Replaces the curve, moving the use from the old one to the new.
    void set_geometry(CURVE* c);
    void set_sense(REVBIT s);
    void set_param_range(const SPAinterval& r);
    // Projects the vertices onto the curve again (after moving either).
    void recompute_param_range();

    void lose() override;
    bool has_pattern_fields() const override { return true; }

private:
    double curve_param(double t) const { return sense_ == REVERSED ? -t : t; }

    VERTEX* start_ = nullptr;
    VERTEX* end_ = nullptr;
    double start_param_ = 0.0;
    double end_param_ = 0.0;
    COEDGE* coedge_ = nullptr;
    CURVE* curve_ = nullptr;
    REVBIT sense_ = FORWARD;
    std::string convexity_ = "unknown";

    static auto own_links()
    {
        return link_table<EDGE>(kernel_link(&EDGE::start_, "Start"), kernel_link(&EDGE::end_, "End"),
                                kernel_link(&EDGE::coedge_, "Coedge"), counted_link(&EDGE::curve_, "Geometry"));
    }
    void copy_fields(const EDGE& from);
};

// A corner of the B-rep: a point and the edges that meet there. Files keep
// one edge, the first; opening a file lists the others after it again.
class VERTEX : public ENTITY {
    KERNEL_ENTITY_DECL(VERTEX, ENTITY)
public:
    VERTEX() = default;
    // Takes a use of the point.
    explicit VERTEX(APOINT* point);

    EDGE* edge() const { return edges_.empty() ? nullptr : edges_.front(); }
    int count_edges() const { return static_cast<int>(edges_.size()); }
    EDGE* edge(int i) const;
    APOINT* geometry() const { return point_; }
    SPAposition position() const;

    void add_edge(EDGE* e);
    void delete_edge(EDGE* e);
    // The replacement takes the old edge's place in the list (its first
    // edge is the one a saved vertex names), leaving any other place it had;
    // appended when the old edge is not listed.
    void replace_edge(EDGE* old_edge, EDGE* replacement);
    // Replaces the point, moving the use from the old one to the new.
    void set_geometry(APOINT* p);

    void lose() override;
    bool has_pattern_fields() const override { return true; }

private:
    std::vector<EDGE*> edges_;
    APOINT* point_ = nullptr;

    static auto own_links()
    {
        return link_table<VERTEX>(kernel_link(&VERTEX::edges_, "Edges"), counted_link(&VERTEX::point_, "Geometry"));
    }
};

bool is_EDGE(const ENTITY* e);
bool is_VERTEX(const ENTITY* e);
