#pragma once
// The punch table beside the flat pattern: one row per punch in the order
// the drawing numbers them (position number, X and Y from the drawing
// origin, a dimension text, and the angle when any punch is turned),
// continued in further column blocks to the right as the length mode asks.

#include "export/dxf/dxf_r12_writer.h"
#include "geometry/loop_shape/ge_loop_shape.h"

#include <string>

namespace export_dxf {

// What the table has written in this export, read by the driver for the
// drawing extents and the origin marker.
struct PunchTableState {
    bool started = false;    // the header row was written
    SPAposition block_top;   // top-left corner of the current column block
    int block_rows = 0;      // rows of the current block, the header counting 1
    bool written = false;    // a header row was written
    double width = 0.0;      // every block with the gaps between them
    double height = 0.0;     // the tallest block the length check saw
};

// The dimension text of a record, e.g. "Rec T 20x10", "Ø10", "ER Ø20/Ø8x3x90° Down"
// (UTF-8; the writer puts "Ø" and "°" into the file as Windows-1252 bytes).
// Empty for a kind outside 0 to 10.
std::string punch_cell_text(const GeLoopShape& record, const ExportDxfSettings& settings, int length_precision);

class DxfPunchTable {
public:
    // record_count: the punches of the export, so the last row never opens
    // a block; drawing_box_height: the drawing's height for the automatic
    // length mode.
    DxfPunchTable(DxfR12Writer& writer, int length_precision, int angle_precision, int record_count,
                  double drawing_box_height);

    // One row: the header without a record, else the record's row with its
    // number. cursor: the lower-left corner of the row above (the table's
    // top-left corner for the header); moved down past the row written.
    std::string WritePunchTableRow(const GeLoopShape* record, const SPAposition& origin, SPAposition& cursor,
                                   int row_number, bool angle_column);

    PunchTableState state;

private:
    struct Layout {
        double c[5];  // column widths
        double width, row, margin;
    };
    Layout layout(bool angle_column) const;
    std::string frame(const Layout& l, const SPAposition& cursor, bool angle_column);
    std::string titles_centred(const Layout& l, const SPAposition& cursor, bool angle_column);
    std::string text(const SPAposition& at, const std::string& value);
    bool starts_new_block(double length, int row_number) const;

    DxfR12Writer& writer_;
    int length_precision_;
    int angle_precision_;
    int record_count_;
    double drawing_box_height_;
};

}  // namespace export_dxf
