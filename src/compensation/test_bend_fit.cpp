/*
 * Fits a material's coefficients to two measured bends and works out an inner radius from a pin
 * measurement, as plain calculations without stored state. A caller runs check_test_bend_entries
 * first, then fit_material_coefficients, and copies a successful result with apply_fit. The fit
 * takes RC1 to RC3 from the inner radii and KC from the unfolded lengths. Refusals come back as
 * message ids, and the first failing check decides which one.
 */
#include "compensation/test_bend_fit.h"

#include <cmath>

namespace compensation {

namespace {

using namespace test_bend_messages;

constexpr double quarter_pi = 0.7853981633974483;
constexpr double pi = 3.141592653589793;
constexpr double two_over_pi = 0.6366197723675814;

FitOutcome refused(int message_id) { return {std::nullopt, message_id}; }

// The message that refuses a measured inner radius, or 0.
int check_inner_radius(const TestBend& bend, double effective_width, int too_large, int too_small)
{
    // For t = 2 and an effective width of 15.15 the radius may reach 7.58. Below 0.75, which is
    // 0.375 t, it is refused because it is also under 15.15 / 16 = 0.95; below 0.25 t it is
    // refused whatever the width.
    if (bend.Ri > effective_width / 2.0)
        return too_large;
    if ((bend.Ri < effective_width / 16.0 && bend.Ri < 0.375 * bend.t) || bend.Ri < 0.25 * bend.t)
        return too_small;
    return 0;
}

// The K-factor of a 90-degree bend from its unfolded length over the
// outside flanges, less the material law's part (Ri/t)^0.25.
double k_factor_excess(const TestBend& b)
{
    // With UL 99.6, flanges 51.6 and 51.5, t 2 and Ri 2.4, k is 0.9741; less 1.2^0.25 = 1.0466
    // that leaves -0.0726.
    const double k = ((b.UL - b.F1 - b.F2 + 2.0 * (b.t + b.Ri)) * two_over_pi - b.Ri) * 2.0 / b.t;
    return k - std::pow(b.Ri / b.t, 0.25);
}

}  // namespace

double effective_die_width(double W, double Rd, double Aw_degrees)
{
    // The angle is converted to radians. W 12, Rd 2.5 and 88 degrees give 12 + 5 (tan 23° - sin
    // 45°), about 10.587.
    return W + 2.0 * Rd * std::tan((pi - Aw_degrees * pi / 180.0) / 4.0) - 2.0 * Rd * std::sin(quarter_pi);
}

int check_test_bend_entries(const TestBend& a, const TestBend& b)
{
    for (const TestBend* bend : {&a, &b}) {
        // H and D are left out because the fit does not use them, so they may stay 0.
        for (double v : {bend->W, bend->Aw, bend->Rd, bend->F1, bend->F2, bend->Ri, bend->t, bend->UL}) {
            if (v == 0.0)
                return zero_values;
        }
    }
    return a.W == b.W ? equal_die_widths : 0;
}

FitOutcome fit_material_coefficients(const TestBend& b1, const TestBend& b2, LibraryUnits units)
{
    const double s = std::sin(quarter_pi);
    const double c = std::cos(quarter_pi);
    const double x1 = effective_die_width(b1.W, b1.Rd, b1.Aw);
    const double x2 = effective_die_width(b2.W, b2.Rd, b2.Aw);
    if (const int id = check_inner_radius(b1, x1, case1_ri_too_large, case1_ri_too_small))
        return refused(id);
    if (const int id = check_inner_radius(b2, x2, case2_ri_too_large, case2_ri_too_small))
        return refused(id);
    // A bend with Ri and t both 0 passes the range check, as 0 is not less than 0, so the divisors
    // are tested here.
    if (b1.Ri == 0.0 || b2.Ri == 0.0 || b1.t == 0.0 || b2.t == 0.0)
        return refused(0);

    // Ri·c·RC3 = RC1·X/2 + RC2·3t with RC2 = 1 − RC1, solved from both bends.
    const double q = (x1 / 2.0 - 3.0 * b1.t) / b1.Ri - (x2 / 2.0 - 3.0 * b2.t) / b2.Ri;
    if (q == 0.0)
        return refused(0);
    MaterialFit fit;
    fit.RC1 = (3.0 * b2.t / b2.Ri - 3.0 * b1.t / b1.Ri) / q;
    fit.RC2 = 1.0 - fit.RC1;
    fit.RC3 = (fit.RC1 * (x1 / 2.0 - 3.0 * b1.t) + 3.0 * b1.t) / (c * b1.Ri);
    if (c * fit.RC3 == 0.0)
        return refused(0);

    // The reference bend: a die of width 16, edge radius 1.5 and 88 degrees
    // with t = 2 (inch: 0.625, 0.0625, 88 degrees, t = 0.0747).
    const double tan23 = std::tan(0.4014257279586958);
    if (units == LibraryUnits::inches) {
        fit.WEFF = 0.625 + 0.125 * (tan23 - s);
        fit.RI = (0.5 * fit.WEFF * fit.RC1 + 0.2241 * fit.RC2) / (c * fit.RC3);
    } else {
        fit.WEFF = 16.0 + 3.0 * (tan23 - s);
        fit.RI = (0.5 * fit.WEFF * fit.RC1 + 6.0 * fit.RC2) / (c * fit.RC3);
    }

    const double e1 = k_factor_excess(b1);
    const double e2 = k_factor_excess(b2);
    if (e1 < -0.7)
        return refused(case1_length_too_small);
    if (e1 > 1.0)
        return refused(case1_length_too_large);
    if (e2 < -0.7)
        return refused(case2_length_too_small);
    if (e2 > 1.0)
        return refused(case2_length_too_large);
    // The metric Mild Steel bends give -0.07255 and -0.09161, whose mean is the tabulated KC of
    // -0.082078.
    fit.KC = (e1 + e2) / 2.0;
    fit.KF = fit.KC + 1.0;
    return {fit, 0};
}

// Name, strengths and the stored test bends are left as they were; store_test_bends sets the bends
// itself.
void apply_fit(MaterialRecord& record, const MaterialFit& fit)
{
    record.RC1 = fit.RC1;
    record.RC2 = fit.RC2;
    record.RC3 = fit.RC3;
    record.WEFF = fit.WEFF;
    record.KC = fit.KC;
    record.RI = fit.RI;
    record.KF = fit.KF;
}

PinHeightOutcome inner_radius_from_pin_height(double t, double D, double H)
{
    if (t + D >= H)
        return {std::nullopt, total_height_too_small};
    if (D <= 0.0 || H <= 0.0)
        return {std::nullopt, unreasonable_data};
    const double s = std::sin(quarter_pi);
    // A larger height means a smaller radius, which is why a result not above 0 is reported as a
    // height too large. With t 2, D 30 and H 37.5 the radius is about 1.72.
    const double ri = (D / 2.0 + (D / 2.0 + t) / s - H) / (1.0 / s - 1.0) - t;
    if (!(ri > 0.0))
        return {std::nullopt, total_height_too_large};
    return {ri, 0};
}

}  // namespace compensation
