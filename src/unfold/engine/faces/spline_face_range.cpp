/*
 * Finds the parameter rectangle a face covers from points sampled along its edges. Each sample is
 * turned into u and v on the face's surface, and each direction is then reduced to a start and a
 * length. A closed or periodic direction is treated as a circle, so a face lying across the seam
 * gets one connected interval; other directions use plain minimum and maximum.
 */
#include "unfold/engine/faces/spline_face_range.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/geometry/ge_kernel.h"

namespace {

// The covered interval of values on a circle of the given period: the
// complement of the widest gap between neighbouring values.
void covered_on_circle(std::vector<double> values, double low, double period, double& start, double& length)
{
    for (double& t : values) {
        // fmod keeps the sign of its argument, hence the added period: with low 0 and period 10,
        // -3 becomes 7.
        t = low + std::fmod(t - low, period);
        if (t < low)
            t += period;
    }
    std::sort(values.begin(), values.end());
    // The search starts with the gap across the seam, from the last value round to the first. For
    // 1, 2, 9 on a period of 10 that gap is 2, but the one from 2 to 9 is 7, so the interval
    // starts at 9 with length 3 and its end, 12, lies past the period. A single value gives length
    // 0. The list must not be empty.
    double widest = values.front() + period - values.back();
    std::size_t after = 0;
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] - values[i - 1] > widest) {
            widest = values[i] - values[i - 1];
            after = i;
        }
    start = values[after];
    length = period - widest;
}

void covered_on_line(const std::vector<double>& values, double& start, double& length)
{
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    start = *lo;
    length = *hi - *lo;
}

}  // namespace

bool get_spline_face_param_range(FACE* face, SplineFaceRange& range)
{
    if (face == nullptr || face->geometry() == nullptr || !is_SPLINE(face->geometry()))
        return false;
    return get_face_param_range(face, range);
}

bool get_face_param_range(FACE* face, SplineFaceRange& range)
{
    if (face == nullptr || face->geometry() == nullptr)
        return false;
    const surface& s = face->geometry()->equation();
    ENTITY_LIST edges;
    get_edges(face, edges);
    std::vector<double> us, vs;
    for (ENTITY* e : edges) {
        std::vector<SPAposition> samples;
        ge_kernel::sample_edge_points(e, 24, samples);
        for (const SPAposition& p : samples) {
            const SPApar_pos uv = s.param(p);
            us.push_back(uv.u);
            vs.push_back(uv.v);
        }
    }
    // The helpers need at least one value; without samples the range stays as the caller passed
    // it, and the answer is still true.
    if (us.empty())
        return true;
    const SPAinterval ru = s.param_range_u();
    const SPAinterval rv = s.param_range_v();
    // The length of the parameter range serves as the period, so it has to be finite.
    if ((s.closed_u() || s.periodic_u()) && ru.finite())
        covered_on_circle(us, ru.start_pt(), ru.length(), range.u_start, range.u_length);
    else
        covered_on_line(us, range.u_start, range.u_length);
    if ((s.closed_v() || s.periodic_v()) && rv.finite())
        covered_on_circle(vs, rv.start_pt(), rv.length(), range.v_start, range.v_length);
    else
        covered_on_line(vs, range.v_start, range.v_length);
    return true;
}
