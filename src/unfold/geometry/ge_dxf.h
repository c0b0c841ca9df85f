#pragma once
// Pieces of the bare DXF entity text the Ge writers share: entity name,
// handle from the running counter, layer "0", and "%.16f" coordinates.

#include <string>

#include "unfold/geometry/ge_point4.h"

class GePointArray;

namespace ge_dxf {

// "NAME\n  5\n<handle>\n  8\n0\n"; the counter moves on by one.
void AppendEntityHeader(std::string& file, const char* name, int& handle);
// " 10\n%.16f\n 20\n%.16f\n 30\n%.16f\n" with the given first group code.
void AppendPoint(std::string& file, int code, const GePoint4& p);
// A POLYLINE of vertices with SEQEND, as ellipses and splines are written.
void AppendPolyline(std::string& file, const GePointArray& points, int& handle);

}  // namespace ge_dxf
