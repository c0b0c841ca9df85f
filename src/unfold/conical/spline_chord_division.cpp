#include "unfold/conical/spline_chord_division.h"

#include <algorithm>
#include <cmath>

#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_vector3.h"

namespace {

// Bounds the work on a curve whose probe goes wild (a kink, a cusp).
constexpr int most_spline_points = 4096;

double distance_to_chord(const GePoint4& p, const GePoint4& a, const GePoint4& b)
{
    const GeVector3 chord = b.Subtract(a);
    const GeVector3 to_p = p.Subtract(a);
    const double length_squared = chord.Dot(chord);
    if (length_squared < ge::zero_length * ge::zero_length)
        return to_p.Length();
    const double along = std::clamp(to_p.Dot(chord) / length_squared, 0.0, 1.0);
    return to_p.Subtract(chord.Scaled(along)).Length();
}

}  // namespace

// The options' count alone leaves a long curve of a big part (a branch's
// hole in a main pipe) visibly short. A chord's sag grows with the square of
// its length, so the sag found at half steps tells how many steps are needed.
GePointArray divide_spline_within_sag(const GeSplineCurve& spline, int& count, double sag)
{
    GePointArray points = spline.GetPointsByCount(count);
    const int n = points.GetSize();
    if (n != count || n < 2 || sag <= 0.0)
        return points;
    const GePointArray halves = spline.GetPointsByCount(2 * n - 1);
    if (halves.GetSize() != 2 * n - 1)
        return points;
    double worst = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        worst = std::max(worst, distance_to_chord(halves[2 * i + 1], halves[2 * i], halves[2 * i + 2]));
    if (worst <= sag)
        return points;
    const double steps = std::ceil((n - 1) * std::sqrt(worst / sag));
    const int wanted = static_cast<int>(std::min<double>(steps + 1.0, most_spline_points));
    if (wanted <= n)
        return points;
    GePointArray finer = spline.GetPointsByCount(wanted);
    if (finer.GetSize() != wanted)
        return points;
    count = wanted;
    return finer;
}
