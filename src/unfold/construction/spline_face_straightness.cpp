/*
 * Decides whether a spline surface runs straight along one parameter direction. Both public
 * functions pass their direction to is_straight_along, which walks it, collects points on three
 * lines and has GePointArray judge each line. The answer rests on those samples alone.
 */
#include "unfold/construction/spline_face_straightness.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_point_array.h"

namespace {

constexpr int steps_per_range = 24;

// The pointer refers to the face's own spline, so it must not outlive that geometry. The cast
// relies on the is_SPLINE test before it.
const spline* spline_of(const FACE* face)
{
    if (face == nullptr || face->geometry() == nullptr || !is_SPLINE(face->geometry()))
        return nullptr;
    return &static_cast<const SPLINE*>(face->geometry())->def();
}

// Samples along the walked direction at the start, middle and end of the
// other one; each list straight within tol.
bool is_straight_along(const FACE* face, double tol, bool along_u)
{
    const spline* s = spline_of(face);
    if (s == nullptr || std::fabs(tol) < ge::zero_length)
        return false;
    if (along_u ? s->closed_u() : s->closed_v())
        return false;
    const SPAinterval walked = along_u ? s->param_range_u() : s->param_range_v();
    const SPAinterval across = along_u ? s->param_range_v() : s->param_range_u();
    const double step = walked.length() / steps_per_range;
    // A zero step would keep t at the end of the range and the loop below would never stop.
    if (!(step > 0.0))
        return false;
    const std::array<double, 3> lines = {across.start_pt(), across.start_pt() + across.length() / 2.0, across.end_pt()};
    std::array<std::vector<SPAposition>, 3> samples;
    for (int i = 0;; ++i) {
        const double t = walked.start_pt() + i * step;
        // The tolerance admits the sample at the range end even when rounding carries t slightly
        // past it, giving 25 samples per line.
        if (!(t < walked.end_pt() || std::fabs(t - walked.end_pt()) < ge::zero_length))
            break;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const SPAposition p = s->eval_position(along_u ? SPApar_pos(t, lines[k]) : SPApar_pos(lines[k], t));
            // Consecutive equal points are dropped, so a line shrunk to a point keeps one sample
            // and fails the size test below.
            if (samples[k].empty() || !is_equal(samples[k].back(), p))
                samples[k].push_back(p);
        }
    }
    for (const auto& line : samples)
        if (line.size() < 2 || !GePointArray(line).IsCollinear(tol))
            return false;
    return true;
}

}  // namespace

bool is_spline_face_straight_along_u(const FACE* face, double tolerance)
{
    return is_straight_along(face, tolerance, true);
}

bool is_spline_face_straight_along_v(const FACE* face, double tolerance)
{
    return is_straight_along(face, tolerance, false);
}
