#include "dialogs/pipes/pipe_checks.h"

#include "pipes/round_pipe_builders.h"
#include "pipes/slanted_round_layout.h"
#include "pipes/transition_builders.h"
#include "platform/services/number_text.h"
#include "platform/services/string_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pipe_dialogs {
namespace {

constexpr double smallest_size = 0.0001;
constexpr double thickness_slack = 1e-8;

std::optional<double> builders_saddle_angle(double bottom, double top, double height) {
    double touch_height = 0.0;
    double angle = 0.0;
    if (!pipes::ComputeSaddleMinAngle(bottom, top, height, &touch_height, &angle)) return std::nullopt;
    return angle;
}

// The saddle's range: from the smallest side angle up to the angle at which
// the cone would reach past the nearer end of the bottom pipe. Bounds within
// 1e-8 of the entered angle count as that angle, so a bound typed back in passes
// at the bottom and fails at the top as it should.
std::optional<PipeCheckFailure> saddle_range(const PipeValues& v, const PipeCheckSpec& check,
                                             const SaddleSmallestAngle& smallest) {
    const double bottom = v.real("m_dblPipeNo12DiameterBot");
    const double top = v.real("m_dblPipeNo12DiameterTop");
    const double height = v.real("m_dblPipeNo12HeightTop");
    const double left = v.real("m_dblPipeNo12LengthLeftsideToCenter");
    const double angle = v.real(check.value);
    const std::optional<double> radians = smallest ? smallest(bottom, top, height)
                                                   : builders_saddle_angle(bottom, top, height);
    if (!radians) return std::nullopt;
    const double room = std::min(left, v.real("m_dblPipeNo12LengthBot") - left);
    double lower = *radians * 57.29577951308232;
    double upper = std::atan((room - top / 2.0) / (height - bottom / 2.0)) * 57.29577951308232;
    if (std::fabs(lower - angle) < 1e-8) lower = angle;
    if (std::fabs(upper - angle) < 1e-8) upper = angle;
    if (angle >= lower && angle < upper) return std::nullopt;
    char text[128];
    std::snprintf(text, sizeof text, "%.8g <= angle < %.8g.", lower, upper);
    return PipeCheckFailure{check.value, 0, text};
}

bool passes(const PipeValues& v, const PipeCheckSpec& check) {
    const double x = v.real(check.value);
    switch (check.form) {
    case CheckForm::at_least_tenth_thousandth: return x >= 0.0 && std::fabs(x) >= smallest_size;
    case CheckForm::not_negative: return x >= 0.0;
    case CheckForm::thickness: return !(x < 0.0 && std::fabs(x) > thickness_slack);
    case CheckForm::thickness_strict: return !(x < 0.0 && std::fabs(x) >= thickness_slack);
    case CheckForm::within_right_angle: return x >= -90.0 && x <= 90.0;
    case CheckForm::more_than_two: return v.integer(check.value) > 2;
    case CheckForm::not_smaller_than_other: return !(x < v.real(check.other));
    case CheckForm::not_both_zero: return !(x == 0.0 && v.real(check.other) == 0.0);
    case CheckForm::half_not_below_other: return !(x / 2.0 < v.real(check.other));
    case CheckForm::magnitude_above_half_other: {
        const double half = v.real(check.other) / 2.0;
        return std::fabs(x) > half && std::fabs(std::fabs(x) - half) >= modelling_tolerance;
    }
    case CheckForm::smaller_than_other: return x < v.real(check.other);
    case CheckForm::saddle_angle_range: return true;  // answered with its own message
    }
    return true;
}

// The slant-cut pipe's two cuts must not cross inside the tube; the builder
// would only refuse, so the user is told here which slopes and height.
// Checked for the round tube (ratio 1), which the builder's test models.
std::optional<PipeCheckFailure> slant_cuts_crossing(const PipeValues& v) {
    if (v.kind().id != PipeKindId::No05 || v.real("m_dblPipeNo05MajorMinor") != 1.0) return std::nullopt;
    const double d = v.real("m_dblPipeNo05Diameter");
    const std::string refusal = pipes::slant_cuts_refusal(
        d, d, 0.0, 0.0, v.real("m_dblPipeNo05Height"), v.real("m_dblPipeNo05SlopeBottom"),
        v.real("m_dblPipeNo05SlopeTop"), v.real("m_dblPipeNo05RelativeAngleXAxis"));
    if (refusal.empty()) return std::nullopt;
    return PipeCheckFailure{"m_dblPipeNo05SlopeBottom", 0, refusal};
}

// Round on rectangle: the wall grows inward from the outer surface, so each
// bottom corner's arc must be wider than the wall once the measure choice has
// moved the entered radius out (by 0, half or the whole thickness); the
// builder would only refuse a smaller one.
std::optional<PipeCheckFailure> corner_too_small_for_the_wall(const PipeValues& v) {
    if (v.kind().id != PipeKindId::No08) return std::nullopt;
    const double radius = v.real("m_dblPipeNo08RadiusBottom");
    const double t = v.real("m_dblPipeNo08Thickness");
    const int measure = v.integer("m_intPipeNo08MeasureOutside");
    const double growth = measure == 2 ? 1.0 : measure == 1 ? 0.5 : 0.0;
    const double smallest = (1.0 - growth) * t;
    if (radius > smallest) return std::nullopt;
    return PipeCheckFailure{"m_dblPipeNo08RadiusBottom", 0,
                            "The bottom corner radius " + services::ddx_double_to_text(radius) +
                                " is too small for the wall of thickness " + services::ddx_double_to_text(t) +
                                ": it must be above " + services::ddx_double_to_text(smallest) + "."};
}

// Rectangle to slanted round: each corner is a cone whose apex lies
// H·R/(r − R) below the base, the sizes taken on the outer surface (the
// measure choice moves R and r out by 0, half or the whole thickness). An apex
// closer than this to the base leaves the cone too thin a piece below it for
// the base to cut off, and the builder would only refuse.
constexpr double smallest_corner_apex_depth = 0.03;

std::optional<PipeCheckFailure> corner_cones_too_shallow(const PipeValues& v) {
    if (v.kind().id != PipeKindId::No10) return std::nullopt;
    const double radius = v.real("m_dblPipeNo10RadiusBot");
    const double t = v.real("m_dblPipeNo10Thickness");
    const int measure = v.integer("m_intPipeNo10MeasureOutside");
    const double growth = (measure == 2 ? 1.0 : measure == 1 ? 0.5 : 0.0) * t;
    const double top_radius = v.real("m_dblPipeNo10DiameterTop") / 2.0 + growth;
    const double depth = smallest_corner_apex_depth;
    const double outer_smallest = depth * top_radius / (v.real("m_dblPipeNo10Height") + depth);
    // Rounded up to the dialog's smallest step (0.0001), so the value shown
    // passes when typed back.
    const double smallest = std::ceil((outer_smallest - growth) * 10000.0) / 10000.0;
    if (!(radius < smallest)) return std::nullopt;
    return PipeCheckFailure{"m_dblPipeNo10RadiusBot", 0,
                            "The bottom corner radius " + services::ddx_double_to_text(radius) +
                                " is too small for the corners to reach below the base: it must be at least " +
                                services::ddx_double_to_text(smallest) + "."};
}

// The sides and corner cones of a rectangle-to-slanted-round transition
// run from the base up to the top circle: a slope that tilts the circle's
// lowest point down to the base (its radius times the slope's sine reaching
// the height) leaves nothing to build, whatever the corner radius. Refused
// naming the slope, the height and the diameter, with the steepest slope
// that builds (found by halving, as the measure's grown circle is), rounded
// towards level to the dialog's smallest step (0.0001) so that it passes
// when typed.
std::optional<PipeCheckFailure> slanted_top_reaching_the_base(const PipeValues& v) {
    if (v.kind().id != PipeKindId::No10) return std::nullopt;
    const double slope = v.real("m_dblPipeNo10SlopeTop");
    const double height = v.real("m_dblPipeNo10Height");
    const double diameter = v.real("m_dblPipeNo10DiameterTop");
    // No answer where the entered sizes cannot be laid out: left to the
    // checks and the builder after.
    const auto clearance = [&](double slope_degrees) {
        const pipes::SlantedRoundTop top =
            pipes::place_slanted_round_top(v.real("m_dblPipeNo10DisplacementX"), v.real("m_dblPipeNo10DisplacementY"),
                                           height, v.real("m_dblPipeNo10RotatingTop"), slope_degrees);
        const pipes::SlantedRoundSizes entered{v.real("m_dblPipeNo10LengthBot"), v.real("m_dblPipeNo10WidthBot"),
                                               v.real("m_dblPipeNo10RadiusBot"), diameter / 2.0};
        const double t = v.real("m_dblPipeNo10Thickness");
        const int measure = v.integer("m_intPipeNo10MeasureOutside");
        if (std::isnan(pipes::slanted_round_top_clearance(top, entered, t, measure))) return std::optional<bool>();
        return std::optional<bool>(pipes::slanted_round_top_above_base(top, entered, t, measure));
    };
    const std::optional<bool> above = clearance(slope);
    const std::optional<bool> level_above = clearance(0.0);
    if (!above || *above || !level_above || !*level_above) return std::nullopt;
    double builds = 0.0;
    double fails = std::abs(slope);
    const double sign = slope < 0.0 ? -1.0 : 1.0;
    for (int step = 0; step < 60; ++step) {
        const double middle = (builds + fails) / 2.0;
        (clearance(sign * middle).value_or(false) ? builds : fails) = middle;
    }
    const double steepest = std::floor(builds * 10000.0) / 10000.0;
    const auto shown = [](double value) { return services::ddx_double_to_text(value); };
    return PipeCheckFailure{"m_dblPipeNo10SlopeTop", 0,
                            "The top slope " + shown(slope) + " tilts the top circle down to the base: with the height " +
                                shown(height) + " and the top diameter " + shown(diameter) +
                                " the slope must lie between " + shown(-steepest) + " and " + shown(steepest) + "."};
}

// A length or angle that is not a finite number (the fields refuse such
// text, but values also come from code and tests) is refused before any
// check compares with it, naming it.
std::optional<PipeCheckFailure> value_not_finite(const PipeValues& v) {
    for (const PipeValueSpec& spec : v.kind().values) {
        if (spec.role != ValueRole::real) continue;
        const double x = v.real(spec.name);
        if (std::isfinite(x)) continue;
        return PipeCheckFailure{spec.name, 0,
                                "The value " + services::ddx_double_to_text(x) +
                                    (std::isnan(x) ? " is not a number." : " is not a finite number.")};
    }
    return std::nullopt;
}

// Values the kind's checks let through but its builder cannot build from,
// the others at any of their usual values: a height, a distance or a corner
// radius of 0 or below leaves no piece, and a branch at angle or distance 0,
// a displacement of 0 or a round-on-rectangle wall of 0 leaves two pieces
// that cannot be joined. Refused here, naming the value, so OK never ends in
// the builder's own message, which names nothing.
struct BuilderLimit {
    PipeKindId kind;
    std::string_view value;
    bool only_zero;  // below 0 builds; only 0 does not
};

constexpr BuilderLimit builder_limits[] = {
    {PipeKindId::No01, "m_dblPipeNo01DisplacementXRight", true},
    {PipeKindId::No02, "m_dblPipeNo02Height", false},
    {PipeKindId::No03, "m_dblPipeNo03AngleSubAndMainCenterLine", true},
    {PipeKindId::No03, "m_dblPipeNo03DistanceSubTopToMainCenterLine", true},
    {PipeKindId::No03, "m_dblPipeNo03HeightMain", false},
    {PipeKindId::No04, "m_dblPipeNo04AngleSubToMain", true},
    {PipeKindId::No04, "m_dblPipeNo04DistanceSubTopToMainCenterLine", true},
    {PipeKindId::No04, "m_dblPipeNo04HeightMain", false},
    {PipeKindId::No08, "m_dblPipeNo08Thickness", true},
    {PipeKindId::No11, "m_dblPipeNo11DistanceLeft", false},
    {PipeKindId::No11, "m_dblPipeNo11DistanceRight", false},
    {PipeKindId::No11, "m_dblPipeNo11HeightCenter", false},
    {PipeKindId::No11, "m_dblPipeNo11HeightLeft", true},
    {PipeKindId::ConeCylinder, "m_dblPipeConeCylinderTopAngle", false},
    {PipeKindId::RecRec, "m_dblPipeRecRecRadiusBot", false},
    {PipeKindId::RecRec, "m_dblPipeRecRecRadiusTop", false},
};

// The value's name as the dialog's picture gives it: the member name
// without its type and kind ("m_dblPipeNo11DistanceLeft": "DistanceLeft").
std::string shown_value_name(std::string_view member, PipeKindId kind) {
    constexpr std::string_view prefix = "m_dblPipe";
    if (member.substr(0, prefix.size()) == prefix) member.remove_prefix(prefix.size());
    for (const std::string_view kind_name : {"CirCir", "ConeCylinder", "RecRec"})
        if (member.substr(0, kind_name.size()) == kind_name) return std::string(member.substr(kind_name.size()));
    if (kind <= PipeKindId::No12 && member.size() > 4 && member.substr(0, 2) == "No") member.remove_prefix(4);
    return std::string(member);
}

std::optional<PipeCheckFailure> value_the_builder_cannot_take(const PipeValues& v) {
    for (const BuilderLimit& limit : builder_limits) {
        if (limit.kind != v.kind().id) continue;
        const double x = v.real(limit.value);
        if (limit.only_zero ? x != 0.0 : x > 0.0) continue;
        return PipeCheckFailure{limit.value, 0,
                                "The " + shown_value_name(limit.value, limit.kind) + " " +
                                    services::ddx_double_to_text(x) +
                                    (limit.only_zero ? " leaves no pipe to build: it must not be 0."
                                                     : " leaves no pipe to build: it must be above 0.")};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PipeCheckFailure> first_failed_check(const PipeValues& values, const SaddleSmallestAngle& saddle_angle) {
    if (auto failure = value_not_finite(values)) return failure;
    for (const PipeCheckSpec& check : values.kind().checks) {
        if (check.form == CheckForm::saddle_angle_range) {
            if (auto failure = saddle_range(values, check, saddle_angle)) return failure;
            continue;
        }
        if (passes(values, check)) continue;
        const std::string text = check.message_id != 0 ? services::load_string(check.message_id)
                                                       : std::string(check.literal);
        return PipeCheckFailure{check.value, check.message_id, text};
    }
    if (auto failure = corner_too_small_for_the_wall(values)) return failure;
    if (auto failure = corner_cones_too_shallow(values)) return failure;
    if (auto failure = slanted_top_reaching_the_base(values)) return failure;
    if (auto failure = value_the_builder_cannot_take(values)) return failure;
    return slant_cuts_crossing(values);
}

}  // namespace pipe_dialogs
