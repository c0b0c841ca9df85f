#pragma once
// The flat-pattern files read back as a cutting machine reads them: the
// segments of the DXF contour layers and of the GEO contour records, chained
// into contours by their end points.

#include <string>
#include <vector>

namespace flat_readback {

struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};

// A line, an arc or a full circle of the drawing plane; an arc knows its
// middle so that two arcs on the same ends are told apart.
struct PlaneSegment {
    PlanePoint start, middle, end;
    double length = 0.0;
    bool full_circle = false;
    std::string kind;  // "LINE", "ARC", "CIRCLE"
};

struct Contour {
    std::vector<PlaneSegment> segments;
    double length = 0.0;
    bool closed = false;
};

// The LINE, ARC and CIRCLE entities of the DXF text on the layer.
std::vector<PlaneSegment> dxf_segments_on_layer(const std::string& text, const std::string& layer);

// The segments of each GEO contour record ("#~33") of the first part block,
// in file order; lines and arcs name their points in the part's point list.
std::vector<std::vector<PlaneSegment>> geo_contour_records(const std::string& text);

// The area of the first part's flat face, from its part record ("#~3");
// negative when the file has no part record.
double geo_part_area(const std::string& text);

// The segments joined end to end (within tolerance) into contours, longest
// first; a full circle is a contour of its own.
std::vector<Contour> chain_contours(const std::vector<PlaneSegment>& segments, double tolerance = 1e-6);

// The number of segments that repeat an earlier one (same ends in either
// order and the same middle).
int repeated_segments(const std::vector<PlaneSegment>& segments, double tolerance = 1e-6);

}  // namespace flat_readback
