#pragma once
// The parts of a flat-pattern drawing that come from the export's tables:
// the bounding box, the bend lines with their texts, the radius lines and
// the ordinate dimensions of everything drawn. Every element drawn is listed
// so the dimensions can reach its end points.

#include "export/dxf/dxf_bend_lines.h"
#include "export/dxf/dxf_r12_writer.h"
#include "export/dxf/dxf_text_templates.h"
#include "platform/kernel/math/spa_transf.h"

#include <array>
#include <string>
#include <vector>

class GeoPunchRecordSets;

namespace export_dxf {

// One drawn line, arc or circle in drawing coordinates. Elements of an inner
// loop whose box is known carry the box, against which they are dimensioned.
struct DrawnElement {
    SPAposition start, end, centre;
    std::string kind;  // "LINE", "ARC" or "CIRCLE"
    bool inner = false;
    SPAposition loop_low, loop_high;
};

struct RadiusLine {
    SPAposition start, end;
};

class DxfFlatPatternDrawing {
public:
    DxfFlatPatternDrawing(DxfR12Writer& writer, int length_precision);

    DxfR12Writer& writer;
    int length_precision;
    SPAtransf m_trfDrawing;  // model to drawing
    SPAposition m_posDrawingBoxLow, m_posDrawingBoxHigh;
    std::array<SPAposition, 4> m_posBoundingBoxCorners{};  // model space
    BendLineTable bend_lines;                              // drawing coordinates when written
    std::vector<RadiusLine> radius_lines;                  // drawing coordinates when written
    std::vector<DrawnElement> elements;
    DxfTokenValues tokens;
    bool dimensions_written = false;
    // The export's punch records in drawing coordinates. With them, holes
    // of the pattern recognised as punch shapes are not drawn as contours:
    // they are matched with the records or join them, and the punch
    // drawing draws, numbers and lists them.
    GeoPunchRecordSets* punches = nullptr;

    std::string WriteBoundingBox();
    std::string WriteBendLines();
    std::string WriteRadiusLines();
    std::string WriteOrdinateDimensions(const SPAposition& origin);

private:
    const ExportDxfSettings& settings() const { return writer.settings; }
};

}  // namespace export_dxf
