/*
 * Runs the kernel's hidden-line computation for a set of bodies and works on the lists of segments
 * it fills. Moving and transforming change the segments in place, and the box is measured from
 * their current ends, so it must be taken again after a change. Entities of other types are
 * skipped there, while LoseListEntities acts on the whole list.
 */
#include "export/views/hidden_line_views.h"

#include "platform/kernel/hlr/hidden_line.h"
#include "platform/kernel/hlr/ihl_segment.h"

#include <algorithm>

bool ComputeHiddenLines(ENTITY_LIST& bodies, const SPAposition& eye, ENTITY_LIST& segments)
{
    if (bodies.iteration_count() == 0)
        return false;
    return api_ihl_compute(bodies, 0, eye, SPAposition(0, 0, 0), 0, 0, 1, 0, 0, segments).ok();
}

void TransformHiddenLineSegments(ENTITY_LIST& segments, const SPAtransf& transform)
{
    for (ENTITY* e : segments) {
        if (!is_IHL_SEGMENT(e))
            continue;
        auto* s = static_cast<IHL_SEGMENT*>(e);
        const SPAposition start = SPAposition(s->start().x(), s->start().y(), 0) * transform;
        const SPAposition end = SPAposition(s->end().x(), s->end().y(), 0) * transform;
        // The depth z stays out of the transform, so it cannot shift x or y, and is put back
        // unchanged.
        s->set_start(SPAposition(start.x(), start.y(), s->start().z()));
        s->set_end(SPAposition(end.x(), end.y(), s->end().z()));
    }
}

void TranslateHiddenLineSegments(ENTITY_LIST& segments, double dx, double dy)
{
    for (ENTITY* e : segments) {
        if (!is_IHL_SEGMENT(e))
            continue;
        auto* s = static_cast<IHL_SEGMENT*>(e);
        s->set_start(SPAposition(s->start().x() + dx, s->start().y() + dy, s->start().z()));
        s->set_end(SPAposition(s->end().x() + dx, s->end().y() + dy, s->end().z()));
    }
}

HiddenLineBox GetHiddenLineSegmentsBox(const ENTITY_LIST& segments)
{
    HiddenLineBox box;
    for (ENTITY* e : segments) {
        if (!is_IHL_SEGMENT(e))
            continue;
        const auto* s = static_cast<IHL_SEGMENT*>(e);
        // The box starts inverted, so the first point sets all four limits; without segments it
        // stays inverted, which is_empty reports.
        for (const SPAposition& p : {s->start(), s->end()}) {
            box.min_x = std::min(box.min_x, p.x());
            box.min_y = std::min(box.min_y, p.y());
            box.max_x = std::max(box.max_x, p.x());
            box.max_y = std::max(box.max_y, p.y());
        }
    }
    return box;
}

void LoseListEntities(ENTITY_LIST& list)
{
    for (ENTITY* e : list)
        e->lose();
    list.clear();
}
