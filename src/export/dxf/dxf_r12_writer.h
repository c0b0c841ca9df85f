#pragma once
// The DXF Release 12 ("AC1009") writer of flat-pattern drawings. Each writer
// returns the text of its piece; the export joins the pieces in file order,
// completes the header and the blocks, and writes the file in one go. The
// text is built byte for byte as the format is read by other programs: CR LF
// line ends, group codes right-aligned in three characters (with the
// historical exceptions noted at each piece), integers in six, colours as
// five blanks and the number, coordinates in "%.16f", texts in Windows-1252.
//
// Circles and arcs take +Z normals only: a DXF reader maps the points of an
// entity with another extrusion through that extrusion, so points given in
// world coordinates would come out mirrored. Others are refused with a
// warning and write nothing.

#include "model/root/export_dxf_settings.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace export_dxf {

class DxfR12Writer {
public:
    // units: options::units_inches or units_millimeters (the header's
    // $DIMALTF); length_precision: the decimals of dimension values.
    DxfR12Writer(const ExportDxfSettings& settings, int units, int length_precision);

    // The settings the writers read; the export switches some of them
    // around pieces (m_blnAlignTextWithLine).
    ExportDxfSettings settings;
    int units;
    int length_precision;
    bool m_blnDimensionsWritePositiveValues = false;

    int m_intDxfHandle = 1;      // the next handle; never reset
    std::string m_strDxfBlocks;  // the dimension blocks of this export
    bool m_blnViewsExport = false;
    bool m_blnTextMiddle = false;
    bool m_blnTextRight = false;

    // Characters Windows-1252 lacks (written as "?") and refused entities.
    std::vector<std::string> warnings;

    std::string WriteDxfHeader() const;
    std::string WriteDxfTables();
    std::string WriteDxfBlocksSection() const;
    std::string WriteDxfEntitiesBegin() const;
    std::string WriteDxfEnd() const;

    std::string WriteDxfText(double x, double y, double z, double height, std::string_view text, double rotation,
                             int colour, std::string_view layer);
    std::string WriteDxfLine(const SPAposition& start, const SPAposition& end, int colour, std::string_view line_type,
                             std::string_view layer);
    std::string WriteDxfCircle(const SPAposition& centre, double radius, const SPAunit_vector& normal, int colour,
                               std::string_view line_type, std::string_view layer);
    // Angles in degrees, counter-clockwise about the normal.
    std::string WriteDxfArc(const SPAposition& centre, double radius, double start_angle, double end_angle,
                            const SPAunit_vector& normal, int colour, std::string_view line_type,
                            std::string_view layer);
    // An ordinate dimension from origin (P1) to feature (P2) with its text at
    // leader_end (P3); its block goes to m_strDxfBlocks.
    std::string WriteDxfDimension(const SPAposition& origin, const SPAposition& feature, const SPAposition& leader_end,
                                  bool measure_y, std::string_view block_name);
    // The axis cross with arrows, circle and letters at the drawing origin.
    std::string WriteOriginMarker(SPAposition origin);

    // The export's completion of the assembled text: the extents before
    // $DIMTXT (only when the header has it), the handle seed raised past the
    // last handle used when that went beyond FFFF, and the dimension blocks
    // after the BLOCKS line.
    void CompleteDxfText(std::string& text, const SPAposition& extents_max) const;

private:
    std::string encoded(std::string_view text);
    std::string curve_head(std::string_view type, int colour, std::string_view line_type, std::string_view layer);
};

}  // namespace export_dxf
