/*
 * Decides from a face's surface and boundary curves whether its polygons could cross, so that the
 * mesher's check can be left out where they cannot. needs_wire_check picks the test by surface
 * type. The plane test sorts each loop into a kind with a box and then compares the boxes in model
 * space; the cylinder test looks only at how each edge runs to the axis. Nothing is meshed or
 * changed here, and an edge without a curve or with an unrecognised one asks for the check.
 */
#include "platform/kernel/faceter/wire_check.h"

#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/straight.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/surface_entity.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// other stands for what cannot be judged by its box: an empty loop, a missing curve, a curved or
// mixed outline. It leads to the check on every path through plane_needs_check.
enum class loop_kind { straight, circle, other };

// Bounds in model space, inside out until the first extend. r widens a point to the box round a
// sphere of that radius.
struct loop_box {
    SPAposition low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
    void extend(const SPAposition& p, double r = 0)
    {
        low = SPAposition(std::min(low.x(), p.x() - r), std::min(low.y(), p.y() - r), std::min(low.z(), p.z() - r));
        high = SPAposition(std::max(high.x(), p.x() + r), std::max(high.y(), p.y() + r), std::max(high.z(), p.z() + r));
    }
    double size() const { return (high - low).len(); }
    bool overlaps(const loop_box& o) const
    {
        // Boxes that just touch count as overlapping, which errs towards the check.
        return low.x() <= o.high.x() && o.low.x() <= high.x() && low.y() <= o.high.y() && o.low.y() <= high.y() &&
               low.z() <= o.high.z() && o.low.z() <= high.z();
    }
};

const curve* curve_of(const COEDGE* c)
{
    return c->edge() != nullptr && c->edge()->geometry() != nullptr ? &c->edge()->geometry()->equation() : nullptr;
}

// What a loop is made of, and its box.
loop_kind kind_of(const LOOP* l, loop_box& box)
{
    const COEDGE* first = l->start();
    if (first == nullptr)
        return loop_kind::other;
    // A ring of one coedge is a single closed edge, the only form in which a circle is accepted.
    if (first->next() == first) {
        const curve* c = curve_of(first);
        if (c == nullptr || c->type() != ellipse_type || !static_cast<const ellipse*>(c)->is_circle())
            return loop_kind::other;
        const auto* e = static_cast<const ellipse*>(c);
        // The box of the whole sphere, whatever the circle's plane: never too small, at times too
        // large, which can only add a check.
        box.extend(e->centre, e->major_radius());
        return loop_kind::circle;
    }
    loop_kind kind = loop_kind::straight;
    for_each_in_ring(const_cast<COEDGE*>(first), [&](COEDGE* c) {
        const curve* cu = curve_of(c);
        // Once other, a loop stays other: no later edge sets the kind back.
        if (cu == nullptr || cu->type() != straight_type)
            kind = loop_kind::other;
        else if (c->edge()->start() != nullptr && c->edge()->end() != nullptr) {
            // A straight edge lies between its ends, so two points bound it.
            box.extend(c->edge()->start()->position());
            box.extend(c->edge()->end()->position());
        }
    });
    return kind;
}

bool plane_needs_check(const FACE* f)
{
    std::vector<loop_box> boxes;
    std::vector<loop_kind> kinds;
    for_each_in_ring(f->loop(), [&](LOOP* l) {
        boxes.emplace_back();
        kinds.push_back(kind_of(l, boxes.back()));
    });
    // A single loop of lines, or a single circle, has no other loop to cross. A face without loops
    // is checked.
    if (boxes.size() <= 1)
        return kinds.empty() || kinds[0] == loop_kind::other;
    // The outer loop has the largest box; it must be straight (a curved
    // one's polygon cuts inwards, towards the holes).
    const auto outer = static_cast<std::size_t>(
        std::max_element(boxes.begin(), boxes.end(), [](auto& a, auto& b) { return a.size() < b.size(); }) -
        boxes.begin());
    if (kinds[outer] != loop_kind::straight)
        return true;
    std::vector<loop_box> inner;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (i != outer) {
            if (kinds[i] == loop_kind::other)
                return true;
            inner.push_back(boxes[i]);
        }
    std::sort(inner.begin(), inner.end(), [](auto& a, auto& b) { return a.low.x() < b.low.x(); });
    // Sorted by low x, the inner scan can stop at the first box that starts beyond this one. With
    // x ranges 0 to 2, 1 to 3 and 5 to 6, the first is compared with the second only, as 5 > 2.
    for (std::size_t i = 0; i < inner.size(); ++i)
        for (std::size_t j = i + 1; j < inner.size() && inner[j].low.x() <= inner[i].high.x(); ++j)
            if (inner[i].overlaps(inner[j]))
                return true;
    return false;
}

// Whether the edge is a straight piece along the axis whatever its curve
// (seams come back from the engine as B-splines): sampled.
bool runs_along(const EDGE* e, const SPAunit_vector& axis)
{
    if (e == nullptr || e->geometry() == nullptr)
        return false;
    const SPAposition a = e->start_pos(), b = e->end_pos();
    const SPAvector d = b - a;
    // The length test comes first, so an edge whose ends coincide is refused before the division.
    // The cosine's absolute value accepts either direction.
    if (d.len() <= SPAresabs || std::fabs(std::fabs((d / d.len()) % axis) - 1) > 1e-9)
        return false;
    for (double t : {0.25, 0.5, 0.75}) {
        // The part of the offset across the axis must vanish between the ends as well: an arc
        // whose ends lie on a line along the axis would pass the test above.
        const SPAvector off = e->eval_position(e->param_range().interpolate(t)) - a;
        if ((off - (off % axis) * SPAvector(axis)).len() > SPAresabs)
            return false;
    }
    return true;
}

// Circles across the axis and lines along it are straight lines in the
// cylinder's parameters, where the mesher works: their polygons are exact.
bool cylinder_needs_check(const FACE* f, const cone& c)
{
    // True cones share the surface type with cylinders, so they arrive here too and get the check,
    // as do elliptical cylinders.
    if (!c.cylinder() || !c.circular())
        return true;
    const SPAunit_vector& axis = c.base.normal;
    // A face without loops starts as true. From there an edge can only turn check on, and once it
    // is on the remaining tests are skipped.
    bool check = f->loop() == nullptr;
    for_each_in_ring(f->loop(), [&](LOOP* l) {
        for_each_in_ring(l->start(), [&](COEDGE* co) {
            const curve* cu = curve_of(co);
            if (cu != nullptr && cu->type() == ellipse_type) {
                const auto* e = static_cast<const ellipse*>(cu);
                // A circle runs across the axis when its normal is parallel to it, either way
                // round.
                check = check || !e->is_circle() || std::fabs(std::fabs(e->normal % axis) - 1) > 1e-9;
            } else if (cu != nullptr && cu->type() == straight_type) {
                check = check || std::fabs(std::fabs(static_cast<const straight*>(cu)->direction % axis) - 1) > 1e-9;
            } else {
                // Also reached with no curve at all, which runs_along refuses.
                check = check || !runs_along(co->edge(), axis);
            }
        });
    });
    return check;
}

}  // namespace

bool needs_wire_check(const FACE* face)
{
    if (face == nullptr || face->geometry() == nullptr)
        return true;
    const surface& s = face->geometry()->equation();
    if (s.type() == plane_type)
        return plane_needs_check(face);
    if (s.type() == cone_type)
        return cylinder_needs_check(face, static_cast<const cone&>(s));
    return true;
}
