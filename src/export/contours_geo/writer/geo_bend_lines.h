#pragma once
// The bend lines of a part as the GEO file writes them: ends, direction,
// angle, radius, the bend deduction
// (compensation::bend_deduction), tooling, and the codes of
// hem bends (1 0 3) and of the two bends of a Z-bend pair (5 0 6).

#include "export/contours_geo/writer/geo_export_settings.h"
#include "export/contours_geo/writer/geo_records.h"

#include <string>
#include <vector>

class smpart;
class SPAtransf;

namespace export_geo {

// The part's bend lines in writing order, a Z-bend partner right after its
// first bend; none when bend lines are not included. A bend line without
// flat, feature or part is skipped. The bend lines of reference features
// come in after the part's own; false, with why set, when a reference
// feature cannot give them.
bool CollectBendLines(const smpart& part, const GeoExportSettings& settings, std::vector<GeoBendLine>& lines,
                      std::string& why);

void TransformBendLines(std::vector<GeoBendLine>& lines, const SPAtransf& t);

}  // namespace export_geo
