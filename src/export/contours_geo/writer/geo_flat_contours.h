#pragma once
// The flat-pattern part of a part block: part record, point record and one
// contour record per loop of the flat pattern. Each contour is written as a
// closed chain that runs counter-clockwise around its own region and starts
// at its lowest-left corner.

#include "export/contours_geo/writer/geo_export_settings.h"
#include "export/contours_geo/writer/geo_flat_pattern.h"
#include "export/contours_geo/writer/geo_records.h"

#include <optional>
#include <string>

namespace export_geo {

// Adds the ends and centres of the pattern's line and arc edges to points.
void AddFlatPatternPoints(const GeoFlatPattern& pattern, GeoPointList& points);

// The elements of one loop in writing order; nothing when the chain of its
// elements does not close.
std::optional<std::vector<ContourElement>> BuildContourElements(const GeoLoop& loop);

// Part record, point record (points reduced and ordered first) and contour
// records of the pattern, which must be in the export frame; a loop
// recognised as a standard hole counts but is left to the punches, and
// extra_contours counts the forming punches written after these. Nothing,
// with why set, when a loop's chain does not close.
std::optional<std::string> FormatFlatContours(const GeoFlatPattern& pattern, int extra_contours,
                                              const GeoExportSettings& settings, GeoPointList& points,
                                              int& contour_number, std::string& why);

}  // namespace export_geo
