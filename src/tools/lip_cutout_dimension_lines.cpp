#include "tools/lip_cutout_dimension_lines.h"

#include "model/history/event_recorders.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/derived_lines.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "tools/lip_cutout_creation.h"

namespace lip_cutout {

namespace {

// What a line starts from or runs towards: a copy of a side's snap point,
// or the end of line A or B.
enum class Anchor { side_start, side_end, end_of_a, end_of_b };

struct LinePlan {
    bool made = false;
    Anchor from = Anchor::side_start;
    Anchor towards = Anchor::side_end;
    bool dimensioned = false;
    double length = 0.0;
};

struct Plan {
    LinePlan a, b, c;
    double offset = 0.0;
};

LinePlan line(Anchor from, Anchor towards) { return {true, from, towards, false, 0.0}; }
LinePlan line(Anchor from, Anchor towards, double length) { return {true, from, towards, true, length}; }

// A ends at the lip's start, B at its end; C runs along the lip's foot in
// one direction or the other, so the offset that reaches the outer edge
// (to the right of C seen from the plane's normal) is the length or minus
// it.
Plan plan_for(const Values& v, bool flush_start, bool flush_end)
{
    using enum Anchor;
    const double length = v.length;
    Plan p;
    // The distance the user gave keeps its line when the width makes the
    // lip flush with the far end: it is dimensioned as the same lip inside
    // the side would be.
    const bool as_inside = (!flush_start && !flush_end) || (v.mode == distance_and_width && !flush_start) ||
                           (v.mode == width_and_distance && !flush_end);
    if (as_inside) {
        if (v.mode != width_and_distance)
            p.a = line(side_start, side_end, v.distance1);
        if (v.mode != distance_and_width)
            p.b = line(side_end, side_start, v.distance2);
        if (v.mode == distance_and_width)
            p.c = line(end_of_a, side_end, v.width);
        else if (v.mode == width_and_distance)
            p.c = line(end_of_b, side_start, v.width);
        else
            p.c = line(end_of_a, end_of_b);
        p.offset = v.mode == width_and_distance ? -length : length;
    } else if (flush_start && !flush_end) {
        if (v.mode == two_distances) {
            p.b = line(side_end, side_start, v.distance2);
            p.c = line(end_of_b, side_start);
        } else if (v.mode == distance_and_width) {
            p.c = line(side_start, side_end, v.width);
        }
        p.offset = v.mode == distance_and_width ? length : -length;
    } else if (!flush_start && flush_end) {
        if (v.mode == two_distances) {
            p.a = line(side_start, side_end, v.distance1);
            p.c = line(end_of_a, side_end);
        } else if (v.mode == width_and_distance) {
            p.c = line(side_end, side_start, v.width);
        }
        p.offset = v.mode == width_and_distance ? -length : length;
    } else {
        p.c = line(side_end, side_start);
        p.offset = -length;
    }
    return p;
}

void check(const outcome& done)
{
    if (!done.ok())
        sys_error(KERN_BAD_ARGUMENT, done.message());
}

class LineMaker {
public:
    LineMaker(sketch_plane* plane, const SideAnchors& anchors) : plane_(plane), anchors_(anchors) {}

    construction_line_2points* make(const LinePlan& plan)
    {
        if (!plan.made)
            return nullptr;
        construction_line_2points* made = nullptr;
        check(api_qvl_create_construction_line_2points(plane_, &made));
        record_create_entity_event(made);
        // The first snap point on a point-to-point line gives its start.
        bind(made, plan.from);
        bind(made, plan.towards);
        if (plan.dimensioned) {
            double taken = 0.0;
            made->set_Dimensioned(true);
            (void)made->set_DoubleParameter(construction_length_parameter, plan.length, taken, 0);
        }
        (void)made->regenerate_placement();
        (void)made->regenerate_end();
        return made;
    }

    construction_line_2points* a = nullptr;
    construction_line_2points* b = nullptr;

private:
    void bind(construction_line_2points* line, Anchor anchor)
    {
        snap_point* made = nullptr;
        switch (anchor) {
        case Anchor::side_start:
            made = anchors_.at_start->copy_to_Feature(line, plane_);
            break;
        case Anchor::side_end:
            made = anchors_.at_end->copy_to_Feature(line, plane_);
            break;
        case Anchor::end_of_a:
        case Anchor::end_of_b: {
            construction_line* source = anchor == Anchor::end_of_a ? a : b;
            if (source == nullptr)
                sys_error(KERN_BAD_ARGUMENT, "A dimension line of the lip has no line to start from.");
            made = new snap_point_construction_line(line, plane_, true, source, snap_end);
            break;
        }
        }
        if (made == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "A snap point of the side cannot be copied onto a dimension line.");
        record_create_attrib_event(made, line);
    }

    sketch_plane* plane_;
    SideAnchors anchors_;
};

// The edge's snap points in attribute order.
const snap_point* first_not_on_a_vertex(const ENTITY* edge)
{
    for (ATTRIB* a = edge == nullptr ? nullptr : edge->attrib(); a != nullptr; a = a->next())
        if (const snap_point* s = as_snap_point(a); s != nullptr && dynamic_cast<const snap_point_vertex*>(s) == nullptr)
            return s;
    return nullptr;
}

}  // namespace

SideAnchors side_anchors(const sketch_feature* sketch, int start_vertex)
{
    const int n = sketch == nullptr ? 0 : sketch->get_VertexCount();
    if (n < 3)
        return {};
    const int i = ((start_vertex % n) + n) % n;
    return {first_not_on_a_vertex(sketch->get_Edge(i)), first_not_on_a_vertex(sketch->get_Edge((i + 1) % n))};
}

DimensionLines make_dimension_lines(sketch_plane* plane, const SideAnchors& anchors, const Values& values,
                                    bool flush_start, bool flush_end)
{
    DimensionLines lines;
    if (plane == nullptr || !anchors.anchored())
        return lines;
    const Plan plan = plan_for(values, flush_start, flush_end);
    LineMaker maker(plane, anchors);
    lines.a = maker.a = maker.make(plan.a);
    lines.b = maker.b = maker.make(plan.b);
    lines.c = maker.make(plan.c);
    if (lines.c != nullptr) {
        check(api_qvl_create_offset_line(lines.c, plan.offset, &lines.outer));
        record_create_entity_event(lines.outer);
    }
    return lines;
}

}  // namespace lip_cutout
