#include "pipes/builder_frame.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "pipes/transition_builders.h"
#include "pipes/transition_sheet_pieces.h"
#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/modeling/sweep_options.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pipes {

namespace {

// More turns than this would take the kernel minutes and no dialog value
// means them; refused like any other value the flight cannot be made of.
constexpr int most_spiral_turns = 1000;

struct SpiralTurns {
    int count = 0;
    double last_angle = 0.0;  // the last turn's angle, 2π unless it is partial
};

// Whole turns of the pitch, and one partial turn for a remainder above
// 1e-8; a flight lower than one pitch is one partial turn.
SpiralTurns count_spiral_turns(double total_height, double pitch)
{
    const double whole = std::floor(total_height / pitch);
    SpiralTurns turns;
    if (!(whole < most_spiral_turns))
        return turns;
    turns.count = static_cast<int>(whole);
    turns.last_angle = 2.0 * std::numbers::pi;
    const double remainder = total_height - whole * pitch;
    if (remainder > 1e-8) {
        ++turns.count;
        turns.last_angle = remainder / pitch * 2.0 * std::numbers::pi;
    }
    return turns;
}

struct SpiralShape {
    double bottom_inner = 0.0;  // the inner surface's bottom diameter, after the thickness correction
    double bottom_outer = 0.0;
    double top_inner = 0.0;
    double top_outer = 0.0;
    double pitch = 0.0;
    double height = 0.0;
    double spine_radius = 0.0;  // r0
    double sweep_width = 0.0;   // w
    SpiralTurns turns;

    // A bounding cylinder cuts the helicoid along a radius: the sweep
    // starts or ends there instead of being cut, which spares the costly
    // intersection of the swept surface.
    bool inner_is_cylinder() const { return bottom_inner == top_inner; }
    bool outer_is_cylinder() const { return bottom_outer == top_outer; }
    double sweep_from() const { return inner_is_cylinder() ? top_inner / 2.0 : spine_radius; }
    double sweep_to() const { return outer_is_cylinder() ? top_outer / 2.0 : spine_radius + sweep_width; }
};

// One turn of the helicoid: the radial line swept along the helix of that
// turn, keeping its attitude to the z axis. Turn i starts on the +x side at
// z = i·pitch.
BODY* sweep_helicoid_turn(const SpiralShape& s, int turn)
{
    const double pitch = s.pitch;
    const double angle = turn + 1 == s.turns.count ? s.turns.last_angle : 2.0 * std::numbers::pi;
    const double z = turn * s.pitch;
    EDGE* helix = nullptr;
    const outcome spring = api_edge_spring(SPAposition(0, 0, 0), SPAvector(0, 0, s.height),
                                           SPAposition(s.sweep_from(), 0, z), true, 1, &pitch, &angle, nullptr,
                                           nullptr, helix);
    if (!spring.ok() || helix == nullptr)
        fail_pipe_build("the helix could not be made: " + spring.message());
    std::vector<sweep_rail> rails;
    const outcome railed = api_make_rails(helix, rails);
    if (!railed.ok()) {
        (void)api_del_entity(helix);
        fail_pipe_build("the helix gives no rails: " + railed.message());
    }
    EDGE* line = nullptr;
    BODY* profile = nullptr;
    if (!api_mk_ed_line(SPAposition(s.sweep_from(), 0, z), SPAposition(s.sweep_to(), 0, z), line)
             .ok() ||
        !api_make_ewire(1, &line, profile).ok()) {
        (void)api_del_entity(helix);
        fail_pipe_build("the profile of the flight could not be made");
    }
    sweep_options options;
    options.set_simplify(false);
    options.set_solid(false);
    options.set_rails(rails);
    BODY* helicoid = nullptr;
    const outcome swept = api_sweep_with_options(profile, helix, &options, helicoid);
    (void)api_del_entity(helix);
    if (!swept.ok() || helicoid == nullptr)
        fail_pipe_build("the flight could not be swept: " + swept.message());
    return helicoid;
}

BODY* bounding_surface(double bottom_diameter, double top_diameter, double height)
{
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector y(0, 1, 0);
    BODY* surface = skin_between_circles(coordinate_transf(SPAposition(0, 0, 0), x, y),
                                         coordinate_transf(SPAposition(0, 0, height), x, y), bottom_diameter,
                                         top_diameter, 0.0, false);
    if (surface == nullptr)
        fail_pipe_build("a bounding surface of the flight could not be made");
    return surface;
}

bool piece_holds(BODY* piece, const SPAposition& point)
{
    point_containment where = point_unknown;
    return api_point_in_body(point, piece, where).ok() && (where == point_inside || where == point_boundary);
}

// Imprints the surface on the turn and keeps the first piece that holds
// the test point; the others are lost. A turn the surface does not cross
// stays whole.
BODY* trim_turn(BODY* turn, BODY* surface, const SPAposition& test_point)
{
    // The surface itself is left unmarked, so that every turn is cut by
    // the same simple surface however many turns came before.
    ENTITY_LIST surface_faces;
    ENTITY_LIST turn_faces;
    if (!api_get_faces(surface, surface_faces).ok() || !api_get_faces(turn, turn_faces).ok())
        fail_pipe_build("the faces of the flight could not be listed");
    const outcome imprinted = api_selectively_imprint(surface, surface_faces, turn, turn_faces, false);
    if (!imprinted.ok())
        fail_pipe_build("a bounding surface could not be imprinted on the flight: " + imprinted.message());
    ENTITY_LIST faces;
    if (!api_get_faces(turn, faces).ok())
        fail_pipe_build("the flight's faces could not be listed");
    if (faces.count() <= 1)
        return turn;
    BODY* kept = nullptr;
    for (ENTITY* e : faces) {
        BODY* piece = nullptr;
        if (!api_unhook_face(static_cast<FACE*>(e), piece).ok() || piece == nullptr)
            fail_pipe_build("a face of the flight could not be taken apart");
        if (kept == nullptr && piece_holds(piece, test_point))
            kept = piece;
        else
            (void)api_del_entity(piece);
    }
    (void)api_del_entity(turn);
    if (kept == nullptr)
        fail_pipe_build("the bounding surfaces leave nothing of a turn of the flight");
    return kept;
}

// The point of turn i's start line midway between the bounding surfaces.
SPAposition between_surfaces_at_turn(const SpiralShape& s, int turn)
{
    const double z = turn * s.pitch;
    const double f = z / s.height;
    const double inner = (s.bottom_inner + (s.top_inner - s.bottom_inner) * f) / 2.0;
    const double outer = (s.bottom_outer + (s.top_outer - s.bottom_outer) * f) / 2.0;
    return SPAposition((inner + outer) / 2.0, 0, z);
}

void add_spiral_dimensions(double bottom_inner, double bottom_outer, double top_inner, double top_outer, double pitch,
                           double height)
{
    PipeDimensions dims(bottom_outer);
    const double off = dims.offset();
    const SPAposition origin(0, 0, 0);
    dims.distance(SPAposition(-bottom_outer / 2.0, 0, 0), SPAposition(bottom_outer / 2.0, 0, 0),
                  SPAposition(0, 0, -off), 0, 2);
    dims.distance(SPAposition(-bottom_inner / 2.0, 0, 0), SPAposition(bottom_inner / 2.0, 0, 0),
                  SPAposition(0, 0, -off / 2.0), 0, 2);
    dims.distance(SPAposition(-top_outer / 2.0, 0, height), SPAposition(top_outer / 2.0, 0, height),
                  SPAposition(0, 0, height + off), 0, 2);
    dims.distance(SPAposition(-top_inner / 2.0, 0, height), SPAposition(top_inner / 2.0, 0, height),
                  SPAposition(0, 0, height + off / 2.0), 0, 2);
    dims.distance(origin, SPAposition(0, 0, height), SPAposition(bottom_outer + off, 0, 0), 1, 2);
    dims.distance(origin, SPAposition(0, 0, pitch), SPAposition(bottom_outer / 2.0 + off, 0, 0), 1, 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObjectSpiral(double bottom_inner, double bottom_outer, double top_inner, double top_outer,
                            double pitch, double thickness, double total_height)
{
    if (!sizes_at_least_smallest({bottom_inner, bottom_outer, top_inner, top_outer, pitch, total_height}) ||
        !finite_values({thickness}) || thickness < 0.0 || !(bottom_inner < bottom_outer) ||
        !(top_inner < top_outer))
        return false;
    SpiralShape s;
    s.turns = count_spiral_turns(total_height, pitch);
    if (s.turns.count < 1)
        return false;
    s.top_inner = top_inner;
    s.top_outer = top_outer;
    s.pitch = pitch;
    s.height = total_height;
    s.spine_radius = std::min(bottom_inner, top_inner) / 4.0;
    s.sweep_width = std::max(bottom_outer, top_outer) / 2.0;
    // A bounding cone leaning out of the flight is narrowed at the bottom,
    // so that the thickened flight still ends inside it.
    const bool thick = std::abs(thickness) > 1e-8;
    s.bottom_inner = bottom_inner;
    if (thick && bottom_inner < top_inner)
        s.bottom_inner = bottom_inner - 2.0 * thickness *
                                            std::tan(std::atan2((top_inner - bottom_inner) / 2.0,
                                                                thickness + total_height));
    s.bottom_outer = bottom_outer;
    if (thick && bottom_outer > top_outer)
        s.bottom_outer = bottom_outer - 2.0 * thickness *
                                            std::tan(std::atan2((bottom_outer - top_outer) / 2.0,
                                                                thickness + total_height));
    if (!(s.bottom_inner > 0.0) || !(s.bottom_inner < s.bottom_outer))
        return false;

    return run_pipe_build(
        [&](std::vector<pipe*>& pipes) {
            // Each turn is swept and trimmed on its own: one sweep of the
            // whole flight would give every turn's piece the surface of all
            // turns, and each trim, cut and thickening would cost the whole
            // flight again. The turns meet on the radial lines where a
            // whole flight would be cut.
            BODY* inner =
                s.inner_is_cylinder() ? nullptr : bounding_surface(s.bottom_inner, s.top_inner, s.height);
            BODY* outer =
                s.outer_is_cylinder() ? nullptr : bounding_surface(s.bottom_outer, s.top_outer, s.height);
            BODY* flight = nullptr;
            for (int i = 0; i < s.turns.count; ++i) {
                // The start line's point midway between the bounding
                // surfaces lies on the part of the turn that is kept.
                const SPAposition between = between_surfaces_at_turn(s, i);
                BODY* turn = sweep_helicoid_turn(s, i);
                if (inner != nullptr)
                    turn = trim_turn(turn, inner, between);
                if (outer != nullptr)
                    turn = trim_turn(turn, outer, between);
                gather_sheet_piece(flight, turn);
            }
            if (inner != nullptr)
                (void)api_del_entity(inner);
            if (outer != nullptr)
                (void)api_del_entity(outer);
            pipes.push_back(wrap_sheet_into_pipe(flight, thickness, thicken_sides::along_normal));
        },
        [&](const std::vector<pipe*>&) {
            add_spiral_dimensions(bottom_inner, bottom_outer, top_inner, top_outer, pitch, total_height);
        });
}

}  // namespace pipes
