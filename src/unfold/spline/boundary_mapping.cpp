/*
 * Walks the boundary curves of the face, cuts them into chords and turns each developed chord into
 * lines of one flat loop. PieceLocator finds the strip cell of a chord's two ends, develop_piece
 * hands them to develop_boundary_segment, and the returned point pairs become lines in add_lines.
 * On a closed strip prepare_seam must run before the walk, because seam_rules counts the chord
 * ends it gathers. Chords lying on the seam are skipped while seam points are collected, and
 * rebuild_seam works from those once the walk is over. Errors pass through fail, which drops the
 * flat loop.
 */
#include "unfold/spline/boundary_mapping.h"

#include <cmath>

#include "unfold/spline/spline_development_setup.h"
#include "unfold/spline/spline_point_lists.h"
#include "unfold/spline/spline_tolerances.h"
#include "unfold/spline/strip_location.h"
#include "unfold/spline/strip_search.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

constexpr double straight_spline = 1e-5;
constexpr double first_location_tolerance = 1e-5;
constexpr double last_location_tolerance = 0.001;
// How far before the seam's start the base for ordering seam points lies, so that a point slightly
// ahead of the start still sorts first.
constexpr double seam_base_distance = 10.0;

// One boundary curve cut into chords: consecutive points are piece ends.
struct CurveChords {
    // n points make n - 1 pieces; a closed curve therefore repeats its first point at the end.
    GePointArray points;
    // Decides the tag of the flat lines: the curve's number when set, 0 otherwise.
    bool curved = false;  // the development is told the piece is part of a curve
    bool is_line = false;
    bool is_spline = false;
    bool conic = false;  // arc, circle or ellipse: its lines keep the curve's number
};

// Adds the closing chord from the last point back to the first unless the list already ends there.
// Lists of fewer than two points stay as they are.
void close_polygon(GePointArray& points)
{
    const int n = points.GetSize();
    if (n > 1 && !same_spline_point(points[n - 1], points[0]))
        points.Add(points[0]);
}

// False for a curve kind the boundary does not know (it contributes nothing).
bool cut_into_chords(const GeCurve* curve, const CurvePointCounts& counts, bool closed_face, CurveChords& out)
{
    // Clears what an earlier curve left, since flags are only ever set below.
    out = CurveChords{};
    if (const auto* line = dynamic_cast<const GeLine*>(curve)) {
        out.points.Add(line->GetStart());
        out.points.Add(line->GetEnd());
        out.is_line = true;
        return true;
    }
    if (const auto* arc = dynamic_cast<const GeArc*>(curve)) {
        // Its own sweep divided evenly: an arc whose ends coincide gives no
        // step and no chords.
        const double sweep = arc->GetSweepEnd() - arc->GetStartAngle();
        out.points = arc->Tessellate(sweep / counts.arc);
        out.curved = out.conic = true;
        return true;
    }
    if (const auto* circle = dynamic_cast<const GeCircle*>(curve)) {
        out.points = circle->Tessellate(ge::two_pi / counts.circle);
        close_polygon(out.points);
        out.curved = out.conic = true;
        return true;
    }
    if (const auto* ellipse = dynamic_cast<const GeEllipse*>(curve)) {
        // Coinciding ends are read as a full turn, not as an empty sweep.
        const bool whole = same_spline_point(ellipse->ComputeStartPoint(), ellipse->ComputeEndPoint());
        const double start = ellipse->GetStartParameter();
        double end = ellipse->GetEndParameter();
        // A sweep passing the zero parameter has its end below its start: start 5.5 and end 1.0
        // become 5.5 to about 7.28, a span of about 1.78.
        if (end < start)
            end += ge::two_pi;
        out.points = ellipse->Tessellate((whole ? ge::two_pi : end - start) / counts.ellipse);
        if (whole)
            close_polygon(out.points);
        out.curved = out.conic = true;
        return true;
    }
    if (const auto* spline = dynamic_cast<const GeSplineCurve*>(curve)) {
        out.points = spline->GetPointsByCount(counts.spline);
        out.is_spline = true;
        out.curved = true;
        // On a closed face a straight spline is one piece, so it is treated
        // like a line where it meets the seam.
        if (closed_face && out.points.GetSize() > 2 && are_segments_aligned(out.points, straight_spline)) {
            GePointArray ends;
            ends.Add(out.points[0]);
            ends.Add(out.points[out.points.GetSize() - 1]);
            out.points = ends;
            out.curved = false;
        }
        return true;
    }
    return false;
}

using Located = StripCellPoint;

// The strip searches of the boundary, with the cache of located points.
class PieceLocator {
public:
    PieceLocator(const DevelopmentStrips& strips, const BoundaryMappingSettings& settings)
        : search_(strips, settings.location_tolerance, settings.largest_location_tolerance)
    {}

    // Leaves found untouched on a miss, so the caller's cell of -1 survives.
    bool cached(const GePoint4& p, Located& found) const
    {
        const int k = cache_points_.Find(p, spline_point_tolerance);
        if (k < 0)
            return false;
        found = cache_[static_cast<std::size_t>(k)];
        return true;
    }

    void remember(const GePoint4& p, const Located& found)
    {
        // An end that was not located is not stored, so a later lookup searches for it again
        // instead of repeating the failure.
        if (found.cell < 0)
            return;
        // Both lists grow together; an index found in cache_points_ is used directly in cache_.
        cache_points_.Add(p);
        cache_.push_back(found);
    }

    Located locate(const GePoint4& p, const GeVector3& n, double ruling_tolerance) const
    {
        return search_.locate(p, n, ruling_tolerance);
    }

    // The end searched one way, then the other, then over the whole strip
    // (with a wider ruling tolerance when widened is set); with
    // check_distance a first answer too far from the point is replaced by a
    // search over the whole strip.
    Located locate_end(bool forward_first, bool check_distance, bool widened, const Located& start, const GePoint4& e,
                       const GeVector3& n, double length) const
    {
        // The search starts at the cell of the piece's other end, which is why start must already
        // be located.
        Located found = search_.search(forward_first, start, e, n, length);
        if (found.cell >= 0) {
            // Only the answer of the first direction is tested for distance; one found by
            // searching the other way is accepted as it is.
            if (check_distance && e.DistanceTo(found.on_cell) > strip_reach_growth * search_.location_tolerance())
                found = locate(e, n, first_location_tolerance);
        } else {
            found = search_.search(!forward_first, start, e, n, length);
        }
        // Also reached when the whole-strip search above found nothing. With widened set, this try
        // accepts 0.001 instead of 1e-5 as nearness to a ruling.
        if (found.cell < 0)
            found = locate(e, n, widened ? last_location_tolerance : first_location_tolerance);
        return found;
    }

private:
    StripSearch search_;
    GePointArray cache_points_;
    std::vector<Located> cache_;
};

struct SeamLine {
    GePoint4 a, b;
    GeVector3 direction;
};

// State of one mapping run. It keeps references to the caller's objects and gathers seam points as
// it goes, so an instance serves a single call of run.
class BoundaryWalk {
public:
    BoundaryWalk(GeSplineSurface& face, const SplineRulingStrip& strip, const BoundaryMappingSettings& settings,
                 ConnectionImages& connections, MappedBoundary& out, std::string& error)
        : face_(face), strip_(strip), strips_(strip.strips), settings_(settings), connections_(connections), out_(out),
          error_(error), locator_(strip.strips, settings)
    {}

    bool run()
    {
        out_.flat_loop = std::make_unique<GeBoundedCurve>();
        if (strips_.closed && !prepare_seam())
            return false;
        int counter = 0;
        for (int l = 0; l < face_.GetLoopCount(); ++l) {
            const GeBoundedCurve* loop = face_.GetLoop(l);
            for (int c = 0; c < loop->GetCurveCount(); ++c) {
                // Counted before the curve is cut, so a curve of an unknown kind still uses up its
                // number: with a line, an unknown curve and an arc, the arc is number 3.
                ++counter;
                CurveChords chords;
                if (!cut_into_chords(loop->GetCurve(c), settings_.counts, strips_.closed, chords))
                    continue;
                if (!develop_curve(chords, counter))
                    return false;
            }
        }
        // The seam can only be rebuilt now, when the seam points of all loops have been collected.
        return !strips_.closed || rebuild_seam();
    }

private:
    bool prepare_seam()
    {
        GeSplineSurface::ParameterBox box;
        if (!face_.GetParameterRange(box))
            return fail(unsupported_surface_message);
        // Rulings along v mean the face closes in u: the seam is the line
        // u = u start.
        seam_.a = face_.EvaluatePosition(box.u_start, box.v_start);
        // In the other case the rulings run along u and the seam is the line v = v start.
        seam_.b = strip_.along_v ? face_.EvaluatePosition(box.u_start, box.v_end)
                                 : face_.EvaluatePosition(box.u_end, box.v_start);
        seam_.direction = make_unit_vector(seam_.b.Subtract(seam_.a));
        GePointArray segments;
        for (int l = 0; l < face_.GetLoopCount(); ++l) {
            const GeBoundedCurve* loop = face_.GetLoop(l);
            for (int c = 0; c < loop->GetCurveCount(); ++c) {
                CurveChords chords;
                // Cut with the same counts and closed flag as in run, so these points agree with
                // the ones develop_curve later looks up.
                if (!cut_into_chords(loop->GetCurve(c), settings_.counts, true, chords))
                    continue;
                // Both ends of each chord are stored. A point where two chords meet is therefore
                // listed twice and an open end once, and seam_rules reads this parity.
                for (int i = 0; i + 1 < chords.points.GetSize(); ++i) {
                    segments.Add(chords.points[i]);
                    segments.Add(chords.points[i + 1]);
                }
            }
        }
        segments_ = segments;
        return true;
    }

    // Returns false so that callers can return its result directly. The loop is dropped here, so a
    // failed run leaves no half-built outline.
    bool fail(const std::string& why)
    {
        error_ = why;
        out_.flat_loop.reset();
        return false;
    }

    // Reports the face's own error text on failure; the caller only has to return false.
    bool normal_at(const GePoint4& p, GeVector3& n)
    {
        if (face_.GetNormalAtPoint(p, n, face_search_limit))
            return true;
        fail(face_.GetErrorText());
        return false;
    }

    bool on_seam_segment(const GePoint4& p) const
    {
        return is_point_on_line_fixed_tolerance(false, seam_.a, seam_.b, p);
    }

    // Whether the curve's developed pieces become lines and whether its
    // seam points are recorded: a straight curve with an end on an odd
    // number of pieces (an open end of the boundary) on the first ruling.
    void seam_rules(const CurveChords& chords, bool& make_lines, bool& cut) const
    {
        // These defaults hold for open strips and conics, whose pieces become lines and whose
        // points on the seam are not recorded as connections.
        make_lines = true;
        cut = false;
        if (!strips_.closed || chords.conic || chords.points.GetSize() < 2)
            return;
        const GePoint4& s = chords.points[0];
        const GePoint4& e = chords.points[chords.points.GetSize() - 1];
        // An end shared with one neighbouring curve is counted twice and is even; an end that
        // nothing else meets is counted once and is odd.
        const bool s_odd = count_equal_points(segments_, s) % 2 == 1;
        const bool e_odd = count_equal_points(segments_, e) % 2 == 1;
        const GePoint4& p0 = strips_.surface_first[0];
        const GePoint4& q0 = strips_.surface_second[0];
        // One odd end on the first ruling is enough, and the curve itself need not be straight.
        cut = (s_odd && is_point_on_line(true, p0, q0, s, first_location_tolerance)) ||
              (e_odd && is_point_on_line(true, p0, q0, e, first_location_tolerance));
        // The pieces of such a curve are still developed, so seam pieces, connection images and
        // cell pairs are recorded; only the lines are left out.
        if (s_odd && e_odd && (!chords.is_spline || are_points_on_line(chords.points, straight_spline)))
            make_lines = false;
    }

    // Develops the chords in order, handing the located end of one piece on as the start of the
    // next. The curve's outer ends go through the cache, so that neighbouring curves get the same
    // cell for a common end.
    bool develop_curve(const CurveChords& chords, int counter)
    {
        bool make_lines = true, cut = false;
        seam_rules(chords, make_lines, cut);
        const GePointArray& pts = chords.points;
        // An empty point list gives -1, and the loop below does not run.
        const int pieces = pts.GetSize() - 1;
        const bool single = pieces == 1;
        GePointArray developed;
        // Counts developed pieces, not chords: when leading chords are skipped, the first one kept
        // still counts as first.
        int done = 0;
        Located previous_start, previous_end;
        GePoint4 previous_e;
        for (int k = 0; k < pieces; ++k) {
            const GePoint4& S = pts[k];
            const GePoint4& E = pts[k + 1];
            GeVector3 nS, nE;
            if (!normal_at(S, nS) || !normal_at(E, nE))
                return false;
            // Chords on the seam give no lines here; rebuild_seam restores the seam from the
            // points where other chords touch it.
            if (strips_.closed && on_seam_segment(S) && on_seam_segment(E))
                continue;
            const double length = E.DistanceTo(S);
            if (length < ge::zero_length)
                continue;
            if (strips_.closed) {
                // A seam point touched by two pieces is added twice, which lets rebuild_seam tell
                // it from an unpaired one.
                for (const GePoint4* p : {&S, &E})
                    if (on_seam_segment(*p))
                        seam_points_.Add(*p);
            }
            const bool first = done == 0;
            const bool last = k == pieces - 1;
            Located start;
            if (single || first) {
                if (!locator_.cached(S, start)) {
                    start = locator_.locate(S, nS, first_location_tolerance);
                    locator_.remember(S, start);
                }
            } else if (S.DistanceTo(previous_e) < ge::zero_length) {
                // Takes over the cell as develop_piece may have corrected it, so adjoining pieces
                // agree on their common point.
                start = previous_end;
            } else {
                // Reached after a skipped chord, when this start is no longer the end of the piece
                // before.
                start = locator_.locate(S, nS, first_location_tolerance);
            }
            Located end;
            // An unlocated start leaves end at cell -1, and develop_piece then reports the
            // failure. The cache is asked only for the curve's final end, and a hit fills end and
            // skips the search.
            if (start.cell >= 0 && !((single || last) && locator_.cached(E, end))) {
                // Keeps going the way the curve has been moving along the strip: if the previous
                // piece started in cell 7 and this one starts in cell 5, lower cells are tried
                // first.
                const bool backward_first = !(single || first) && start.cell < previous_start.cell;
                end = locator_.locate_end(!backward_first, true, true, start, E, nE, length);
                // The end of the first of several pieces is not cached; it is passed on through
                // previous_end instead.
                if (single || !first)
                    locator_.remember(E, end);
            }
            LocatedPoint s{S, nS, start.cell};
            LocatedPoint e{E, nE, end.cell};
            GePointArray flat;
            if (!develop_piece(s, e, cut, flat))
                return false;
            developed.Append(flat);
            // The cells are read back from s and e because the development may have changed them.
            previous_start = {s.cell, start.on_cell};
            previous_end = {e.cell, end.on_cell};
            previous_e = E;
            ++done;
        }
        if (make_lines)
            add_lines(chords, developed, counter);
        return true;
    }

    // Develops the piece between two located ends (a cell of -1: not
    // located) and records the cells of a piece that gave flat points.
    bool develop_piece(LocatedPoint& s, LocatedPoint& e, bool cut, GePointArray& flat)
    {
        bool crossed = false;
        const DevelopmentTolerances tol;
        // The cells are checked first, since the development needs both ends located.
        if (s.cell < 0 || e.cell < 0 ||
            !develop_boundary_segment(s, e, strips_, tol, cut, connections_, out_.seam, flat, crossed))
            return fail(unsupported_surface_message);
        // A piece along the seam succeeds without flat points and adds no cells. A piece split at
        // the seam gives four points but still a single pair of cells.
        if (!flat.IsEmpty()) {
            out_.cell_pairs.push_back(s.cell);
            out_.cell_pairs.push_back(e.cell);
        }
        return true;
    }

    void add_line(const GePoint4& a, const GePoint4& b, int tag)
    {
        auto line = std::make_unique<GeLine>(a, b);
        line->SetTag(tag);
        out_.flat_loop->AddCurve(std::move(line));
    }

    // Reads developed as pairs: points 0 and 1 make one line, 2 and 3 the next. Neighbouring pairs
    // are not joined, because images on a closed strip may jump from one end ruling to the other.
    void add_lines(const CurveChords& chords, const GePointArray& developed, int counter)
    {
        const int n = developed.GetSize();
        if (chords.is_spline && !strips_.closed && n >= 2 && are_paired_segments_aligned(developed)) {
            // A straight spline develops into one straight line.
            if (developed[0].DistanceTo(developed[n - 1]) >= ge::zero_length)
                add_line(developed[0], developed[n - 1], 0);
            return;
        }
        // All lines of a curve share its number: an arc that is curve 3 and has 8 chords gives up
        // to 8 lines tagged 3.
        const int tag = chords.curved ? counter : 0;
        for (int i = 0; i + 1 < n; i += 2)
            if (developed[i].DistanceTo(developed[i + 1]) >= ge::zero_length)
                add_line(developed[i], developed[i + 1], tag);
    }

    // The seam of a closed face between the boundary's unpaired seam points,
    // ordered along it, as pieces (0, 1), (2, 3), ...
    bool rebuild_seam()
    {
        const GePointArray unpaired = keep_unpaired_points(seam_points_);
        const int n = unpaired.GetSize();
        // Without complete pairs there is no stretch to rebuild. This is not an error, and the
        // outline stays as it is.
        if (n < 2 || n % 2 != 0)
            return true;
        // Sorting by distance from a base 10 before the seam's start gives the order along the
        // seam: points 2 and 5 along it lie at 12 and 15.
        const GePointArray ordered =
            order_points_from_base(unpaired, seam_.a.SubtractVector(seam_.direction.Scaled(seam_base_distance)));
        Located previous_start, previous_end;
        GePoint4 previous_e;
        for (int k = 0; k + 1 < n; k += 2) {
            const GePoint4& S = ordered[k];
            const GePoint4& E = ordered[k + 1];
            GeVector3 nS, nE;
            if (!normal_at(S, nS) || !normal_at(E, nE))
                return false;
            const bool first = k == 0;
            Located start;
            if (!first && same_spline_point(S, previous_e)) {
                start = previous_end;
            } else if (!locator_.cached(S, start)) {
                start = locator_.locate(S, nS, first_location_tolerance);
                locator_.remember(S, start);
            }
            Located end;
            // Unlike in develop_curve, the cache is asked for every end here, as boundary pieces
            // touching the seam may already have located it.
            if (start.cell >= 0 && !locator_.cached(E, end)) {
                const bool backward_first = !first && previous_end.cell < previous_start.cell;
                end = locator_.locate_end(!backward_first, false, false, start, E, nE, E.DistanceTo(S));
                locator_.remember(E, end);
            }
            LocatedPoint s{S, nS, start.cell};
            LocatedPoint e{E, nE, end.cell};
            GePointArray flat;
            // A piece running along the seam returns no flat points; its images go to out_.seam,
            // from which the closed-face completion draws them.
            if (!develop_piece(s, e, false, flat))
                return false;
            for (int i = 0; i + 1 < flat.GetSize(); i += 2)
                if (flat[i].DistanceTo(flat[i + 1]) >= ge::zero_length)
                    add_line(flat[i], flat[i + 1], 0);
            previous_start = {s.cell, start.on_cell};
            previous_end = {e.cell, end.on_cell};
            previous_e = E;
        }
        return true;
    }

    GeSplineSurface& face_;
    const SplineRulingStrip& strip_;
    const DevelopmentStrips& strips_;
    const BoundaryMappingSettings& settings_;
    ConnectionImages& connections_;
    MappedBoundary& out_;
    std::string& error_;
    PieceLocator locator_;
    SeamLine seam_;
    // Ends of all chords, two entries per chord; filled only for a closed strip.
    GePointArray segments_;
    // Seam points of the developed chords, with repeats kept on purpose because pairing depends on
    // them.
    GePointArray seam_points_;
};

}  // namespace

bool map_face_boundary(GeSplineSurface& face, const SplineRulingStrip& strip, const BoundaryMappingSettings& settings,
                       ConnectionImages& connections, MappedBoundary& out, std::string& error)
{
    // Anything from an earlier call is discarded. Connection images are not reset, and those found
    // before a failure remain.
    out = MappedBoundary{};
    return BoundaryWalk(face, strip, settings, connections, out, error).run();
}
