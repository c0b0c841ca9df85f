#include "pipes/transition_pieces.h"

#include "model/operations/create_operations.h"
#include "model/operations/face_splitting.h"
#include "pipes/builder_frame.h"
#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_document_neighbour.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/thicken.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <cmath>

namespace pipes {

std::array<SPAposition, 4> rectangle_corner_points(double length, double width, const SPAposition& centre)
{
    const SPAvector half_x(length / 2.0, 0.0, 0.0);
    const SPAvector half_y(0.0, width / 2.0, 0.0);
    return {centre + half_x - half_y, centre + half_x + half_y, centre - half_x + half_y, centre - half_x - half_y};
}

bool round_rectangle_corners(double length, double width, double radius, const SPAposition& centre,
                             std::array<RoundedCorner, 4>& corners)
{
    if (!std::isfinite(radius) || radius < 1e-8 || radius > length / 2.0 || radius > width / 2.0)
        return false;
    const std::array<SPAposition, 4> sharp = rectangle_corner_points(length, width, centre);
    for (std::size_t k = 0; k < 4; ++k) {
        const SPAposition& before = sharp[(k + 3) % 4];
        const SPAposition& after = sharp[(k + 1) % 4];
        RoundedCorner& c = corners[k];
        c.sharp = sharp[k];
        c.start = sharp[k] + normalise(before - sharp[k]) * radius;
        c.end = sharp[k] + normalise(after - sharp[k]) * radius;
        c.centre = c.start + (c.end - c.sharp);
    }
    return true;
}

SPAposition corner_arc_point(const RoundedCorner& corner, double angle)
{
    return corner.centre + (corner.start - corner.centre) * rotate_transf(angle, SPAvector(0, 0, 1));
}

double wall_thickness_across(double t, double h, double run) { return t * h / std::sqrt(h * h + run * run); }

void turn_arc_strip_outward(BODY* sheet, bool normal_points_at_centre)
{
    if (!normal_points_at_centre)
        return;
    ENTITY_LIST faces;
    if (!api_get_faces(sheet, faces).ok())
        fail_pipe_build("the faces of a corner piece could not be listed");
    for (ENTITY* e : faces) {
        auto* face = static_cast<FACE*>(e);
        face->set_sense(face->sense() == REVERSED ? FORWARD : REVERSED);
    }
}

BODY* make_side_piece(const SPAposition& b0, const SPAposition& b1, const SPAposition& t1, const SPAposition& t0)
{
    const bool no_bottom = is_equal(b0, b1);
    const bool no_top = is_equal(t0, t1);
    if (no_bottom && no_top)
        return nullptr;
    SPAunit_vector normal;
    // Turning the corner order round keeps the right-hand normal.
    BODY* sheet = no_bottom ? make_quad_sheet(b1, t1, t0, t0, normal) : make_quad_sheet(b0, b1, t1, no_top ? t1 : t0, normal);
    if (sheet == nullptr)
        fail_pipe_build("a side piece could not be made");
    return sheet;
}

namespace {

// Thickens as thicken_sheet does, but with the kernel's box grown by the
// thickness as well: a flat piece has a box of no depth across it, which
// growing by its own size leaves flat, and no wall fits in that.
bool thicken_transition_piece(BODY* piece, double t, int side)
{
    const SPAbox box = get_body_box(piece);
    const SPAvector d = box.high() - box.low();
    const SPAvector wall(2.0 * t, 2.0 * t, 2.0 * t);
    const SPAposition low = box.low() - 1000.0 * d - wall;
    const SPAposition high = box.high() + 1000.0 * d + wall;
    return api_sheet_thicken(piece, side == thicken_sides::against_normal ? -t : t, side == thicken_sides::both_sides,
                             low, high, true)
        .ok();
}

}  // namespace

void TransitionPieces::thicken_and_keep(BODY* piece)
{
    // No thickness keeps the piece a sheet: the builders that need metal
    // refuse that before they start.
    if (thickness_ >= 1e-8 && !thicken_transition_piece(piece, thickness_, side_))
        fail_pipe_build("a piece of the transition could not be thickened");
    pieces_.push_back(piece);
}

void TransitionPieces::add(BODY* sheet)
{
    if (sheet == nullptr)
        fail_pipe_build("a piece of the transition could not be made");
    thicken_and_keep(sheet);
}

void TransitionPieces::add_split(BODY* sheet, const SPAposition& from, const SPAposition& to)
{
    if (sheet == nullptr)
        fail_pipe_build("a piece of the transition could not be made");
    ENTITY_LIST faces;
    if (!api_get_faces(sheet, faces).ok() || faces.count() == 0)
        fail_pipe_build("a piece of the transition has no face to split");
    if (!split_face_along_line(static_cast<FACE*>(faces[0]), from, to, false))
        fail_pipe_build("a piece of the transition could not be split");
    ENTITY_LIST halves;
    if (!api_get_faces(sheet, halves).ok())
        fail_pipe_build("the faces of a split piece could not be listed");
    if (halves.count() < 2) {
        thicken_and_keep(sheet);
        return;
    }
    for (ENTITY* e : halves) {
        BODY* half = nullptr;
        // A face that will not come away is left out, as the pieces of a
        // round pipe are.
        if (api_unhook_face(static_cast<FACE*>(e), half).ok() && half != nullptr)
            thicken_and_keep(half);
    }
    (void)api_del_entity(sheet);
}

void TransitionPieces::add(BODY* sheet, bool split, const SPAposition& from, const SPAposition& to)
{
    if (split)
        add_split(sheet, from, to);
    else
        add(sheet);
}

BODY* TransitionPieces::unite()
{
    if (pieces_.empty())
        fail_pipe_build("the transition has no piece");
    BODY* body = pieces_.front();
    const std::vector<BODY*> tools(pieces_.begin() + 1, pieces_.end());
    const outcome united = api_unite_all(tools, body);
    if (!united.ok())
        fail_pipe_build(united.message());
    pieces_.clear();
    return body;
}

pipe* wrap_transition_body(BODY* body, double thickness, int side)
{
    pipe* made = nullptr;
    if (!api_qvl_create_pipe(&made).ok() || made == nullptr)
        fail_pipe_build("the pipe could not be created");
    entitymap* map = nullptr;
    if (!api_qvl_create_entitymap(&map, body, made).ok())
        fail_pipe_build("the pipe body could not be mapped to its pipe");
    made->set_Body(body);
    made->set_ThickenSide(side);
    made->set_Thickness(thickness < 1e-8 ? 0.0 : thickness);
    made->set_Flag(true);
    return made;
}

outcome run_transition_build(const std::function<pipe*()>& geometry, const std::function<void()>& dimensions)
{
    PipeDocumentNeighbour& document = pipe_document_neighbour();
    if (document.active_view_display_type() != model_view_display_type)
        return make_failure(API_FAILED, "a transition is built in the 3D model view only");
    pipe* made = nullptr;
    const outcome built = api_run([&] { made = geometry(); });
    if (!built.ok())
        return built;
    made->on_created(1);
    document.add_to_active_part(made);
    made->refresh_display();
    if (dimensions)
        dimensions();
    document.refresh_views_after_build();
    return built;
}

}  // namespace pipes
