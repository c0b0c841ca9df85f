/*
 * Finds the part of a spline surface's u and v range that a face covers, by projecting samples of
 * its edges onto the surface. The entry function first collects parameter values and seam edges
 * from all edges into one Direction for u and one for v. Each Direction then reduces its values to
 * an interval, which needs the complete set, and samples its seam edges again.
 */
#include "platform/kernel/queries/face_param_range.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/edge_parameters.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double param_range_resolution = 1e-8;
constexpr int edge_samples = 12;
constexpr int seam_samples = 36;

// One parameter direction: the surface's range, whether it closes, the
// values the edges reached and the edges lying on its seam.
struct Direction {
    double low = 0.0;
    double high = 0.0;
    bool closed = false;
    std::vector<double> values;
    std::vector<const EDGE*> seam_edges;

    // False throughout in an open direction, so values at the limits of its range count like
    // others there.
    bool at_seam(double t) const
    {
        return closed && (std::fabs(t - low) < param_range_resolution || std::fabs(t - high) < param_range_resolution);
    }

    // The covered interval; the whole range when no value lies off the seam.
    void covered(const surface& s, bool along_u, double& start, double& end, double& length) const
    {
        start = low;
        end = high;
        length = high - low;
        double smallest = 0.0;
        double largest = 0.0;
        bool found = false;
        // A point on the seam has both low and high as its parameter, so counting it could stretch
        // the interval across the whole range.
        for (double t : values) {
            if (at_seam(t))
                continue;
            smallest = found ? std::min(smallest, t) : t;
            largest = found ? std::max(largest, t) : t;
            found = true;
        }
        if (!found)
            return;
        // A seam edge reaching past the values found means the face runs
        // on to the seam at that end.
        bool reaches_low = false;
        bool reaches_high = false;
        for (const EDGE* edge : seam_edges) {
            std::vector<SPAposition> points;
            sample_edge_divisions(edge, seam_samples, points);
            for (const SPAposition& p : points) {
                const SPApar_pos uv = s.param(p);
                double t = along_u ? uv.u : uv.v;
                if (at_seam(t))
                    continue;
                // The finer samples can fall on the coarse ones again; snapping keeps rounding
                // noise from passing for a point beyond the extremes.
                if (std::fabs(t - smallest) < param_range_resolution)
                    t = smallest;
                if (std::fabs(t - largest) < param_range_resolution)
                    t = largest;
                reaches_low = reaches_low || t < smallest;
                reaches_high = reaches_high || t > largest;
            }
        }
        // Take a closed range [0, 10] and an edge running evenly from 7 to the seam. Twelve
        // divisions reach 9.75 before the seam, 36 reach about 9.92; that is past the largest
        // value, so the end becomes 10. An edge lying wholly on the seam has no sample left to
        // decide with.
        start = reaches_low ? low : smallest;
        end = reaches_high ? high : largest;
        length = end - start;
    }
};

Direction direction_of(const SPAinterval& range, bool closed)
{
    Direction d;
    d.low = range.start_pt();
    d.high = range.end_pt();
    d.closed = closed;
    return d;
}

}  // namespace

bool get_spline_face_param_range(FACE* face, FaceParamRange& range)
{
    if (face == nullptr || face->geometry() == nullptr || !is_SPLINE(face->geometry()))
        return false;
    const surface& s = face->geometry()->equation();
    // A closed surface and a periodic one are treated alike, since both have a seam.
    Direction u = direction_of(s.param_range_u(), s.closed_u() || s.periodic_u());
    Direction v = direction_of(s.param_range_v(), s.closed_v() || s.periodic_v());
    FaceParamRange found{u.low, u.high, u.high - u.low, v.low, v.high, v.high - v.low};
    ENTITY_LIST edges;
    if (!api_get_edges(face, edges).ok()) {
        range = found;
        return true;
    }
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        std::vector<SPAposition> points;
        // An edge without a curve leaves points empty and so adds nothing.
        sample_edge_divisions(e, edge_samples, points);
        bool on_u_seam = false;
        bool on_v_seam = false;
        for (const SPAposition& p : points) {
            const SPApar_pos uv = s.param(p);
            u.values.push_back(uv.u);
            v.values.push_back(uv.v);
            on_u_seam = on_u_seam || u.at_seam(uv.u);
            on_v_seam = on_v_seam || v.at_seam(uv.v);
        }
        // One sample on the seam is enough, so edges that merely end there are included, and an
        // edge can be listed for both directions.
        if (on_u_seam)
            u.seam_edges.push_back(static_cast<const EDGE*>(e));
        if (on_v_seam)
            v.seam_edges.push_back(static_cast<const EDGE*>(e));
    }
    u.covered(s, true, found.u_start, found.u_end, found.u_length);
    v.covered(s, false, found.v_start, found.v_end, found.v_length);
    range = found;
    return true;
}
