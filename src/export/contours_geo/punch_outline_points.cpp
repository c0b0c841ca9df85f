/*
 * Walks the punch records in order and appends the positions their outlines are built on, taken
 * from the same corner and side functions that BuildPunchOutline uses, so both see equal
 * coordinates. A change to which corners or centres an outline uses has to be matched here.
 */
#include "export/contours_geo/punch_outline_points.h"

#include "export/contours_geo/punch_corners.h"

namespace {

void add_box(const PunchCorners& c, std::vector<SPAposition>& points)
{
    points.insert(points.end(), std::begin(c.p), std::end(c.p));
}

void add_record(const GeLoopShape& record, bool drawFormingOutlines, std::vector<SPAposition>& points)
{
    // A range test, so the formed kinds must stay consecutive in the enumeration, from emboss
    // round to countersink.
    const bool forming = record.shape >= ge_shape_emboss_round && record.shape <= ge_shape_countersink;
    if (forming && !drawFormingOutlines)
        return;
    switch (record.shape) {
    case ge_shape_round:
    case ge_shape_emboss_round:
    case ge_shape_weld_boss:
    case ge_shape_extrusion:
    case ge_shape_countersink:
        points.push_back(record.centre);
        break;
    case ge_shape_rectangle:
        add_box(box_corners(record), points);
        break;
    case ge_shape_slot:
    case ge_shape_emboss_oval:
    case ge_shape_louver_closed: {
        const PunchCorners c = record.shape == ge_shape_slot          ? box_corners(record)
                               : record.shape == ge_shape_emboss_oval ? oval_corners(record)
                                                                      : closed_louver_corners(record);
        add_box(c, points);
        // The half circles or quarter arcs at the two ends turn about these points, which are not
        // corners.
        points.push_back(c.k1);
        points.push_back(c.k2);
        break;
    }
    case ge_shape_louver_open:
        add_box(open_louver_corners(record), points);
        break;
    case ge_shape_polygon:
        // A corner shared by two neighbouring sides is appended once for each of them.
        for (const PolygonSide& side : polygon_sides(record)) {
            points.push_back(side.start);
            points.push_back(side.end);
        }
        break;
    default:
        break;
    }
}

}  // namespace

void AddPunchOutlinePoints(const GeLoopShapeArray& records, bool drawFormingOutlines, std::vector<SPAposition>& points)
{
    for (const GeLoopShape* record : records)
        if (record != nullptr)
            add_record(*record, drawFormingOutlines, points);
}
