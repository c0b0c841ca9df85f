#pragma once

#include "exchange/translator/translated_body.h"

#include <array>
#include <string>

namespace exchange_testing {

// An L-shaped bent sheet-metal plate with a round hole in each leg: the
// first leg lies along +X, the bend turns it up, the second leg rises
// along +Z; the plate is `width` deep along +Y.
struct BentPlate {
    static constexpr double thickness = 2.0;
    static constexpr double inner_radius = 3.0;
    static constexpr double flat_leg = 40.0;
    static constexpr double rising_leg = 30.0;
    static constexpr double width = 50.0;
    static constexpr double flat_hole_radius = 4.0;
    static constexpr double rising_hole_radius = 5.0;
    // 8 side faces of the profile, 2 ends, 1 per hole.
    static constexpr int face_count = 12;

    static double volume();
};

ShapeHandle make_bent_plate();

// The bent plate as a named body: "Side panel", coloured (0.25, 0.5, 0.75),
// with its face of index named_plate_yellow_face yellow.
inline constexpr int named_plate_yellow_face = 7;
TranslatedBody named_coloured_plate();

struct ShapeMeasure {
    double volume = 0.0;
    double area = 0.0;
    int faces = 0;
    int solids = 0;
    double centre[3] = {0.0, 0.0, 0.0};  // of the bounding box
};

ShapeMeasure measure(const ShapeHandle& shape);
// The faces of a shape as a compound of unconnected copies, each with its
// own edges, as an IGES file of trimmed surfaces holds them; the face of
// index `left_out` (0-based) is not among them.
ShapeHandle loose_faces_of(const ShapeHandle& shape, int left_out = -1);
// The centre of mass of a face, by its 0-based index in TopExp::MapShapes
// order: faces keep no index through a file, so tests compare places.
std::array<double, 3> face_centre(const ShapeHandle& shape, int face_index);

// Fixture files written with OpenCASCADE's plain writers, independent of
// the translator's own writer.
// `unit` is the length unit the file states ("MM", "M", "INCH"); the
// numbers in the file are converted to it.
void write_plain_step(const ShapeHandle& shape, const std::string& path, const char* unit = "MM");
// IGES as loose trimmed faces, the way most IGES files hold solids.
void write_face_iges(const ShapeHandle& shape, const std::string& path);
// An assembly "Frame" with two instances of the part "Bracket" (the bent
// plate, coloured red, one face blue): one moved by (100, 0, 0), the other
// turned a quarter turn about Z and moved by (0, 200, 0).
void write_bracket_assembly_step(const std::string& path);

// The whole content of a STEP or IGES file, read with OpenCASCADE's plain
// readers and measured as one shape.
ShapeMeasure measure_file(const std::string& path);

}  // namespace exchange_testing
