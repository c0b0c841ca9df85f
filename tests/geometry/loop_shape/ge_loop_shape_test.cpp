/*
 * Pins the observable rules of a loop shape record: its start values, what its setters store, and
 * how turning and moving change it. Each case starts from a fresh record, so no state passes
 * between cases. Inputs go in through a setter when the setter is under test, and straight into
 * the fields otherwise.
 */
#include "geometry/loop_shape/ge_loop_shape.h"

#include <gtest/gtest.h>

#include "platform/kernel/math/spa_transf.h"

namespace {

TEST(GeLoopShape, FreshRecordHasStartValues)
{
    const GeLoopShape shape;
    EXPECT_EQ(shape.GetShape(), -1);
    EXPECT_FALSE(shape.recognised);
    EXPECT_EQ(shape.GetSideCount(), 6);
    EXPECT_TRUE(shape.IsAcrossCorners());
    EXPECT_EQ(shape.tag, 4);
    EXPECT_DOUBLE_EQ(shape.GetDiameter(), 5.0);
    EXPECT_DOUBLE_EQ(shape.GetLength(), 10.0);
    EXPECT_DOUBLE_EQ(shape.GetWidth(), 5.0);
    EXPECT_DOUBLE_EQ(shape.tolerance, 0.05);
    EXPECT_DOUBLE_EQ(shape.refDirection.x(), 1.0);
}

struct ToleranceCase {
    double given;
    double stored;
};

TEST(GeLoopShape, SetToleranceKeepsAFloor)
{
    // Naming the type on the first element lets the braced list deduce it for the rest. Zero and
    // negative input both end at the floor, 1e-8.
    for (const ToleranceCase c : {ToleranceCase{0.0, 1e-8}, {1e-8, 1e-8}, {0.05, 0.05}, {-3.0, 1e-8}}) {
        GeLoopShape shape;
        shape.SetTolerance(c.given);
        EXPECT_EQ(shape.tolerance, c.stored) << c.given;
    }
}

struct AngleCase {
    double given;
    double stored;
};

TEST(GeLoopShape, SetAngleSnapsToEighthTurns)
{
    // Snapping is not wrapping: 359.9999999999 becomes 0, yet 400 and -45 stay as given. 45.0001
    // is too far from 45 to snap.
    for (const AngleCase c : {AngleCase{44.999999999, 45.0},
                              {359.9999999999, 0.0},
                              {30.0, 30.0},
                              {-45.0, -45.0},
                              {90.000000001, 90.0},
                              {45.0001, 45.0001},
                              {400.0, 400.0}}) {
        GeLoopShape shape;
        shape.SetAngle(c.given);
        EXPECT_EQ(shape.GetAngle(), c.stored) << c.given;
    }
}

struct TurnCase {
    int kind;
    double angle;
    double length_after;
    double width_after;
    double angle_after;
};

TEST(GeLoopShape, TurnQuarterTurnsRectanglesOnly)
{
    // For kind 1 the sides swap and the angle gains 90, kept below 360: 300 gives 390, stored as
    // 30.
    for (const TurnCase c : {TurnCase{1, 300.0, 4.0, 10.0, 30.0},
                             {1, 270.0, 4.0, 10.0, 0.0},
                             {1, 0.0, 4.0, 10.0, 90.0},
                             {1, 134.999999999, 4.0, 10.0, 225.0},
                             {0, 300.0, 10.0, 4.0, 300.0},
                             {2, 300.0, 10.0, 4.0, 300.0}}) {
        GeLoopShape shape;
        shape.kind = c.kind;
        shape.length = 10.0;
        shape.width = 4.0;
        // Set directly because SetAngle would already snap 134.999999999 to 135; the exact 225
        // must come from the turn itself.
        shape.angle = c.angle;
        shape.TurnQuarter();
        EXPECT_EQ(shape.GetLength(), c.length_after) << c.kind << " " << c.angle;
        EXPECT_EQ(shape.GetWidth(), c.width_after) << c.kind << " " << c.angle;
        EXPECT_EQ(shape.GetAngle(), c.angle_after) << c.kind << " " << c.angle;
    }
}

TEST(GeLoopShape, TransformMovesOnlyTheCentre)
{
    GeLoopShape shape;
    shape.SetCentre(SPAposition(10.0, 20.0, 0.0));
    shape.angle = 30.0;
    // Nonzero, so a translation wrongly applied here would show.
    shape.localX = 1.0;
    shape.Transform(translate_transf(SPAvector(-100.0, -50.0, 0.0)));
    EXPECT_NEAR(shape.GetCentre().x(), -90.0, 1e-12);
    EXPECT_NEAR(shape.GetCentre().y(), -30.0, 1e-12);
    EXPECT_EQ(shape.GetAngle(), 30.0);
    EXPECT_EQ(shape.localX, 1.0);
}

TEST(GeLoopShape, SquareTestUsesTheSizeTolerance)
{
    GeLoopShape shape;
    shape.length = 10.0;
    // Off by 5e-7 passes and 2e-6 fails, far tighter than the record's starting tolerance of 0.05.
    shape.width = 10.0000005;
    EXPECT_TRUE(shape.IsSquare());
    shape.width = 10.000002;
    EXPECT_FALSE(shape.IsSquare());
}

}  // namespace
