#pragma once
// Helpers of the views drawing on lists of hidden-line segments (IHL_SEGMENT;
// other entities are passed over): computing a view, moving it in the drawing
// plane, and its extent.

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"

// The extent of a view's segments in the drawing plane. A view without
// segments is empty and measures 0 by 0, so that it moves no other view.
struct HiddenLineBox {
    double min_x = 1e300;
    double min_y = 1e300;
    double max_x = -1e300;
    double max_y = -1e300;

    bool is_empty() const { return min_x > max_x || min_y > max_y; }
    double width() const { return is_empty() ? 0.0 : max_x - min_x; }
    double height() const { return is_empty() ? 0.0 : max_y - min_y; }
};

// The hidden-line view of the bodies seen from eye towards the origin, as
// segments appended to segments, hidden pieces included and marked (the
// writer decides whether to write them). False without calling the kernel for
// no bodies, and false when the computation fails.
bool ComputeHiddenLines(ENTITY_LIST& bodies, const SPAposition& eye, ENTITY_LIST& segments);

// Both ends of every segment taken as (x, y, 0), transformed, and their x and
// y kept.
void TransformHiddenLineSegments(ENTITY_LIST& segments, const SPAtransf& transform);
void TranslateHiddenLineSegments(ENTITY_LIST& segments, double dx, double dy);
// The box of both ends of the segments (a lone segment's end counts too).
HiddenLineBox GetHiddenLineSegmentsBox(const ENTITY_LIST& segments);
// Loses every entity of the list and empties it.
void LoseListEntities(ENTITY_LIST& list);
