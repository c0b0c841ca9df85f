#include "geometry/vector/vector_geometry.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/branched_pipe_builders.h"
#include "pipes/pipe_entities.h"
#include "pipes/piece_thicken_retry.h"
#include "pipes/sheet_operations.h"
#include "pipes/sheet_slicing.h"
#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pipes {

namespace {

// The tee's values once the diameters are moved onto the surfaces the link
// form joins; everything of the geometry is placed from these.
struct TeePlacement {
    int kind = 4;
    int link_form = 0;
    double t = 0.0;
    // Entered diameters, for the diameter dimensions.
    double dt_entered = 0.0;
    double db_entered = 0.0;
    double ds_entered = 0.0;
    // Diameters of the sheets.
    double dt = 0.0;
    double db = 0.0;
    double ds = 0.0;
    double dj = 0.0;
    double as = 0.0;  // radians
    double ac = 0.0;  // radians
    double hm = 0.0;
    double hs = 0.0;
    double dc = 0.0;
    double ds_distance = 0.0;
    SPAposition origin{0, 0, 0};
    SPAposition main_top;
    SPAposition branch_top;
    SPAposition junction;  // J: where the branch axis comes nearest the main axis
    SPAunit_vector branch_x;
    SPAunit_vector branch_y;
    SPAunit_vector branch_axis;
    SPAtransf main_bottom_frame;
    SPAtransf main_top_frame;
    SPAtransf junction_frame;
    SPAtransf branch_top_frame;
};

// The diameters moved onto the sheet surfaces the link form joins: the
// main's and the branch's outer surfaces (0), the main's inner with the
// branch's outer (1), the main's outer with the branch's inner (2).
void move_diameters_to_joined_surfaces(TeePlacement& at, int measure)
{
    const double t = at.t;
    const double to_outer[3] = {0.0, t, 2.0 * t};  // from the entered diameter to the outer surface
    const double grow = to_outer[measure];
    double main_shift = grow;
    double branch_shift = grow;
    if (at.link_form == 1)
        main_shift = grow - 2.0 * t;
    else if (at.link_form == 2)
        branch_shift = grow - 2.0 * t;
    at.dt += main_shift;
    at.db += main_shift;
    at.ds += branch_shift;
}

bool place_tee(TeePlacement& at)
{
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector y(0, 1, 0);
    const SPAunit_vector z(0, 0, 1);
    at.main_top = SPAposition(0, 0, at.hm);
    at.branch_top = SPAposition(at.ds_distance, at.dc, at.hs);
    at.branch_axis = SPAunit_vector(std::sin(at.ac), 0.0, std::cos(at.ac));
    double s = 0.0;
    double u = 0.0;
    if (solve_line_line_parameters(at.branch_top, at.branch_axis, at.origin, z, s, u) == 0)
        return false;
    at.junction = at.branch_top + s * at.branch_axis;
    const double length = (at.junction - at.branch_top).len();
    at.dj = at.ds + 2.0 * length * std::tan(at.as);
    at.branch_x = SPAunit_vector(-std::cos(at.ac), 0.0, std::sin(at.ac));
    at.branch_y = SPAunit_vector(0, -1, 0);
    at.main_bottom_frame = coordinate_transf(at.origin, x, y);
    at.main_top_frame = coordinate_transf(at.main_top, x, y);
    at.junction_frame = coordinate_transf(at.junction, at.branch_x, at.branch_y);
    at.branch_top_frame = coordinate_transf(at.branch_top, at.branch_x, at.branch_y);
    return at.dj > 0.0 && length > 0.0;
}

// The outward normal of the main's wall at its bottom rim on the -x side,
// where the link forms look for the moved main.
SPAunit_vector main_outward_normal_at_minus_x(const TeePlacement& at)
{
    return normalise(SPAvector(-at.hm, 0.0, (at.db - at.dt) / 2.0));
}

// The same for the branch at its top rim on the side of its x axis.
SPAunit_vector branch_outward_normal_at_x(const TeePlacement& at, double length)
{
    // Along the branch from J to TS the radius runs from Dj/2 to Ds/2.
    const SPAvector generator = length * at.branch_axis + ((at.ds - at.dj) / 2.0) * at.branch_x;
    const SPAvector outward = at.branch_x - ((SPAvector(at.branch_x) % normalise(generator)) * normalise(generator));
    return normalise(outward);
}

BODY* skin_main(const TeePlacement& at, double seam)
{
    BODY* sheet = skin_between_circles(at.main_bottom_frame, at.main_top_frame, at.db, at.dt, seam, false);
    if (sheet == nullptr)
        fail_pipe_build("the main pipe could not be skinned");
    return sheet;
}

BODY* skin_branch(const TeePlacement& at, double seam)
{
    BODY* sheet = skin_between_circles(at.junction_frame, at.branch_top_frame, at.dj, at.ds, seam, false);
    if (sheet == nullptr)
        fail_pipe_build("the branch could not be skinned");
    return sheet;
}

// The pieces of the cut sheet that hold the point, joined into one sheet.
BODY* join_kept_pieces(std::vector<BODY*> pieces, const char* what)
{
    if (pieces.empty())
        fail_pipe_build(std::string("no piece of the ") + what + " holds its reference point");
    BODY* joined = pieces.front();
    for (std::size_t i = 1; i < pieces.size(); ++i)
        if (!api_stitch(joined, pieces[i]).ok())
            fail_pipe_build(std::string("the pieces of the ") + what + " could not be joined");
    return joined;
}

// Moves the sheet by t away from its axis and cuts it again by the other
// sheet, keeping what holds `keep`: the surface the link form joins.
BODY* move_outward_and_recut(BODY* sheet, BODY* other, const SPAposition& axis_a, const SPAposition& axis_b, double t,
                             const SPAposition& keep, const char* what)
{
    const double away = first_face_normal_points_outward(sheet, axis_a, axis_b) ? t : -t;
    BODY* moved = offset_sheet_face(sheet, away);
    if (moved == nullptr)
        fail_pipe_build(std::string("the ") + what + " could not be moved onto its joined surface");
    (void)api_del_entity(sheet);
    BODY* tool = nullptr;
    if (!api_copy_body(other, tool).ok() || tool == nullptr)
        fail_pipe_build("a copy of the tee's other sheet could not be made");
    const outcome imprinted = api_imprint(tool, moved);
    (void)api_del_entity(tool);
    if (!imprinted.ok())
        fail_pipe_build(std::string("the moved ") + what + " could not be cut");
    return join_kept_pieces(keep_pieces_holding(moved, keep), what);
}

// The thicken side that grows the metal from the sheet towards its axis,
// whatever the measure: the diameters already lie on the joined surfaces.
int side_towards_axis(BODY* sheet, const SPAposition& axis_a, const SPAposition& axis_b)
{
    return first_face_normal_points_outward(sheet, axis_a, axis_b) ? thicken_sides::against_normal
                                                                   : thicken_sides::along_normal;
}

// The branch of link form 2, a face made anew by the move, is split along
// its ruling across from the seam (at 180 degrees for a seam at 0 or 90,
// at 0 for one at 180 or 270), as the main with its seam at 0 is: two
// pieces that each unfold on their own.
void split_moved_branch_opposite_its_seam(const TeePlacement& at, BODY* branch, double seam)
{
    const double psi = seam < std::numbers::pi - 1e-9 ? std::numbers::pi : 0.0;
    const double length = (at.branch_top - at.junction).len();
    // The rim points at psi on the sheet moved out by t: radially out along
    // the wall's normal, which leans with the cone.
    const SPAunit_vector out = branch_outward_normal_at_x(at, length);
    const SPAvector along_axis = (SPAvector(out) % at.branch_axis) * at.branch_axis;
    const SPAvector across = SPAvector(out) - along_axis;
    const SPAvector moved = std::cos(psi) * across + along_axis;
    const SPAposition bottom = SPAposition(std::cos(psi) * at.dj / 2.0, 0, 0) * at.junction_frame + at.t * moved;
    const SPAposition top = SPAposition(std::cos(psi) * at.ds / 2.0, 0, 0) * at.branch_top_frame + at.t * moved;
    (void)split_face_through_points(branch, bottom, top);
}

void build_tee(const TeePlacement& at, const RoundSplitFlags& splits_main, const RoundSplitFlags& splits_branch,
               std::vector<pipe*>& pipes)
{
    const double seam_main = seam_angle_of_splits(splits_main);
    const double seam_branch = seam_angle_of_splits(splits_branch);
    const SPAposition main_reference(-at.dt / 2.0, 0.0, at.hm);
    const SPAposition branch_reference = SPAposition(at.ds / 2.0, 0.0, 0.0) * at.branch_top_frame;

    BODY* main = skin_main(at, seam_main);
    BODY* branch = skin_branch(at, seam_branch);
    if (!api_imprint(branch, main).ok())
        fail_pipe_build("the branch could not be cut against the main pipe");
    main = join_kept_pieces(keep_pieces_holding(main, main_reference), "main pipe");
    branch = join_kept_pieces(keep_pieces_holding(branch, branch_reference), "branch");

    const double length = (at.branch_top - at.junction).len();
    if (at.link_form == 1) {
        const SPAposition keep = at.kind == 4
                                     ? SPAposition(-(at.db / 2.0 + at.t), 0.0, 0.0)
                                     : SPAposition(-at.db / 2.0, 0.0, 0.0) + at.t * main_outward_normal_at_minus_x(at);
        main = move_outward_and_recut(main, branch, at.origin, at.main_top, at.t, keep, "main pipe");
    } else if (at.link_form == 2) {
        const SPAposition rim = SPAposition(at.ds / 2.0, 0.0, 0.0) * at.branch_top_frame;
        const SPAposition keep = rim + at.t * branch_outward_normal_at_x(at, length);
        branch = move_outward_and_recut(branch, main, at.junction, at.branch_top, at.t, keep, "branch");
    }
    if (face_count(main) != 1)
        fail_pipe_build("the main pipe is not one face after its cut");

    add_round_split_lines(main, at.main_bottom_frame, at.main_top_frame, at.db, at.dt, splits_main);
    add_round_split_lines(branch, at.junction_frame, at.branch_top_frame, at.dj, at.ds, splits_branch);

    const int main_side = side_towards_axis(main, at.origin, at.main_top);
    const int branch_side = side_towards_axis(branch, at.junction, at.branch_top);
    // A seam at 0 runs through the branch's hole when the branch leaves
    // towards +x; a cut at the opposite side gives the unfolder an open
    // edge whatever the hole does to the seam.
    const bool only_seam_at_0 = splits_main[0] && !splits_main[1] && !splits_main[2] && !splits_main[3];
    const bool no_flag = !splits_main[0] && !splits_main[1] && !splits_main[2] && !splits_main[3];
    if ((only_seam_at_0 || no_flag) && face_count(main) == 1) {
        const double lift = at.link_form == 1 ? at.t : 0.0;
        const SPAposition bottom = SPAposition(-at.db / 2.0, 0.0, 0.0) + lift * main_outward_normal_at_minus_x(at);
        const SPAposition top = SPAposition(-at.dt / 2.0, 0.0, at.hm) + lift * main_outward_normal_at_minus_x(at);
        (void)split_face_through_points(main, bottom, top);
    }
    if (at.link_form == 2 && face_count(branch) == 1)
        split_moved_branch_opposite_its_seam(at, branch, seam_branch);
    pipes.push_back(wrap_sheet_into_pipe(main, at.t, main_side, true));
    // The branch's pieces end where the main cut them; one the kernel will
    // not thicken from its sheet gets a second try from the wall's other
    // surface.
    pipes.push_back(wrap_sheet_pieces_into_pipe(branch, at.t, branch_side, true, [&](BODY*& piece) {
        thicken_piece_or_retry_from_other_surface(piece, at.t, branch_side, thicken_sheet_outcome);
    }));
}

void add_tee_dimensions(const TeePlacement& at)
{
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector z(0, 0, 1);
    PipeDimensions dims(std::max(at.db, at.dt), 1.0);
    const double off = dims.offset();
    const SPAposition& o = at.origin;
    const SPAposition& tm = at.main_top;
    const SPAposition& ts = at.branch_top;
    const SPAunit_vector& xs = at.branch_x;
    const SPAunit_vector& zs = at.branch_axis;
    const bool tee_of_cones = at.kind == 3;
    const DimensionPlanePoints branch_plane{SPAposition(0, at.dc, 0), SPAposition(1, at.dc, 0),
                                            SPAposition(0, at.dc, 1)};

    dims.distance(tm, o, at.dt >= at.db ? tm - (at.dt / 2.0 + off) * x : o - (at.db / 2.0 + off) * x, 1, 2);
    dims.distance(tm + (at.dt_entered / 2.0) * x, tm - (at.dt_entered / 2.0) * x, tm + off * z, 0, 2);
    if (tee_of_cones)
        dims.distance(o + (at.db_entered / 2.0) * x, o - (at.db_entered / 2.0) * x, o - off * z, 0, 2);
    dims.distance_in_plane(ts + (at.ds_entered / 2.0) * xs, ts - (at.ds_entered / 2.0) * xs,
                           at.ac >= 0.0 ? ts + off * zs : ts - off * zs, 0, {ts, ts + xs, ts + zs});
    dims.distance_in_plane(
        ts, o, at.ds / 2.0 + at.ds_distance >= at.db / 2.0 ? ts + (at.ds / 2.0 + off) * x : o + (at.db / 2.0 + off) * x,
        1, branch_plane);
    dims.distance_in_plane(ts, o, ts - (at.hs + (tee_of_cones ? 2.0 : 1.0) * off) * z, 0, branch_plane);
    if (at.dc != 0.0)
        dims.distance_in_plane(ts, o, ts + (at.ds + off) * x, 1,
                               {SPAposition(0, 0, at.hs), SPAposition(1, 0, at.hs), SPAposition(0, 1, at.hs)});
    dims.angle_in_plane({at.junction, ts}, {o, tm}, ts + (tee_of_cones ? 3.0 : 2.0) * off * zs, branch_plane);
    if (at.as != 0.0) {
        const SPAposition gs = ts + (at.ds / 2.0) * xs;
        const SPAposition gj = at.junction + (at.dj / 2.0) * xs;
        const DimensionLeg axis_up{ts, at.junction};
        const DimensionLeg axis_down{at.junction, ts};
        const DimensionLeg generator_down{gs, gj};
        const DimensionLeg generator_up{gj, gs};
        DimensionLeg first = generator_down;
        DimensionLeg second = axis_up;
        if (at.ac >= 0.0 && at.as < 0.0) {
            first = axis_down;
            second = generator_up;
        } else if (at.ac < 0.0 && at.as > 0.0) {
            first = axis_up;
            second = generator_down;
        } else if (at.ac < 0.0 && at.as < 0.0) {
            first = generator_up;
            second = axis_down;
        }
        dims.angle_in_plane(first, second, at.ac >= 0.0 ? ts + 2.0 * off * zs : ts - 2.0 * off * zs, branch_plane);
    }
    const double wall_end = at.link_form == 1 ? at.db / 2.0 + at.t : at.db / 2.0 - at.t;
    dims.distance(o + (at.db / 2.0) * x, o + wall_end * x, o - (off / 2.0) * z, 0, 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObject03(double as, double ac, double dt, double db, double ds, double dc, double ds_distance, double hm,
                        double hs, double unused, double t, const RoundSplitFlags& splits_main,
                        const RoundSplitFlags& splits_branch, int measure, int kind, int link_form)
{
    if (!finite_values({as, ac, dc, ds_distance, hs, unused, t}) || !sizes_at_least_smallest({dt, db, ds, hm}) ||
        t < 0.0 || measure < 0 || measure > 2 || (kind != 3 && kind != 4) || link_form < 0 || link_form > 2 ||
        !usable_slope_degrees(as))
        return false;
    TeePlacement at;
    at.kind = kind;
    at.link_form = link_form;
    at.t = t;
    at.dt_entered = dt;
    at.db_entered = db;
    at.ds_entered = ds;
    at.dt = dt;
    at.db = db;
    at.ds = ds;
    at.as = as * degrees_to_radians;
    at.ac = ac * degrees_to_radians;
    at.hm = hm;
    at.hs = hs;
    at.dc = dc;
    at.ds_distance = ds_distance;
    // A branch axis parallel to the main axis never meets it: there is no
    // junction to start the branch from.
    if (std::abs(std::sin(at.ac)) < 1e-8)
        return false;
    move_diameters_to_joined_surfaces(at, measure);
    if (!place_tee(at))
        return false;
    // The metal grows from each sheet towards its axis; link forms 1 and 2
    // first move one sheet out by t.
    const double main_reach = std::min(at.db, at.dt) / 2.0 + (link_form == 1 ? t : 0.0);
    const double branch_reach = std::min(at.dj, at.ds) / 2.0 + (link_form == 2 ? t : 0.0);
    if (std::min(at.db, at.dt) <= 0.0 || std::min(at.ds, at.dj) <= 0.0 || main_reach <= t || branch_reach <= t)
        return false;
    return run_pipe_build([&](std::vector<pipe*>& pipes) { build_tee(at, splits_main, splits_branch, pipes); },
                          [&](const std::vector<pipe*>&) { add_tee_dimensions(at); });
}

}  // namespace pipes
