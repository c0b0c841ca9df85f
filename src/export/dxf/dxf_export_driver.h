#pragma once
// The DXF export of flat patterns: gathers what the pattern source collects,
// places the drawing in positive coordinates with room for dimensions and
// text lines, writes every piece in file order, completes the header and
// writes the whole file at once, atomically: a failed write leaves any
// earlier file as it was and is reported, never taken for a success.

#include "export/contours_geo/punch_record_filing.h"
#include "export/contours_geo/punch_record_sets.h"
#include "export/dxf/dxf_flat_pattern_drawing.h"
#include "export/dxf/dxf_settings_holder.h"
#include "platform/services/result.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class smpart;
class BODY;

namespace export_dxf {

// What one export draws, collected from the parts.
struct DxfPatternCollection {
    SPAposition low, high;                 // the box of all pattern bodies, model space
    std::array<SPAposition, 4> corners{};  // the (possibly turned) bounding box
    SPAvector box_x_axis{1, 0, 0};
    bool orientation_ok = false;  // the bend lines allow the box
    BendLineTable bend_lines;
    std::vector<RadiusLine> radius_lines;
    double thickness = 0;
};

// Where the drawing's geometry comes from.
class DxfPatternSource {
public:
    virtual ~DxfPatternSource() = default;
    // Fills the collection for the settings; false with the reason when the
    // parts cannot be drawn.
    virtual bool Collect(const ExportDxfSettings& settings, DxfPatternCollection& collection, std::string& why) = 0;
    // The contours of every pattern body through drawing.m_trfDrawing, each
    // drawn element listed in drawing.elements.
    virtual std::string WriteFlatPatternGeometry(DxfFlatPatternDrawing& drawing) = 0;
    // Adds the punch records of what is drawn (centres in model space) to
    // the sets. False with the reason when the punches cannot be
    // collected; a message with success names what was left out. A source
    // without parts has no punches.
    virtual bool CollectPunchRecords(const PunchCollectionSwitches&, GeoPunchRecordSets&, std::string&)
    {
        return true;
    }
};

// The parts of a document: each part's united flat body (with the bend
// waist the settings ask for), its bend lines and radius-line candidates,
// drawn as pattern bodies. The united bodies are this source's own.
class PartsPatternSource : public DxfPatternSource {
public:
    explicit PartsPatternSource(std::vector<smpart*> parts);
    ~PartsPatternSource() override;
    PartsPatternSource(const PartsPatternSource&) = delete;
    PartsPatternSource& operator=(const PartsPatternSource&) = delete;
    bool Collect(const ExportDxfSettings& settings, DxfPatternCollection& collection, std::string& why) override;
    std::string WriteFlatPatternGeometry(DxfFlatPatternDrawing& drawing) override;
    // Each part's records from the punch collection, part after part.
    bool CollectPunchRecords(const PunchCollectionSwitches& switches, GeoPunchRecordSets& punches,
                             std::string& message) override;

private:
    std::vector<smpart*> parts_;
    std::vector<BODY*> bodies_;
    std::unique_ptr<DxfPatternSource> drawn_;
};

// Length and angle decimals of the General options (2 without options).
int length_precision();
int angle_precision();

// Exports to holder.m_strOutputFileName. Fails for refused bend-line
// orientations, no path, a source that cannot draw or a failed write; each
// but the empty path has already told the user why through the message
// service, and the failure carries the same text. direct is passed to
// SaveSettings, which runs only after a written file.
services::Result ExportDxf(DxfSettingsHolder& holder, DxfPatternSource& source, bool direct);

// The drawing's text, built in memory; warnings receive what the writer
// could not write as asked. The punch records (model space) are carried
// into the drawing and joined by the holes the drawing recognises.
std::string BuildDxfText(DxfSettingsHolder& holder, const DxfPatternCollection& collection, DxfPatternSource& source,
                         GeoPunchRecordSets& punches, std::vector<std::string>& warnings);

}  // namespace export_dxf
