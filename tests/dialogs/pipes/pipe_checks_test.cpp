// The checks OK runs, at the boundaries where a wrong comparison would let a
// bad value through to a builder or refuse a good one.

#include "dialogs/pipes/pipe_checks.h"
#include "dialogs/pipes/pipe_builder_call.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pipe_dialogs {
namespace {

struct CheckCase {
    PipeKindId kind;
    const char* value;
    double number;
    int expected_message;  // 0: every check passes
};

int message_for(const CheckCase& c) {
    PipeValues values = load_pipe_values(pipe_kind(c.kind), PipeUnits::millimetres, true);
    values.set(c.value, c.number);
    const auto failure = first_failed_check(values, [](double, double, double) { return std::optional<double>(); });
    return failure ? failure->message_id : 0;
}

// Slopes that make the two cuts cross inside the tube are refused with the
// reason before the builder is called (diameter 400, height 400, top 15).
TEST(PipeChecks, SlantCutsThatCrossInsideTheTubeAreRefusedSayingWhy) {
    for (const double bottom : {89.9, 65.0, 15.0}) {
        PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No05), PipeUnits::millimetres, true);
        values.set("m_dblPipeNo05SlopeBottom", bottom);
        values.set("m_dblPipeNo05SlopeTop", 15.0);
        values.set("m_dblPipeNo05RelativeAngleXAxis", 0.0);
        const auto failure = first_failed_check(values);
        // 200 (tan 65 + tan 15) = 482.5 crosses 400; 200 (tan 15 + tan 15) = 107.2 does not.
        if (bottom == 15.0) {
            EXPECT_FALSE(failure.has_value()) << failure->message;
            continue;
        }
        ASSERT_TRUE(failure.has_value()) << bottom;
        EXPECT_EQ(failure->message, "The cuts sloped by " + std::string(bottom == 65.0 ? "65" : "89.9") +
                                        " and 15 degrees cross inside the tube of height 400: the bottom cut must "
                                        "stay below the top cut all round.");
    }
}

// A round-on-rectangle corner must be wider than the wall growing inward
// from it: R 1 and R 0.001 under a wall of 1.5 measured outside are refused
// saying what it takes; measured inside, the wall lies outside the corner.
TEST(PipeChecks, ACornerRadiusTheWallCannotFitIntoIsRefusedSayingWhy) {
    struct Case {
        double radius;
        int measure;
        const char* message;  // empty: passes
    };
    const Case cases[] = {
        {1.0, 0, "The bottom corner radius 1 is too small for the wall of thickness 1.5: it must be above 1.5."},
        {0.001, 0, "The bottom corner radius 0.001 is too small for the wall of thickness 1.5: it must be above 1.5."},
        {0.5, 1, "The bottom corner radius 0.5 is too small for the wall of thickness 1.5: it must be above 0.75."},
        {1.6, 0, ""},
        {0.001, 2, ""},
    };
    for (const Case& c : cases) {
        PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No08), PipeUnits::millimetres, true);
        values.set("m_dblPipeNo08RadiusBottom", c.radius);
        values.set("m_dblPipeNo08Thickness", 1.5);
        values.set("m_intPipeNo08MeasureOutside", c.measure);
        const auto failure = first_failed_check(values);
        EXPECT_EQ(failure ? failure->message : std::string(), c.message) << c.radius << " " << c.measure;
    }
}

// The rectangle-to-slanted-round defaults with the top's height and
// diameter, a wall of 2 and the measure given.
PipeValues slanted_round_values(double height, double diameter, int measure) {
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No10), PipeUnits::millimetres, true);
    values.set("m_dblPipeNo10DiameterTop", diameter);
    values.set("m_dblPipeNo10Height", height);
    values.set("m_dblPipeNo10Thickness", 2.0);
    values.set("m_intPipeNo10MeasureOutside", measure);
    return values;
}

// Two limits of the rectangle-to-slanted-round, each refused naming the
// value and the nearest that builds.
//
// A corner is a cone whose apex lies H·R/(r − R) below the base, on the
// outer sizes; one closer than 0.03 is refused with the smallest radius
// that gives that depth: 0.03·50/150.03 rounded up to 0.01 at the defaults
// (H 150, top diameter 100), 0.03·10/20.03 to 0.015 for a top of 20 at 20.
// Measured inside, the wall moves the corner out by t.
//
// A top of diameter d at height H tilted by the slope s reaches down to the
// base when (d/2 + growth)·sin|s| reaches H: at H 10, d 40 measured outside
// that is s = asin(10/20) = 30°, refused from 30 on with the steepest slope
// rounded towards level; H 150, d 400 gives asin(150/200) = 48.5904°.
// Measured inside the circle grows outward, so the limit is lower
// (28.2263° at H 10, d 40, t 2). A top higher than its radius has no limit
// short of 90°.
TEST(PipeChecks, ASlantedRoundCornerOrSlopeThatCannotBuildIsRefusedWithTheNearestThatBuilds) {
    struct Case {
        const char* value;  // the one changed from the defaults
        double number;
        double height;
        double diameter;
        int measure;
        const char* message;  // empty: passes
    };
    const char* const radius = "m_dblPipeNo10RadiusBot";
    const char* const slope = "m_dblPipeNo10SlopeTop";
    const char* const h10_d40 =
        " tilts the top circle down to the base: with the height 10 and the top diameter 40 the slope must lie "
        "between -29.9999 and 29.9999.";
    const std::string h10_d40_40 = std::string("The top slope 40") + h10_d40;
    const std::string h10_d40_30 = std::string("The top slope 30") + h10_d40;
    const std::string h10_d40_minus = std::string("The top slope -30.0001") + h10_d40;
    const Case cases[] = {
        {radius, 0.001, 150, 100, 0,
         "The bottom corner radius 0.001 is too small for the corners to reach below the base: it must be at "
         "least 0.01."},
        {radius, 0.0099, 150, 100, 0,
         "The bottom corner radius 0.0099 is too small for the corners to reach below the base: it must be at "
         "least 0.01."},
        {radius, 0.01, 150, 100, 0, ""},
        {radius, 0.01, 20, 20, 0,
         "The bottom corner radius 0.01 is too small for the corners to reach below the base: it must be at "
         "least 0.015."},
        {radius, 0.015, 20, 20, 0, ""},
        {radius, 0.001, 150, 100, 1, ""},
        {radius, 0.001, 150, 100, 2, ""},
        {slope, 40, 10, 40, 0, h10_d40_40.c_str()},
        {slope, 30, 10, 40, 0, h10_d40_30.c_str()},
        {slope, 29.9999, 10, 40, 0, ""},
        {slope, -30.0001, 10, 40, 0, h10_d40_minus.c_str()},
        {slope, -29.9999, 10, 40, 0, ""},
        {slope, 48.5904, 150, 400, 0,
         "The top slope 48.5904 tilts the top circle down to the base: with the height 150 and the top diameter 400 "
         "the slope must lie between -48.5903 and 48.5903."},
        {slope, 48.5903, 150, 400, 0, ""},
        {slope, 28.2264, 10, 40, 2,
         "The top slope 28.2264 tilts the top circle down to the base: with the height 10 and the top diameter 40 "
         "the slope must lie between -28.2263 and 28.2263."},
        {slope, 28.2263, 10, 40, 2, ""},
        {slope, 85, 30, 40, 0, ""},
    };
    for (const Case& c : cases) {
        PipeValues values = slanted_round_values(c.height, c.diameter, c.measure);
        values.set(c.value, c.number);
        const auto failure = first_failed_check(values);
        EXPECT_EQ(failure ? failure->message : std::string(), c.message)
            << c.value << " " << c.number << " " << c.measure;
        if (failure) {
            EXPECT_EQ(failure->value, c.value);
        }
    }
}

// Values the checks of the kind's table let through but its builder cannot
// build from are refused naming the value; one that is not a number is
// refused before any check compares with it.
TEST(PipeChecks, ValuesNoPipeCanBeBuiltFromAreRefusedNamingThem) {
    struct Case {
        PipeKindId kind;
        const char* value;
        double number;
        const char* message;  // empty: passes
    };
    const Case cases[] = {
        {PipeKindId::No11, "m_dblPipeNo11DistanceLeft", -1.0,
         "The DistanceLeft -1 leaves no pipe to build: it must be above 0."},
        {PipeKindId::No02, "m_dblPipeNo02Height", 0.0, "The Height 0 leaves no pipe to build: it must be above 0."},
        {PipeKindId::No03, "m_dblPipeNo03AngleSubAndMainCenterLine", 0.0,
         "The AngleSubAndMainCenterLine 0 leaves no pipe to build: it must not be 0."},
        {PipeKindId::No03, "m_dblPipeNo03AngleSubAndMainCenterLine", -1.0, ""},
        {PipeKindId::RecRec, "m_dblPipeRecRecRadiusTop", 0.0,
         "The RadiusTop 0 leaves no pipe to build: it must be above 0."},
        {PipeKindId::ConeCylinder, "m_dblPipeConeCylinderTopAngle", -1.0,
         "The TopAngle -1 leaves no pipe to build: it must be above 0."},
        {PipeKindId::No08, "m_dblPipeNo08Thickness", 0.0,
         "The Thickness 0 leaves no pipe to build: it must not be 0."},
        {PipeKindId::No07, "m_dblPipeNo07Thickness", std::nan(""), "The value nan is not a number."},
        {PipeKindId::CirCir, "m_dblPipeCirCirSlope", HUGE_VAL, "The value inf is not a finite number."},
    };
    for (const Case& c : cases) {
        PipeValues values = load_pipe_values(pipe_kind(c.kind), PipeUnits::millimetres, true);
        values.set(c.value, c.number);
        const auto failure = first_failed_check(values);
        EXPECT_EQ(failure ? failure->message : std::string(), c.message) << c.value << " = " << c.number;
        if (failure) {
            EXPECT_EQ(failure->value, c.value);
        }
    }
}

TEST(PipeChecks, BoundaryValuesPassOrFailWithTheirMessage) {
    const CheckCase cases[] = {
        {PipeKindId::No01, "m_dblPipeNo01DiameterBottom", 0.0001, 0},
        {PipeKindId::No01, "m_dblPipeNo01DiameterBottom", 0.00009, 61663},
        {PipeKindId::No01, "m_dblPipeNo01DiameterRight", 0.00009, 61664},
        {PipeKindId::No01, "m_dblPipeNo01Thickness", 0.0, 0},
        {PipeKindId::No01, "m_dblPipeNo01Thickness", -0.000000005, 0},
        {PipeKindId::No01, "m_dblPipeNo01Thickness", -0.001, 61666},
        {PipeKindId::No08, "m_dblPipeNo08Thickness", 0.0, 0},
        {PipeKindId::No08, "m_dblPipeNo08Thickness", -0.001, 61666},
        {PipeKindId::No11, "m_dblPipeNo11Thickness", 0.0, 0},
        {PipeKindId::No11, "m_dblPipeNo11Thickness", -1e-8, 61666},
        {PipeKindId::No02, "m_dblPipeNo02Thickness", -1e-8, 0},
        {PipeKindId::No04, "m_dblPipeNo04DiameterSub", 250.0, 0},
        {PipeKindId::No04, "m_dblPipeNo04DiameterSub", 250.001, 61696},
        {PipeKindId::No05, "m_dblPipeNo05MajorMinor", 0.0, 61697},
        {PipeKindId::No05, "m_dblPipeNo05MajorMinor", 0.00009, 61697},
        {PipeKindId::No05, "m_dblPipeNo05MajorMinor", 0.0001, 0},
        {PipeKindId::No05, "m_dblPipeNo05SlopeTop", 90.0, 0},
        {PipeKindId::No05, "m_dblPipeNo05SlopeTop", 90.001, 61676},
        {PipeKindId::No05, "m_dblPipeNo05SlopeBottom", -90.001, 61675},
        {PipeKindId::No07, "m_intPipeNo07NumOfBits", 2, 61682},
        {PipeKindId::No07, "m_intPipeNo07NumOfBits", 3, 0},
        {PipeKindId::No07, "m_intPipeNo07NumOfBits", -5, 61682},
        {PipeKindId::No07, "m_dblPipeNo07HeightDown", 0.0, 0},
        {PipeKindId::No07, "m_dblPipeNo07HeightDown", -0.001, 61694},
        {PipeKindId::No07, "m_dblPipeNo07HeightUp", -0.001, 61695},
        {PipeKindId::No12, "m_dblPipeNo12HeightTop", 150.0, 61692},
        {PipeKindId::No12, "m_dblPipeNo12HeightTop", 150.0000005, 61692},
        {PipeKindId::No12, "m_dblPipeNo12HeightTop", -300.0, 0},
        {PipeKindId::CirCir, "m_dblPipeCirCirThickness", 0.0, 61666},
        {PipeKindId::ConeCylinder, "m_dblPipeConeCylinderThickness", 0.0, 61666},
        {PipeKindId::RecRec, "m_dblPipeRecRecThickness", 0.0, 61666},
        {PipeKindId::RecRec, "m_dblPipeRecRecRadiusBot", 150.0, 0},  // half of the 300 length
        {PipeKindId::RecRec, "m_dblPipeRecRecRadiusBot", 150.0001, 61697},
        {PipeKindId::Spiral, "m_pipeSpiralThickness", 0.0, 0},
        {PipeKindId::Spiral, "m_pipeSpiralThickness", -0.001, 61666},
        {PipeKindId::Spiral, "m_pipeSpiralDiameterBotIn", 80.0, 62053},
        {PipeKindId::Spiral, "m_pipeSpiralTotalHeight", 0.00009, 62053},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(message_for(c), c.expected_message) << c.value << " = " << c.number;
    }
}

TEST(PipeChecks, TheFirstFailingCheckInTableOrderIsReportedWithItsText) {
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No07), PipeUnits::millimetres, true);
    values.set("m_intPipeNo07NumOfBits", 2);
    values.set("m_dblPipeNo07Thickness", -1.0);
    values.set("m_dblPipeNo07Radius", 0.0);
    const auto failure = first_failed_check(values);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message_id, 61681);
    EXPECT_EQ(failure->message, "Radius is too small");
    EXPECT_EQ(failure->value, "m_dblPipeNo07Radius");
}

TEST(PipeChecks, OffsetPipeWantsADisplacementAndNamesItsTotalLengthInWords) {
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No06), PipeUnits::millimetres, true);
    values.set("m_dblPipeNo06DisplacementX", 0.0);
    values.set("m_dblPipeNo06DisplacementY", 0.0);
    EXPECT_EQ(first_failed_check(values)->message_id, 61679);
    values.set("m_dblPipeNo06DisplacementY", 5.0);
    EXPECT_FALSE(first_failed_check(values));
    values.set("m_dblPipeNo06Height", 0.0);
    const auto failure = first_failed_check(values);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message_id, 0);
    EXPECT_EQ(failure->message, "The total length is not rational");
}

TEST(PipeChecks, SaddleAngleMustLieFromTheSmallestAngleUpToTheNearerEnd) {
    // Defaults: D 300, d 100, H 300, length 500 with the cone at 250, so the
    // upper bound is atan((250 - 50) / (300 - 150)) = 53.130102 degrees.
    const double upper = std::atan(200.0 / 150.0) * 57.29577951308232;
    const auto smallest = [](double, double, double) { return std::optional<double>(20.0 / 57.29577951308232); };
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No12), PipeUnits::millimetres, true);
    values.set("m_dblPipeNo12AngleTop", 20.0 + 5e-9);
    EXPECT_FALSE(first_failed_check(values, smallest));
    values.set("m_dblPipeNo12AngleTop", 19.9);
    ASSERT_TRUE(first_failed_check(values, smallest));
    values.set("m_dblPipeNo12AngleTop", upper - 5e-9);
    const auto failure = first_failed_check(values, smallest);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "20 <= angle < 53.130102.");
    values.set("m_dblPipeNo12AngleTop", 53.0);
    EXPECT_FALSE(first_failed_check(values, smallest));
}

TEST(PipeChecks, SaddleRangeUsesTheBuildersSmallestAngleByDefault) {
    PipeValues values = load_pipe_values(pipe_kind(PipeKindId::No12), PipeUnits::millimetres, true);
    EXPECT_FALSE(first_failed_check(values));  // the defaults build
    values.set("m_dblPipeNo12AngleTop", 89.0);
    ASSERT_TRUE(first_failed_check(values));
    EXPECT_EQ(first_failed_check(values)->message_id, 0);
}

TEST(PipeChecks, EveryKindsDefaultsPassInBothUnits) {
    for (const PipeKind& kind : pipe_kinds()) {
        for (PipeUnits units : {PipeUnits::millimetres, PipeUnits::inches}) {
            const auto failure = first_failed_check(load_pipe_values(kind, units, true));
            EXPECT_FALSE(failure) << kind.class_name << ": " << (failure ? failure->message : "");
        }
    }
}

}  // namespace
}  // namespace pipe_dialogs
