#pragma once
// The order in which the exports write the punch hits of one punch kind:
// by tool (the sizes that make two hits the same tool, smaller first), then
// within a tool row by row, each row from left to right.

#include "geometry/loop_shape/ge_loop_shape.h"
#include "platform/kernel/math/spa_position.h"

// Row orders: which row comes first.
inline constexpr int punch_rows_top_first = 10;
inline constexpr int punch_rows_bottom_first = 20;

// Puts the records of `source` (one punch kind, none null) into
// `destination` (empty) in writing order, positions measured from
// `reference`. The first record's shape code picks the kind's rules (for a
// rectangle also whether the array holds squares). False, with only the
// records before the offender in source order, when the source is empty,
// the first code is not a punch kind or a record breaks the kind's rule.
// Records are neither copied nor changed.
bool SortPunchRecords(const GeLoopShapeArray& source, GeLoopShapeArray& destination, SPAposition reference,
                      int rowOrder);

// Orders a mixed array without losing any record: records are split by the
// rule they meet (shape code; square or not for rectangles), in order of
// first appearance, and each part is ordered by SortPunchRecords. Records
// of no punch kind come last, in their own order.
void SortPunchRecordsKeepingAll(const GeLoopShapeArray& source, GeLoopShapeArray& destination, SPAposition reference,
                                int rowOrder);
