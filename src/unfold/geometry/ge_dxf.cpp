/*
 * Appends DXF group-code and value lines to the caller's text, the polyline writer being built
 * from the header and point helpers.
 */
#include "unfold/geometry/ge_dxf.h"

#include "platform/services/c_locale.h"
#include "unfold/geometry/ge_point_array.h"

namespace ge_dxf {

void AppendEntityHeader(std::string& file, const char* name, int& handle)
{
    // The name goes out without its group code 0, so the text before it must already end in that
    // code's line.
    file += services::c_format("%s\n  5\n%d\n  8\n0\n", name, handle);
    ++handle;
}

void AppendPoint(std::string& file, int code, const GePoint4& p)
{
    file += services::c_format("%3d\n%.16f\n%3d\n%.16f\n%3d\n%.16f\n", code, p.x, code + 10, p.y, code + 20, p.z);
}

void AppendPolyline(std::string& file, const GePointArray& points, int& handle)
{
    AppendEntityHeader(file, "POLYLINE", handle);
    file += " 66\n\t1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  0\n";
    for (const GePoint4& p : points.Points()) {
        AppendEntityHeader(file, "VERTEX", handle);
        AppendPoint(file, 10, p);
        file += "  0\n";
    }
    // A polyline of n points uses n + 2 handles: 3 points starting at 10 take 10, then 11 to 13
    // for the vertices and 14 here, leaving 15.
    file += services::c_format("SEQEND\n  5\n%d\n 8\n0\n  0\n", handle);
    ++handle;
}

}  // namespace ge_dxf
