#pragma once
// The records of a GEO file, each formatted as text whose lines end in "\n"
// (the writer turns them into CRLF). Integers are written with "%d", reals
// with "%.16f" in the C locale, a point as its x, its y and 0.

#include "export/contours_geo/contour_element.h"
#include "export/contours_geo/writer/geo_export_settings.h"
#include "export/contours_geo/writer/geo_point_list.h"

#include <string>
#include <vector>

namespace export_geo {

// Values of the header of the whole export.
struct GeoHeaderValues {
    SPAposition box_low;   // always the origin in the export frame
    SPAposition box_high;  // the box's width and height
    double total_area = 0.0;
    int unit_code = 1;  // 1 millimetres, 2 inches
    double drawing_accuracy = 0.0001;
    int part_count = 0;
    double thickness = 0.0;
};

// Values of a part record "#~3".
struct GeoPartValues {
    SPAposition box_low;
    SPAposition box_high;
    SPAposition centroid;
    double area = 0.0;
    int contour_count = 0;
};

// One bend line with the values of its record "#~37".
struct GeoBendLine {
    SPAposition start;
    SPAposition end;
    bool up = true;
    double angle_degrees = 0.0;
    double inner_radius = 0.0;
    double k_factor = 0.0;
    double deduction = 0.0;
    double length = 0.0;
    int sequence = 0;
    std::string die_name;
    std::string punch_name;
    std::string third_text;
    int code1 = 0;
    int code2 = 0;
    int code3 = 0;
    double pre_angle = 0.0;
};

// date is the export's local date as "%Y-%m-%d".
std::string FormatHeader(const GeoHeaderValues& values, const std::string& date);
std::string FormatPartRecord(const GeoPartValues& values);
std::string FormatPointRecord(const GeoPointList& points);
// Empty for a contour without elements; otherwise the record, and the contour
// number advances. kind is 0 for the outer contour of the flat pattern, 1 for
// any other; inner_contour_count is written for the outer contour. An element
// whose point is not listed, or whose kind is none of "LINE", "ARC" and
// "CIRCLE", is left out.
std::string FormatContourRecord(const ContourOutline& contour, int kind, int inner_contour_count,
                                const GeoPointList& points, const GeoExportSettings& settings, int& contour_number);
// The records of the bend lines, in order; a bend line whose end is not
// listed gives none.
std::string FormatBendLineRecords(const std::vector<GeoBendLine>& lines, const GeoPointList& points,
                                  const GeoExportSettings& settings);

// Tool names go into the file in Windows-1252: a valid UTF-8 text is
// converted (a character without a code there becomes "?"); any other text
// is taken as already in that code page.
std::string to_cp1252(const std::string& text);

}  // namespace export_geo
