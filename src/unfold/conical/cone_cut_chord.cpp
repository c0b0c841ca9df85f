/*
 * Turns chords that already have flat images into lines of the developed loop and, in pass 2,
 * records which face point went to which image. A chord either stays in the sector, goes onto a
 * cut edge, or is split at the cut. Both chord functions pass the ends on to map_sector_points,
 * which relies on the sector angle already being stored in the state.
 */
#include "unfold/conical/cone_cut_chord.h"

#include "unfold/conical/developed_loop_lines.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/mapped_points.h"

void map_sector_points(const GePoint4& pa, const GePoint4& pb, const GePoint4& qa, const GePoint4& qb,
                       ConicalDevelopState& s, bool arc)
{
    // The pass is tested here, so the chord functions can call this in either pass.
    if (s.pass != 2)
        return;
    replace_mapped_points(s.points_to_map.GetSize(), no_point_marker, s.points_to_map, s.mapped_points, pa, pb, qa, qb,
                          s.wrap_shifted ? 1 : 0, s.shifted_end_points, s.shifted_arc_points, s.sector_angle,
                          s.developed_length, 1, arc ? 0 : 1);
}

void append_direct_chord(const GePoint4& pa, const GePoint4& pb, const GePoint4& qa, const GePoint4& qb,
                         bool generator_on_cut, double sector, int tag, ConicalDevelopState& state)
{
    // In pass 1 a generator on the cut adds nothing. In pass 2 it becomes a line on an open face,
    // but only mapped points and seam points on a closing one.
    if (!generator_on_cut || (state.pass == 2 && !state.full_turn)) {
        append_developed_line(state, qa, qb, tag);
        map_sector_points(pa, pb, qa, qb, state, false);
    } else if (state.pass == 2) {
        map_sector_points(pa, pb, qa, qb, state, false);
        place_seam_points(state.points_to_map.GetSize(), state.points_to_map, state.mapped_points, pa, pb, qa, qb,
                          sector, state.developed_length, 1, state.start_seam_points, state.end_seam_points);
    }
}

void append_cut_chord(const CutChordEnd& high, const CutChordEnd& low, bool high_on_far_edge, bool low_on_edge,
                      double sector, int tag, ConicalDevelopState& s)
{
    const GePoint4 flat_high = make_circle_point(high.radius, high.angle);
    const GePoint4 flat_low = make_circle_point(low.radius, low.angle);
    if (!high_on_far_edge && !low_on_edge) {
        // The same radius is used on both edges, so the two pieces join up again when the sector
        // is rolled closed.
        const double r = cone_seam_crossing_radius(low.radius, low.angle, high.radius, high.angle, sector);
        append_developed_line(s, flat_high, make_circle_point(r, sector), tag);
        append_developed_line(s, GePoint4(r, 0.0, 0.0), flat_low, tag);
        map_sector_points(high.source, low.source, flat_high, flat_low, s, false);
        return;
    }
    // These two tests are not exclusive: with both ends on an edge, a piece is added for each.
    if (high_on_far_edge) {
        const GePoint4 start_edge(high.radius, 0.0, 0.0);
        append_developed_line(s, start_edge, flat_low, tag);
        map_sector_points(high.source, low.source, start_edge, flat_low, s, false);
    }
    if (low_on_edge) {
        const GePoint4 far_edge = make_circle_point(low.radius, sector);
        append_developed_line(s, flat_high, far_edge, tag);
        map_sector_points(high.source, low.source, flat_high, far_edge, s, false);
    }
}
