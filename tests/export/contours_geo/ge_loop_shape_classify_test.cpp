/*
 * Checks how a closed loop of edges is recognised as a round hole, rectangle, slot or regular
 * polygon, and with which sizes, angle and centre. Loop builds the edges through chained calls and
 * owns them; classify() hands them to GeLoopShape::Classify with the origin and the X axis as
 * frame, and checks both the return value and the recognised flag. The order in which edges are
 * added is the order the classification sees, and several expected values depend on it. Later
 * tests add a placing transform and a transform on the owning body, which must carry the centre
 * and angle along.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/loop_shape/ge_loop_shape.h"
#include "export/contours_geo/punch_record_sets.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "punch_test_records.h"

namespace {

using XY = std::pair<double, double>;

// Free edges of one loop, deleted with the test.
class Loop {
public:
    Loop() = default;
    // The destructor deletes the edges, so a copy would delete them a second time.
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;
    // Once a body has been made, it owns the edges and takes them with it. Deleting them one by
    // one as well would free them twice.
    ~Loop()
    {
        if (body_ != nullptr)
            api_del_entity(body_);
        else
            for (EDGE* e : edges_)
                api_del_entity(e);
    }

    // Returns the loop itself so that calls can be chained; the chain's order becomes the order of
    // the edges.
    Loop& line(XY a, XY b)
    {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_line(SPAposition(a.first, a.second, 0), SPAposition(b.first, b.second, 0), e).ok());
        return add(e);
    }
    // Counter-clockwise from a0 to a1 (degrees) about the centre.
    Loop& arc(XY c, double r, double a0, double a1)
    {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_arc(SPAposition(c.first, c.second, 0), r, a0 * M_PI / 180, a1 * M_PI / 180, e).ok());
        return add(e);
    }
    // A closed spline through points of a circle.
    Loop& spline_circle(XY c, double r, int points)
    {
        std::vector<SPAposition> through;
        // The points stop one step short of the start, at 352.5 degrees for 48 points. The curve
        // closes itself, so the first point must not be repeated.
        for (int k = 0; k < points; ++k)
            through.emplace_back(c.first + r * std::cos(2 * M_PI * k / points),
                                 c.second + r * std::sin(2 * M_PI * k / points), 0);
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_spline(points, through.data(), nullptr, nullptr, e, true, true).ok());
        return add(e);
    }
    Loop& ellipse(XY c, double r, double ratio)
    {
        EDGE* e = nullptr;
        EXPECT_TRUE(
            api_curve_ellipse(SPAposition(c.first, c.second, 0), SPAposition(c.first + r, c.second, 0), ratio, 0, 0, e)
                .ok());
        return add(e);
    }
    // The closed polyline through the points.
    Loop& polygon(const std::vector<XY>& corners)
    {
        // The modulo leads the last corner back to the first, so four corners give four lines.
        for (std::size_t i = 0; i < corners.size(); ++i)
            line(corners[i], corners[(i + 1) % corners.size()]);
        return *this;
    }
    // Makes the edges a wire body and gives the body a transform.
    Loop& owned_by_body_with(const SPAtransf& transform)
    {
        // From here on body_ is set and the destructor deletes the body. The transform sits on the
        // body while the edges keep their own coordinates, so the classification has to fetch it
        // through the edges' owner.
        EXPECT_TRUE(api_make_ewire(static_cast<int>(edges_.size()), edges_.data(), body_).ok());
        EXPECT_TRUE(api_apply_transf(body_, transform).ok());
        return *this;
    }
    // Keeps the order of adding, which the classification relies on to walk the loop.
    ENTITY_LIST list() const
    {
        ENTITY_LIST l;
        for (EDGE* e : edges_)
            l.add(e);
        return l;
    }

private:
    Loop& add(EDGE* e)
    {
        edges_.push_back(e);
        return *this;
    }
    std::vector<EDGE*> edges_;
    BODY* body_ = nullptr;
};

// Pass false for a loop that must be rejected. The placing is the identity unless a test gives
// one, and the shape is returned either way so that the caller can look at its values.
GeLoopShape classify(const Loop& loop, bool expected = true, const SPAtransf& placing = SPAtransf())
{
    GeLoopShape shape;
    ENTITY_LIST edges = loop.list();
    EXPECT_EQ(shape.Classify(edges, SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0), placing), expected);
    EXPECT_EQ(shape.recognised, expected);
    return shape;
}

// The corners start at the lower right in local axes and run counter-clockwise. The first edge is
// therefore the one of size width, and it points 90 degrees further than the box is turned: a box
// at 30 has its first edge at 120.
std::vector<XY> turned_box(XY centre, double length, double width, double degrees)
{
    const double a = degrees * M_PI / 180;
    const double c = std::cos(a), s = std::sin(a);
    std::vector<XY> corners;
    for (XY local :
         {XY{length / 2, -width / 2}, {length / 2, width / 2}, {-length / 2, width / 2}, {-length / 2, -width / 2}})
        corners.push_back(
            {centre.first + c * local.first - s * local.second, centre.second + s * local.first + c * local.second});
    return corners;
}

void expect_centre(const GeLoopShape& shape, XY expected, const std::string& what)
{
    EXPECT_NEAR(shape.centre.x(), expected.first, 1e-9) << what;
    EXPECT_NEAR(shape.centre.y(), expected.second, 1e-9) << what;
}

TEST(GeLoopShapeClassify, RoundHoles)
{
    Loop circle;
    circle.arc({3, 4}, 5, 0, 0);
    Loop halves;
    // Two arcs with the same centre and radius must give the same result as the full circle.
    halves.arc({3, 4}, 5, 0, 180).arc({3, 4}, 5, 180, 360);
    for (const Loop* loop : {&circle, &halves}) {
        const GeLoopShape shape = classify(*loop);
        EXPECT_EQ(shape.shape, ge_shape_round);
        EXPECT_EQ(shape.kind, ge_shape_round);
        EXPECT_NEAR(shape.diameter, 10, 1e-12);
        EXPECT_EQ(shape.angle, 0);
        expect_centre(shape, {3, 4}, "round");
        EXPECT_NEAR(shape.localX, 3, 1e-12);
        EXPECT_NEAR(shape.localY, 4, 1e-12);
        EXPECT_TRUE(shape.frameSet);
    }
    Loop uneven;
    // The radii differ by 0.00001, which is already too much for a single round hole.
    uneven.arc({0, 0}, 5, 0, 180).arc({0, 0}, 5.00001, 180, 360);
    classify(uneven, false);
    Loop ellipse;
    ellipse.ellipse({0, 0}, 10, 0.5);
    classify(ellipse, false);
}

TEST(GeLoopShapeClassify, AClosedSplineOnACircleIsRound)
{
    Loop spline;
    spline.spline_circle({2, 1}, 5, 48);
    const GeLoopShape shape = classify(spline);
    EXPECT_EQ(shape.shape, ge_shape_round);
    // The spline meets the circle at its 48 points and strays slightly in between, hence the wide
    // margin for the diameter.
    EXPECT_NEAR(shape.diameter, 10, 1e-3);
    EXPECT_LT(distance_to_point(shape.centre, SPAposition(2, 1, 0)), 1e-5);
    GeLoopShape strict;
    // The same edges fail under a tolerance of 1e-12, which shows that the set tolerance decides
    // how far a spline may stray.
    strict.SetTolerance(1e-12);
    ENTITY_LIST edges = spline.list();
    EXPECT_FALSE(strict.Classify(edges, SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0)));
}

// Length is the size of the loop's first edge, even when that is the shorter one; width is the
// other side. Angle is the direction of the first edge, folded below 180 degrees.
struct RectangleCase {
    std::string what;
    std::vector<XY> corners;  // the loop runs from each corner to the next
    double length;
    double width;
    double angle;
};

TEST(GeLoopShapeClassify, Rectangles)
{
    // In the first case the edge runs at 180 degrees and folds to 0; in the second it runs at 270
    // and folds to 90, with 10 as the length. The last box is turned by -45.000001, so its first
    // edge points at 44.999999 and is expected as 45.
    const std::vector<RectangleCase> cases = {
        {"first edge along -X", {{40, 10}, {0, 10}, {0, 0}, {40, 0}}, 40, 10, 0},
        {"first edge 10 long", {{0, 10}, {0, 0}, {40, 0}, {40, 10}}, 10, 40, 90},
        {"first edge along +X", {{0, 0}, {40, 0}, {40, 10}, {0, 10}}, 40, 10, 0},
        {"turned by 30", turned_box({20, 5}, 40, 10, 30), 10, 40, 120},
        {"turned by 44.999999", turned_box({20, 5}, 40, 10, 44.999999 - 90), 10, 40, 45},
    };
    for (const RectangleCase& c : cases) {
        Loop loop;
        loop.polygon(c.corners);
        const GeLoopShape shape = classify(loop);
        EXPECT_EQ(shape.shape, ge_shape_rectangle) << c.what;
        EXPECT_EQ(shape.kind, ge_shape_rectangle) << c.what;
        EXPECT_NEAR(shape.length, c.length, 1e-9) << c.what;
        EXPECT_NEAR(shape.width, c.width, 1e-9) << c.what;
        EXPECT_NEAR(shape.angle, c.angle, 1e-9) << c.what;
        expect_centre(shape, {20, 5}, c.what);
    }
    Loop skewed;
    // Opposite sides are equal here, 40 and about 11.18, so only the corners that aren't square
    // can rule the loop out.
    skewed.polygon({{0, 0}, {40, 0}, {45, 10}, {5, 10}});
    classify(skewed, false);
}

// Compares with exact equality, so an angle that is merely close to 45 would fail here.
TEST(GeLoopShapeClassify, ExactEighthTurnsAreSnapped)
{
    Loop loop;
    loop.polygon(turned_box({0, 0}, 40, 10, 44.999999 - 90));
    EXPECT_EQ(classify(loop).angle, 45.0);
}

// Length is the distance between the arc centres, 20, and not the overall 28; width is twice the
// arc radius. The loop may start with a line or with an arc.
TEST(GeLoopShapeClassify, Slots)
{
    Loop slot;
    slot.line({-10, -4}, {10, -4}).arc({10, 0}, 4, -90, 90).line({10, 4}, {-10, 4}).arc({-10, 0}, 4, 90, 270);
    Loop from_arc;
    from_arc.arc({-10, 0}, 4, 90, 270).line({-10, -4}, {10, -4}).arc({10, 0}, 4, -90, 90).line({10, 4}, {-10, 4});
    for (const Loop* loop : {&slot, &from_arc}) {
        const GeLoopShape shape = classify(*loop);
        EXPECT_EQ(shape.shape, ge_shape_slot);
        EXPECT_EQ(shape.kind, ge_shape_slot);
        EXPECT_NEAR(shape.length, 20, 1e-9);
        EXPECT_NEAR(shape.width, 8, 1e-9);
        EXPECT_NEAR(shape.angle, 0, 1e-9);
        expect_centre(shape, {0, 0}, "slot");
    }
    // These are the same four edges, but neighbours in the list no longer meet. The classification
    // doesn't sort them, so the loop is rejected.
    Loop lines_then_arcs;
    lines_then_arcs.line({-10, -4}, {10, -4})
        .line({10, 4}, {-10, 4})
        .arc({10, 0}, 4, -90, 90)
        .arc({-10, 0}, 4, 90, 270);
    classify(lines_then_arcs, false);
}

// The corners run counter-clockwise from first_degrees in steps of 360 / n, so the second corner
// of a hexagon starting at 0 lies at 60.
std::vector<XY> regular(int n, double circumradius, XY centre, double first_degrees)
{
    std::vector<XY> corners;
    for (int k = 0; k < n; ++k) {
        const double a = (first_degrees + 360.0 * k / n) * M_PI / 180;
        corners.push_back({centre.first + circumradius * std::cos(a), centre.second + circumradius * std::sin(a)});
    }
    return corners;
}

TEST(GeLoopShapeClassify, RegularPolygons)
{
    Loop hexagon;
    hexagon.polygon(regular(6, 10, {5, 5}, 0));
    GeLoopShape shape = classify(hexagon);
    EXPECT_EQ(shape.shape, ge_shape_polygon);
    EXPECT_EQ(shape.sideCount, 6);
    EXPECT_NEAR(shape.diameter, 20, 1e-9);
    // The size across flats follows from the size across corners: 20 * cos(30 degrees).
    EXPECT_NEAR(shape.innerDiameter, 17.320508075688775, 1e-9);
    EXPECT_TRUE(shape.acrossCorners);
    EXPECT_NEAR(shape.angle, 60, 1e-9);  // towards the end of the first side
    EXPECT_EQ(shape.kind, 0);            // left as it was
    expect_centre(shape, {5, 5}, "hexagon");

    Loop triangle;
    triangle.polygon(regular(3, 4, {0, 0}, 10));
    shape = classify(triangle);
    EXPECT_EQ(shape.sideCount, 3);
    // The second corner lies at 10 + 120 degrees, and its direction from the centre is the angle.
    EXPECT_NEAR(shape.angle, 130, 1e-9);

    Loop square;
    square.polygon(regular(4, 5, {0, 0}, 45));
    // Four equal sides with square corners count as a rectangle, not as a polygon with sideCount
    // 4.
    EXPECT_EQ(classify(square).shape, ge_shape_rectangle);

    Loop uneven;
    // The sides differ, the first being 10 and the second about 9.43, so five corners alone don't
    // make a polygon.
    uneven.polygon({{0, 0}, {10, 0}, {15, 8}, {5, 12}, {-5, 8}});
    classify(uneven, false);
}

// The shape is first filled by a circle and then used again for an ellipse. Callers must look at
// recognised or the return value, since the sizes and the frame of the earlier success stay in
// place.
TEST(GeLoopShapeClassify, AFailureChangesOnlyTheRecognisedFlag)
{
    Loop circle;
    circle.arc({3, 4}, 5, 0, 0);
    GeLoopShape shape = classify(circle);
    Loop ellipse;
    ellipse.ellipse({0, 0}, 10, 0.5);
    ENTITY_LIST edges = ellipse.list();
    EXPECT_FALSE(shape.Classify(edges, SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0)));
    EXPECT_FALSE(shape.recognised);
    EXPECT_TRUE(shape.frameSet);
    EXPECT_NEAR(shape.diameter, 10, 1e-12);
    ENTITY_LIST none;
    // An empty list is a plain failure.
    EXPECT_FALSE(shape.Classify(none, SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0)));
}

// A pattern whose corner lies at (100, 50): the export shifts it to the
// origin. The recognised holes must land on the punch records that the
// export carried the same way, or they would be written twice (or nowhere).
TEST(GeLoopShapeClassify, RecognisedHolesLieInTheExportFrame)
{
    const SPAtransf placing = translate_transf(SPAvector(-100, -50, 0));
    GeoPunchRecordSets sets;
    sets.Append(1, std::make_unique<GeLoopShape>(make_round(ge_shape_round, 110, 60, 8)));
    sets.Append(3, std::make_unique<GeLoopShape>(make_punch(ge_shape_rectangle, 130, 70, 40, 10, 30)));
    // Moves the records once, so the punch at (110, 60) now lies at (10, 10). The loops below stay
    // in model coordinates and get the same transform through classify().
    sets.TransformPunchRecords(placing);

    Loop round;
    round.arc({110, 60}, 4, 0, 0);
    const GeLoopShape hole = classify(round, true, placing);
    EXPECT_LT(distance_to_point(hole.centre, sets.Array(1)[0]->centre), 1e-8);
    EXPECT_NEAR(hole.localX, 10, 1e-12);
    EXPECT_NEAR(hole.localY, 10, 1e-12);

    Loop rectangle;
    // The extra half turn leaves the outline as it is but starts the loop at another corner. The
    // first edge then points at 300 degrees, which folds to 120, and its size 10 becomes the
    // length.
    rectangle.polygon(turned_box({130, 70}, 40, 10, 30 + 180));
    GeLoopShape rectangular_hole = classify(rectangle, true, placing);
    EXPECT_LT(distance_to_point(rectangular_hole.centre, sets.Array(3)[0]->centre), 1e-8);
    EXPECT_NEAR(rectangular_hole.length, 10, 1e-9);
    EXPECT_NEAR(rectangular_hole.angle, 120, 1e-9);
    // Turned so that its length is the larger side, it is the punch's tool.
    rectangular_hole.TurnQuarter();
    // A half turn doesn't change a rectangle, so taking off 180 only brings the angle to the
    // punch's 30.
    rectangular_hole.SetAngle(rectangular_hole.angle - 180);
    EXPECT_NEAR(rectangular_hole.length, 40, 1e-9);
    EXPECT_NEAR(rectangular_hole.angle, sets.Array(3)[0]->angle, 1e-9);
}

// A body turned by 30 degrees: the hole's angle turns with it, as its
// centre does.
TEST(GeLoopShapeClassify, ATurnedBodyTurnsAngleAndCentreAlike)
{
    const SPAtransf turn = rotate_transf(30 * M_PI / 180, SPAvector(0, 0, 1));
    Loop loop;
    loop.polygon({{40, 10}, {0, 10}, {0, 0}, {40, 0}}).owned_by_body_with(turn);
    const GeLoopShape shape = classify(loop);
    // The unturned centre (20, 5) goes to about (14.82, 14.33).
    const SPAposition centre = SPAposition(20, 5, 0) * turn;
    expect_centre(shape, {centre.x(), centre.y()}, "turned");
    EXPECT_NEAR(shape.length, 40, 1e-9);
    EXPECT_NEAR(shape.width, 10, 1e-9);
    // The first edge runs along -X, which folds to 0, and the body adds its 30 degrees.
    EXPECT_NEAR(shape.angle, 30, 1e-9);

    Loop hexagon;
    hexagon.polygon(regular(6, 10, {0, 0}, 0)).owned_by_body_with(turn);
    // The second corner moves from 60 to 90 degrees with the body.
    EXPECT_NEAR(classify(hexagon).angle, 90, 1e-9);
}

}  // namespace
