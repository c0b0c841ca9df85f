#pragma once

// The steps every pipe builder shares: the model-view guard, the seam and
// split lines of a round sheet, the thicken side, the wrap of a sheet into a
// thickened pipe, the reference dimensions with their offset and
// visibility, and the one transaction that makes a build all or nothing.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class BODY;
class ENTITY;
class FACE;
struct DimensionLeg;
struct DimensionPlanePoints;

namespace pipes {

class pipe;

// The seam and split marks of a round section at 0, 90, 180 and 270 degrees.
using RoundSplitFlags = std::array<bool, 4>;

// The dialogs' smallest size, below which a length is refused.
inline constexpr double smallest_pipe_size = 0.0001;
// Lengths and angles a builder refuses before any kernel call: not finite,
// or below the dialogs' limits.
bool finite_values(std::initializer_list<double> values);
bool sizes_at_least_smallest(std::initializer_list<double> sizes);
// A slope the dialogs accept that keeps the tube finite: strictly inside
// -90..90 degrees.
bool usable_slope_degrees(double degrees);

// Whether a wall of thickness t grown from a section whose smallest radius
// is `radius` leaves room inside: measure 0 grows all of t inwards, 1 half
// of it, 2 none.
bool wall_fits_inside(double radius, double t, int measure);

inline constexpr double degrees_to_radians = 0.017453292519943295;

// 0, pi/2, pi or 3*pi/2 for the first set flag in the order 0, 90, 180,
// 270; 0 when none is set.
double seam_angle_of_splits(const RoundSplitFlags& splits);

// Splits the last face of the sheet's face list along the line between two
// model-space points; the result is not checked.
void split_last_face_along_line(BODY* sheet, const SPAposition& start, const SPAposition& end);

// For every set flag after the first, the last face of the sheet is split
// along the line from the bottom circle's point at that angle to the top
// circle's (frame directions, radii d/2). The results are not checked: a
// failed split leaves one face fewer.
void add_round_split_lines(BODY* sheet, const SPAtransf& bottom, const SPAtransf& top, double d_bottom, double d_top,
                           const RoundSplitFlags& splits);

// Whether the first face's normal points away from the axis line a-b, at
// a point of the face. False without a face.
bool first_face_normal_points_outward(BODY* sheet, const SPAposition& axis_a, const SPAposition& axis_b);

// The thicken side for the measure choice: 1 (middle) gives 3; 0 (outside
// diameters) puts the metal towards the axis, 2 (inside) away from it.
int thicken_side_for_measure(BODY* sheet, int measure, const SPAposition& axis_a, const SPAposition& axis_b);

// Wraps one sheet into a new pipe: each face thickened on its own (one
// face: the whole sheet) and the pieces joined as lumps of one body, mapped
// to the pipe, with side and thickness stored. A thickness below 1e-8 is
// no thickening: the sheet stays a sheet and the pipe records 0. A failed
// thickening of a real thickness raises, failing the build. Call inside
// run_pipe_build's transaction.
pipe* wrap_sheet_into_pipe(BODY* sheet, double thickness, int side, bool flag = false);

// Joins the piece's lumps to the body's, side by side: cuts between pieces
// stay cuts between separate lumps instead of being sewn or fused away. The
// piece is lost.
void join_piece_as_lumps(BODY* body, BODY* piece);

// Makes one face's sheet solid, raising when it cannot; it may put another
// body in the piece's place (the one given is then lost).
using PieceThickening = std::function<void(BODY*& piece)>;

// wrap_sheet_into_pipe with each piece of a sheet of several faces made
// solid by `thicken_piece` instead of the plain thickening; a sheet of one
// face is thickened plainly.
pipe* wrap_sheet_pieces_into_pipe(BODY* sheet, double thickness, int side, bool flag,
                                  const PieceThickening& thicken_piece);

// Imprints on the tube the curve where the plane through `point` with
// `normal` (model space) cuts it; raises when the plane misses the tube.
void imprint_plane_cut(BODY* tube, const SPAposition& point, const SPAunit_vector& normal);

// An end plane of a cut tube: its point and the normal pointing away from
// the part that is kept.
struct TubeCutPlane {
    SPAposition point;
    SPAunit_vector outward;
};

// Keeps the faces of the cut tube that lie between the planes: each face
// becomes a body of its own; one with an edge whose middle lies beyond a
// plane is scrap and is lost; the others are sewn back into one sheet, in
// face order. Raises when nothing is kept.
BODY* keep_pieces_between_planes(BODY* tube, std::initializer_list<TubeCutPlane> planes);

// Raises API_FAILED with the reason: the builder's transaction rolls back.
[[noreturn]] void fail_pipe_build(const std::string& reason);

// The reference dimensions of one build: every call goes through the
// dimensions seam (nothing is made while that is not available) and, when
// the part's dimensions are hidden, each new one is hidden too.
class PipeDimensions {
public:
    // `base` is the builder's base length for the offset; `multiple` the
    // factor of the designer's contour offset (2 in most builders).
    explicit PipeDimensions(double base, double multiple = 2.0);

    double offset() const { return offset_; }
    void distance(const SPAposition& first, const SPAposition& second, const SPAposition& line, int kind,
                  int standard_plane);
    void distance_in_plane(const SPAposition& first, const SPAposition& second, const SPAposition& line, int kind,
                           const DimensionPlanePoints& plane);
    void angle(const DimensionLeg& first, const DimensionLeg& second, const SPAposition& line, int standard_plane);
    void angle_in_plane(const DimensionLeg& first, const DimensionLeg& second, const SPAposition& line,
                        const DimensionPlanePoints& plane);
    // Hides the dimensions made while the part's dimensions are hidden.
    void finish();

private:
    void note_made(bool made);
    double offset_ = 0.0;
    bool hide_new_ = false;
    std::vector<ENTITY*> made_;
};

// One build: refuses unless the active view shows the 3D model; runs
// `geometry` (which makes sheets and wraps them into pipes, raising on any
// failure) in one kernel transaction, so a failure leaves the model as it
// was; then hands the pipes to the active document, adds the dimensions and
// refreshes the views. True when the pipes were made.
bool run_pipe_build(const std::function<void(std::vector<pipe*>&)>& geometry,
                    const std::function<void(const std::vector<pipe*>&)>& dimensions);

}  // namespace pipes
