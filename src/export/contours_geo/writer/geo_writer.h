#pragma once
// One GEO export: the parts of a flat-pattern view written as one GEO file.
// Every part is read and formatted before the file is touched; the file is
// then written to a temporary file beside the target and renamed into place,
// so a failure names its cause and leaves any old file as it was.

#include "export/contours_geo/writer/geo_export_settings.h"
#include "export/contours_geo/writer/geo_flat_pattern.h"
#include "export/contours_geo/writer/geo_records.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/services/result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class smpart;

namespace export_geo {

// Asked when the exported parts differ in thickness: the distinct
// thicknesses in part order and the thickness the writer would use; true
// with the chosen thickness, false to keep it.
using ThicknessChooser = std::function<bool(const std::vector<double>& thicknesses, double& thickness)>;
// The export's date as "%Y-%m-%d" in local time.
using DateSource = std::function<std::string()>;

std::string local_date_today();

class GeoWriter {
public:
    explicit GeoWriter(GeoExportSettings settings = {});

    // Takes every sheet-metal part of the list that has at least one feature.
    void SetParts(const ENTITY_LIST& parts);
    const ENTITY_LIST& parts() const { return parts_; }
    GeoExportSettings& settings() { return settings_; }
    void set_thickness_chooser(ThicknessChooser chooser) { choose_thickness_ = std::move(chooser); }
    void set_date_source(DateSource date) { date_ = std::move(date); }

    // Writes the file. Ok when the whole file is in place. Fails with no
    // message and nothing shown for an empty path or part list; fails after
    // telling the user the cause (the part, or the file) through the message
    // service when a part cannot be exported or the file cannot be written,
    // and the failure carries that text.
    services::Result WriteGeoFile(const std::filesystem::path& file);

    // The text the file receives, lines ending in "\n"; nothing, with why
    // set, when a part cannot be exported. Reads the parts' flat patterns.
    std::optional<std::string> FormatGeoText(std::string& why);

    // After FormatGeoText: the header values and the export frame.
    const GeoHeaderValues& header() const { return header_; }
    const SPAtransf& export_transform() const { return export_transform_; }

private:
    struct PartData {
        smpart* part = nullptr;
        GeoFlatPattern pattern;
    };

    bool PrepareParts(std::vector<PartData>& parts, std::string& why);
    std::optional<std::string> FormatPart(PartData& data, std::string& why);

    GeoExportSettings settings_;
    ENTITY_LIST parts_;
    ThicknessChooser choose_thickness_;
    DateSource date_;
    GeoHeaderValues header_;
    SPAtransf export_transform_;
};

// "\n" line ends become "\r\n", as the file has them.
std::string with_crlf(const std::string& text);

}  // namespace export_geo
