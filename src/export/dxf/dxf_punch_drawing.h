#pragma once
// The punches of a DXF drawing, drawn from the export's punch records: all
// records put into one order (kind after kind, each kind by tool and rows),
// every punch drawn (a cutting punch's outline; a formed punch's centre mark
// and outer outline as the switches say), numbered at its centre, and
// listed under the same number in the punch table.

#include "export/contours_geo/punch_record_sets.h"
#include "export/dxf/dxf_punch_table.h"
#include "export/dxf/dxf_r12_writer.h"

#include <string>

namespace export_dxf {

// The registry's switches of the punch drawing.
struct PunchDrawingSwitches {
    bool marker = true;   // centre marks of formed punches
    bool contour = true;  // outlines of formed punches
    bool number = true;   // numbers at the punches (with the table only)
};

class DxfPunchDrawing {
public:
    DxfPunchDrawing(DxfR12Writer& writer, int length_precision, int angle_precision, PunchDrawingSwitches switches);

    // Everything of the punches: outlines, marks, numbers and the table at
    // its top-left corner. Empty for "Bounding box only" or no records.
    // Records that break their kind's ordering rule are ordered with their
    // own kind: none is ever left out.
    std::string WritePunches(const GeoPunchRecordSets& records, const SPAposition& origin,
                             const SPAposition& table_corner, double drawing_box_height);

    // The records in numbering order (the last call's); the sets own them.
    GeLoopShapeArray order;
    PunchTableState table;

private:
    // The outline (and mark) of one record; sets the angle flag for a
    // turned stretched or polygon punch whose outline is drawn.
    std::string draw(const GeLoopShape& record, bool& turned);

    DxfR12Writer& writer_;
    int length_precision_;
    int angle_precision_;
    PunchDrawingSwitches switches_;
};

}  // namespace export_dxf
