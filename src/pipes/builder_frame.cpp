/*
 * Carries the steps the pipe builders share: checking dialog values, placing seams and splits,
 * choosing the side a wall grows to, cutting tubes by planes, wrapping sheets into pipes and
 * adding dimensions. run_pipe_build is the frame around them: it runs the builder's geometry
 * inside one api_run, and only after success adds the pipes to the active part and lets the
 * dimensions be made. Helpers that meet a failure raise it through fail_pipe_build, so they belong
 * inside that run. For a plane cut, the imprint must come before the pieces are sorted.
 */
#include "pipes/builder_frame.h"

#include "geometry/vector/vector_geometry.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "model/operations/face_splitting.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "options/units_in_force.h"
#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_document_neighbour.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pipes {

bool finite_values(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The test for finite values is needed as well, since infinity would pass the comparison with the
// smallest size.
bool sizes_at_least_smallest(std::initializer_list<double> sizes)
{
    return std::all_of(sizes.begin(), sizes.end(),
                       [](double v) { return std::isfinite(v) && v >= smallest_pipe_size; });
}

// Exactly 90 degrees either way is refused, because a circle tilted that far stands on edge and
// the tangent of its slope has no finite value.
bool usable_slope_degrees(double degrees) { return std::isfinite(degrees) && std::abs(degrees) < 90.0; }

// Only the part of the wall that grows inwards has to fit. For a radius of 50, measure 0 needs a
// wall below 50 and measure 1 one below 100, as half of it goes outwards; other measures set no
// limit here.
bool wall_fits_inside(double radius, double t, int measure)
{
    if (measure == 0)
        return t < radius;
    if (measure == 1)
        return t / 2.0 < radius;
    return true;
}

// The lowest set flag gives the seam, in radians: a first flag at index 3 gives 270 degrees. No
// flag at all gives 0, the same as the flag for 0 degrees.
double seam_angle_of_splits(const RoundSplitFlags& splits)
{
    for (int k = 0; k < 4; ++k)
        if (splits[static_cast<std::size_t>(k)])
            return k * std::numbers::pi / 2.0;
    return 0.0;
}

// Draws a line from the bottom circle to the top one for each set flag after the first. With the
// flags for 0, 90 and 270 degrees set, the seam is at 0 and lines are made at 90 and 270.
void add_round_split_lines(BODY* sheet, const SPAtransf& bottom, const SPAtransf& top, double d_bottom, double d_top,
                           const RoundSplitFlags& splits)
{
    bool seam_seen = false;
    for (int k = 0; k < 4; ++k) {
        if (!splits[static_cast<std::size_t>(k)])
            continue;
        if (!seam_seen) {
            seam_seen = true;  // the first set flag is the seam itself
            continue;
        }
        const double a = k * std::numbers::pi / 2.0;
        // The point is laid out in the circle's own frame and then moved by that frame's
        // transform, so both ends sit at the same angle even when the circles are tilted or differ
        // in size.
        const SPAposition b = SPAposition(std::cos(a) * d_bottom / 2.0, std::sin(a) * d_bottom / 2.0, 0.0) * bottom;
        const SPAposition t = SPAposition(std::cos(a) * d_top / 2.0, std::sin(a) * d_top / 2.0, 0.0) * top;
        split_last_face_along_line(sheet, b, t);
    }
}

// Does nothing when there is no sheet or it has no faces, and the outcome of the split is not
// reported to the caller.
void split_last_face_along_line(BODY* sheet, const SPAposition& start, const SPAposition& end)
{
    ENTITY_LIST faces;
    if (sheet == nullptr || !api_get_faces(sheet, faces).ok() || faces.count() == 0)
        return;
    (void)split_face_along_line(static_cast<FACE*>(faces[faces.count() - 1]), start, end, false);
}

// Tells whether the first face's normal leads away from the axis through the two points. It finds
// where the normal's line comes nearest to the axis and tests whether a step along the normal gets
// further from there. False also stands for a sheet without a usable face.
bool first_face_normal_points_outward(BODY* sheet, const SPAposition& axis_a, const SPAposition& axis_b)
{
    ENTITY_LIST faces;
    if (sheet == nullptr || !api_get_faces(sheet, faces).ok() || faces.count() == 0)
        return false;
    auto* face = static_cast<FACE*>(faces[0]);
    ENTITY_LIST edges;
    if (face->geometry() == nullptr || !api_get_edges(face, edges).ok() || edges.count() == 0)
        return false;
    // A point of the face: the start of its first edge, which lies on it.
    auto* edge = static_cast<EDGE*>(edges[0]);
    const SPAtransf owner = get_owner_body_transf(sheet);
    const surface& s = face->geometry()->equation();
    SPAposition foot;
    SPApar_pos uv;
    // Projecting the point onto the surface yields the parameters at which the normal can be
    // evaluated.
    s.point_perp(edge->start_pos(), foot, uv);
    SPAunit_vector n = s.eval_normal(uv);
    // The surface's normal is not yet the face's: a reversed face looks the other way, and
    // skipping this would swap inside and outside.
    if (face->sense() == REVERSED)
        n = normalise(-n);
    // The surface works in the body's own space while the axis is given in model space, so point
    // and normal are moved before they are compared with it.
    const SPAposition p = foot * owner;
    const SPAvector normal = SPAvector(n.x(), n.y(), n.z()) * owner;
    double t = 0.0;
    double u = 0.0;
    solve_line_line_parameters(p, normal, axis_a, axis_b - axis_a, t, u);
    const SPAposition q = p + normal * t;
    // With p 50 from the axis, a unit normal pointing outwards ends 51 away and gives true; one
    // pointing inwards ends 49 away and gives false.
    return (q - (p + normal)).len() > (q - p).len();
}

// Turns the measure into a side relative to the face normal. Measure 0 grows the wall towards the
// axis and measure 2 away from it, whichever way the normal happens to point; measure 1 needs no
// normal, as it grows both ways.
int thicken_side_for_measure(BODY* sheet, int measure, const SPAposition& axis_a, const SPAposition& axis_b)
{
    if (measure == 1)
        return thicken_sides::both_sides;
    ENTITY_LIST faces;
    if (sheet == nullptr || !api_get_faces(sheet, faces).ok() || faces.count() == 0)
        return thicken_sides::both_sides;
    const bool outward = first_face_normal_points_outward(sheet, axis_a, axis_b);
    if (measure == 0)
        return outward ? thicken_sides::against_normal : thicken_sides::along_normal;
    if (measure == 2)
        return outward ? thicken_sides::along_normal : thicken_sides::against_normal;
    return thicken_sides::both_sides;
}

// Never returns: the kernel error it raises ends the running build, and run_pipe_build turns the
// failed outcome into false.
[[noreturn]] void fail_pipe_build(const std::string& reason) { sys_error(API_FAILED, reason); }

// Moves the lumps of `piece` to the end of the body's chain without sewing anything, so the pieces
// stay apart within one body. Lumps A and B joined by C become A, B, C. The emptied piece is then
// given up.
void join_piece_as_lumps(BODY* body, BODY* piece)
{
    // Lumps are placed by the transform of the body that holds them. Relinking them under another
    // transform would shift them, so bodies that have one are left to the kernel's stitch.
    if (piece->transform() != nullptr || body->transform() != nullptr) {
        if (!api_stitch(body, piece).ok())
            fail_pipe_build("the pieces of the pipe could not be joined");
        return;
    }
    LUMP* last = body->lump();
    while (last != nullptr && last->next() != nullptr)
        last = last->next();
    LUMP* moved = piece->lump();
    // Each lump names its owner itself, so every one in the chain needs the new body, not just the
    // first.
    for (LUMP* l = moved; l != nullptr; l = l->next())
        l->set_body(body);
    if (last != nullptr)
        last->set_next(moved);
    else
        body->set_lump(moved);
    // The piece must let go of its lumps before it is lost, since they now belong to the other
    // body.
    piece->set_lump(nullptr);
    piece->lose();
}

namespace {

void thicken_piece_or_fail(BODY* piece, double thickness, int side)
{
    if (thickness < 1e-8)
        return;  // no thickness: the piece stays a sheet and the pipe records 0
    if (!thicken_sheet(piece, thickness, side))
        fail_pipe_build("the sheet could not be thickened");
}

}  // namespace

pipe* wrap_sheet_into_pipe(BODY* sheet, double thickness, int side, bool flag)
{
    return wrap_sheet_pieces_into_pipe(sheet, thickness, side, flag,
                                       [&](BODY*& piece) { thicken_piece_or_fail(piece, thickness, side); });
}

// Creates the pipe, thickens the sheet and maps the resulting body to the pipe. A sheet of one
// face becomes the body itself; one of several faces is taken apart, and each face is thickened
// alone and joined as a lump. This keeps the split faces separate in the finished pipe.
pipe* wrap_sheet_pieces_into_pipe(BODY* sheet, double thickness, int side, bool flag,
                                  const PieceThickening& thicken_piece)
{
    if (sheet == nullptr)
        fail_pipe_build("no sheet to wrap");
    pipe* made = nullptr;
    const outcome created = api_qvl_create_pipe(&made);
    if (!created.ok() || made == nullptr)
        fail_pipe_build("the pipe could not be created");
    ENTITY_LIST faces;
    if (!api_get_faces(sheet, faces).ok())
        fail_pipe_build("the sheet's faces could not be listed");
    BODY* result = nullptr;
    if (faces.count() <= 1) {
        thicken_piece_or_fail(sheet, thickness, side);
        result = sheet;
    } else {
        // The faces were listed before the loop, so taking them out of the sheet does not change
        // what is walked here.
        for (ENTITY* e : faces) {
            BODY* piece = nullptr;
            if (!api_unhook_face(static_cast<FACE*>(e), piece).ok() || piece == nullptr)
                fail_pipe_build("a face of the sheet could not be taken apart");
            if (thickness >= 1e-8)
                thicken_piece(piece);
            // The first piece becomes the pipe's body and the later ones are added to it.
            if (result == nullptr)
                result = piece;
            else
                join_piece_as_lumps(result, piece);
        }
        (void)api_del_entity(sheet);
    }
    entitymap* map = nullptr;
    if (!api_qvl_create_entitymap(&map, result, made).ok())
        fail_pipe_build("the pipe body could not be mapped to its pipe");
    made->set_Body(result);
    made->set_ThickenSide(side);
    // Uses the same limit as the thickening, so a pipe that stayed a sheet records exactly 0.
    made->set_Thickness(thickness < 1e-8 ? 0.0 : thickness);
    if (flag)
        made->set_Flag(true);
    return made;
}

// Only divides the tube's faces along the plane; nothing is removed until
// keep_pieces_between_planes sorts the pieces.
void imprint_plane_cut(BODY* tube, const SPAposition& point, const SPAunit_vector& normal)
{
    // The slice works in the tube's own space, so the plane, given in model space, is taken back
    // through the inverse transform.
    const SPAtransf inverse = get_owner_body_transf(tube).inverse();
    BODY* wire = nullptr;
    if (!api_planar_slice(tube, point * inverse, normal * inverse, wire).ok() || wire == nullptr)
        fail_pipe_build("the cut plane misses the tube");
    // The outcome is held until the wire is deleted, so the wire goes whether or not the imprint
    // worked.
    const outcome imprinted = api_imprint(wire, tube);
    (void)api_del_entity(wire);
    if (!imprinted.ok())
        fail_pipe_build("the cut could not be imprinted on the tube");
}

namespace {

// Whether some edge of the piece runs beyond one of the planes: the scrap
// beyond a cut has its raw rim there, the kept middle only touches them.
bool piece_reaches_beyond(BODY* piece, std::initializer_list<TubeCutPlane> planes)
{
    ENTITY_LIST edges;
    if (!api_get_edges(piece, edges).ok())
        return false;
    const SPAtransf owner = get_owner_body_transf(piece);
    for (ENTITY* e : edges) {
        // The dot product with the outward normal gives the signed distance. For a plane at z = 10
        // facing up, an edge with its middle at z = 12 gives 2 and marks the piece as scrap, while
        // a cut edge on the plane gives 0.
        const SPAposition middle = static_cast<EDGE*>(e)->mid_pos() * owner;
        for (const TubeCutPlane& plane : planes)
            if ((middle - plane.point) % plane.outward > 1e-6)
                return true;
    }
    return false;
}

}  // namespace

// Takes the tube apart face by face, deletes the faces beyond a plane and stitches the others
// together again. The planes must be imprinted beforehand: a face that still crosses one is judged
// as a whole, not trimmed.
BODY* keep_pieces_between_planes(BODY* tube, std::initializer_list<TubeCutPlane> planes)
{
    ENTITY_LIST faces;
    if (!api_get_faces(tube, faces).ok())
        fail_pipe_build("the tube's faces could not be listed");
    BODY* kept = nullptr;
    for (ENTITY* e : faces) {
        BODY* piece = nullptr;
        if (!api_unhook_face(static_cast<FACE*>(e), piece).ok() || piece == nullptr)
            fail_pipe_build("a face of the tube could not be taken apart");
        if (piece_reaches_beyond(piece, planes))
            (void)api_del_entity(piece);
        else if (kept == nullptr)
            kept = piece;
        else if (!api_stitch(kept, piece).ok())
            fail_pipe_build("the pieces of the cut tube could not be joined");
    }
    (void)api_del_entity(tube);
    // Nothing left between the planes ends the build, so the caller never receives null.
    if (kept == nullptr)
        fail_pipe_build("the cut leaves nothing of the tube");
    return kept;
}

// ---- dimensions ------------------------------------------------------------

PipeDimensions::PipeDimensions(double base, double multiple)
{
    // The offset grows with the base size. For a base of 100, a multiple of 1 and the fallback
    // contour of 12 it is 12 when the units in force are not 0, and 300 when they are.
    const double factor = options::units_in_force() != 0 ? 0.01 * base : 0.25 * base;
    const double contour = COptionsHolder::HasGeneral() ? COptionsHolder::GetDesigner().m_dblOffsetFromContour : 12.0;
    offset_ = multiple * factor * contour;
    // Read once, before new dimensions are made, so that all of them follow the same state.
    hide_new_ = !dimensions_neighbour().reference_dimensions_shown();
}

// Remembers the newest reference dimension for finish to hide, and only when hiding is wanted. It
// must directly follow the creation, as it asks the document for the last one; an entity already
// noted is not noted twice.
void PipeDimensions::note_made(bool made)
{
    if (!made || !hide_new_)
        return;
    ENTITY* last = dimensions_neighbour().last_reference_dimension();
    if (last != nullptr && std::find(made_.begin(), made_.end(), last) == made_.end())
        made_.push_back(last);
}

// The creation call is the argument of note_made, so the lookup of the last dimension comes right
// after it. The other three wrappers keep the same order.
void PipeDimensions::distance(const SPAposition& first, const SPAposition& second, const SPAposition& line, int kind,
                              int standard_plane)
{
    note_made(dimensions_neighbour().create_reference_dimension(first, second, line, kind, standard_plane, 0.0, "<>"));
}

void PipeDimensions::distance_in_plane(const SPAposition& first, const SPAposition& second, const SPAposition& line,
                                       int kind, const DimensionPlanePoints& plane)
{
    note_made(dimensions_neighbour().create_reference_dimension_in_plane(first, second, line, kind, plane, 0.0, "<>"));
}

void PipeDimensions::angle(const DimensionLeg& first, const DimensionLeg& second, const SPAposition& line,
                           int standard_plane)
{
    note_made(
        dimensions_neighbour().create_reference_dimension_between_lines(first, second, line, standard_plane, 0.0, "<>"));
}

void PipeDimensions::angle_in_plane(const DimensionLeg& first, const DimensionLeg& second, const SPAposition& line,
                                    const DimensionPlanePoints& plane)
{
    note_made(
        dimensions_neighbour().create_reference_dimension_between_lines_in_plane(first, second, line, plane, 0.0, "<>"));
}

// Must be called after the last dimension, or those meant to be hidden stay visible. The list is
// emptied at the end, so a second call does nothing.
void PipeDimensions::finish()
{
    for (ENTITY* e : made_) {
        // Guards against an entry that is no longer a reference dimension by the time it is to be
        // hidden.
        if (!dimensions_neighbour().is_reference_dimension(e))
            continue;
        if (auto* q = dynamic_cast<entity_qvl*>(e)) {
            q->set_Hidden(true);
            q->update_display();
        }
    }
    made_.clear();
}

// ---- the build -------------------------------------------------------------

bool run_pipe_build(const std::function<void(std::vector<pipe*>&)>& geometry,
                    const std::function<void(const std::vector<pipe*>&)>& dimensions)
{
    PipeDocumentNeighbour& document = pipe_document_neighbour();
    if (document.active_view_display_type() != model_view_display_type)
        return false;
    std::vector<pipe*> pipes;
    // Everything `geometry` does runs as one kernel operation, so a failure halfway leaves no
    // half-built pipe. An empty list counts as a failure too.
    const outcome built = api_run([&] {
        geometry(pipes);
        if (pipes.empty())
            fail_pipe_build("the builder made no pipe");
    });
    // After a failure the list may still hold pipes from the abandoned build, so it is dropped
    // without being touched.
    if (!built.ok()) {
        return false;
    }
    // Only pipes of a completed build reach the active part, in the order the builder pushed them.
    for (pipe* p : pipes) {
        p->on_created(1);
        document.add_to_active_part(p);
        p->refresh_display();
    }
    // The dimensions are optional: an empty function is skipped, as calling it would throw. They
    // come after the pipes have joined the part.
    if (dimensions)
        dimensions(pipes);
    document.refresh_views_after_build();
    return true;
}

}  // namespace pipes
