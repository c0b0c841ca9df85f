/*
 * Turns the bend lines stored on a spline face into trimmed lines in its flat outline. The lines
 * are read into parallel arrays and handled in index order. For each one, the strip cell of both
 * ends is found, corrected at the seam of a closed strip, and used to carry the ends into the
 * plane. Two caches pass cells on to later lines with the same start or end, and the start of the
 * last line located seeds the next search, so the order of the lines matters.
 */
#include "unfold/spline/spline_bend_lines.h"

#include <algorithm>
#include <cmath>

#include "unfold/spline/spline_tolerances.h"
#include "unfold/spline/strip_search.h"
#include "unfold/construction/bend_line_trim.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

// Parallel arrays with one entry per bend line. The ends, values and first_flags are indexed with
// no size check, so they must be as long as starts.
struct BendLines {
    GePointArray starts, ends;
    std::vector<double> values;
    std::vector<unsigned char> first_flags, second_flags, marks;
    int count() const { return starts.GetSize(); }
    // A mark list that does not match the bend lines leaves them all taken.
    bool marked(int i) const
    {
        return marks.size() != static_cast<std::size_t>(count()) || marks[static_cast<std::size_t>(i)] != 0;
    }
    bool along_one_cell(int i) const
    {
        // A missing entry counts as not set, the opposite of marks, where a list of the wrong size
        // counts as set.
        return static_cast<std::size_t>(i) < second_flags.size() && second_flags[static_cast<std::size_t>(i)] != 0;
    }
};

bool read_bend_lines(const GeSplineSurface& face, BendLines& lines)
{
    if (!face.GetBendLines(lines.starts, lines.ends, lines.values, lines.first_flags) ||
        !face.GetBendLineFlags(lines.second_flags) || lines.count() == 0)
        return false;
    // The result is not tested because marks are optional: marked() copes with an empty list.
    face.GetBendLineMarks(lines.marks);
    return true;
}

// The cells found so far, indexed like the bend lines.
struct CellCache {
    std::vector<StripCellPoint> cells;
    std::vector<bool> located;

    explicit CellCache(int n) : cells(static_cast<std::size_t>(n)), located(static_cast<std::size_t>(n), false) {}

    bool lookup(const GePointArray& points, const GePoint4& p, StripCellPoint& found) const
    {
        // The index found refers to the list passed in, so that list must be the one the cache is
        // stored by. A match on a line that was skipped or has not come up yet is a miss, because
        // no cell was stored for it.
        const int k = points.Find(p, spline_point_tolerance);
        if (k < 0 || !located[static_cast<std::size_t>(k)])
            return false;
        found = cells[static_cast<std::size_t>(k)];
        return true;
    }

    void store(int i, const StripCellPoint& c)
    {
        cells[static_cast<std::size_t>(i)] = c;
        located[static_cast<std::size_t>(i)] = true;
    }
};

// On a closed strip a bend line ending on the seam may have been located on
// the side the outline does not use; the cells the boundary pieces used
// tell which side that is.
void choose_seam_side(const std::vector<int>& cell_pairs, int last_cell, int& cell)
{
    // With last_cell 7 and pieces in cells 6 and 7, cell 0 becomes 7; with pieces in 0 and 1, cell
    // 7 becomes 0. If both seam cells were used the cell stays, and if neither was, 7 becomes 0.
    const bool has_first = std::find(cell_pairs.begin(), cell_pairs.end(), 0) != cell_pairs.end();
    const bool has_last = std::find(cell_pairs.begin(), cell_pairs.end(), last_cell) != cell_pairs.end();
    if (cell == 0 && has_last && !has_first)
        cell = last_cell;
    else if (cell == last_cell && !has_last)
        cell = 0;
}

}  // namespace

// The strips must hold at least two rulings, since the first is read unconditionally. cell_pairs
// matters just for a closed strip whose outline was not closed along both end rulings.
std::unique_ptr<GeBendingInformation> develop_spline_bend_lines(GeSplineSurface& face, const DevelopmentStrips& strips,
                                                                const std::vector<int>& cell_pairs,
                                                                const GeBoundedCurve& flat_loop,
                                                                const SplineBendLineSettings& settings)
{
    BendLines lines;
    if (!read_bend_lines(face, lines))
        return nullptr;
    auto bending = std::make_unique<GeBendingInformation>();
    const StripSearch search(strips, settings.location_tolerance, settings.largest_location_tolerance);
    // n rulings bound n - 1 cells, numbered from 0: five rulings give cells 0 to 3.
    const int last_cell = strips.surface_first.GetSize() - 2;
    const GePoint4& p0 = strips.surface_first[0];
    const GePoint4& q0 = strips.surface_second[0];
    const double thickness = std::fabs(settings.thickness);
    CellCache start_cells(lines.count()), end_cells(lines.count());
    StripCellPoint previous_start;
    int reached = 0;

    for (int i = 0; i < lines.count(); ++i) {
        const GePoint4& S = lines.starts[i];
        const GePoint4& E = lines.ends[i];
        const double value = lines.values[static_cast<std::size_t>(i)];
        if (std::fabs(value) < ge::zero_length || !lines.marked(i))
            continue;
        StripCellPoint start, end;
        const bool start_cached = start_cells.lookup(lines.starts, S, start);
        const bool end_cached = end_cells.lookup(lines.ends, E, end);
        const double length = E.DistanceTo(S);
        if (length < ge::zero_length)
            continue;
        bool on_s = false, on_e = false;
        // Both flags stay false unless the outline was closed along both end rulings. In that case
        // a bend line with both ends on the first ruling lies along the seam and is left out.
        if (strips.closed && settings.both_touched) {
            on_s = is_point_on_line(true, p0, q0, S, ruling_nearness);
            on_e = is_point_on_line(true, p0, q0, E, ruling_nearness);
            if (on_s && on_e)
                continue;
        }
        GeVector3 nS, nE;
        if (!face.GetNormalAtPoint(S, nS, face_search_limit) || !face.GetNormalAtPoint(E, nE, face_search_limit))
            continue;

        if (!start_cached) {
            // previous_start holds a cell only once a line has been located. A negative cell means
            // not found, so both searches from the previous cell come first and the locate without
            // a starting cell is the fallback.
            if (reached > 0) {
                start = search.search(true, previous_start, S, nS, length);
                if (start.cell < 0)
                    start = search.search(false, previous_start, S, nS, length);
            }
            if (start.cell < 0)
                start = search.locate(S, nS, ruling_nearness);
            if (start.cell < 0)
                continue;
        }
        const bool one_cell = lines.along_one_cell(i);
        // A start on the seam fits the first and the last cell alike; for the first two entries
        // the strip's beginning is taken. The index counts skipped lines too.
        if (strips.closed && on_s && !one_cell && i <= 1)
            start.cell = 0;
        if (!end_cached) {
            if (one_cell) {
                end = start;
            } else {
                end = search.search(true, start, E, nE, length);
                if (end.cell < 0)
                    end = search.locate(E, nE, ruling_nearness);
            }
            if (end.cell < 0)
                continue;
        }
        if (strips.closed) {
            // The last line may end on the seam and be found at the strip's beginning: with
            // last_cell 7, a start in 6 and an end in 0, the end moves to 7 so that the line does
            // not run back across the whole strip.
            if (on_e && !one_cell && i == lines.count() - 1 && end.cell < start.cell)
                end.cell = last_cell;
            if (!settings.both_touched &&
                (start.cell == 0 || start.cell == last_cell || end.cell == 0 || end.cell == last_cell)) {
                choose_seam_side(cell_pairs, last_cell, start.cell);
                choose_seam_side(cell_pairs, last_cell, end.cell);
            }
        }

        // Stored after the seam corrections, so that a later line sharing an end gets the
        // corrected cell.
        start_cells.store(i, start);
        end_cells.store(i, end);
        GePoint4 f1, f2;
        const DevelopmentTolerances tol;
        // The length is tested after trimming, which can leave next to nothing of a line.
        if (develop_bend_line({S, nS, start.cell}, {E, nE, end.cell}, strips, tol, f1, f2) &&
            TrimBendLine(f1, f2, &flat_loop) && f2.DistanceTo(f1) >= ge::zero_length) {
            const unsigned char flag = lines.first_flags[static_cast<std::size_t>(i)];
            bending->AddExtraLine(std::make_unique<GeLine>(f1, f2), value, thickness, 1.0, flag);
        }
        // Updated even if the line was dropped while developing or trimming: its start was still
        // located and is a valid place to search from.
        previous_start = start;
        ++reached;
    }
    return bending;
}
