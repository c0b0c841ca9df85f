// The unfold face record: its fresh state, the checks of its setters, copies,
// and the snap points it offers on a kernel-made plate with a round hole.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "sheet_metal_parts.h"
#include "unfold/geometry/ge_line.h"
#include "unfold_workflow/ge_unfold_face.h"

using unfold_workflow::GeUnfoldFace;
using unfold_workflow::ParameterRange;
using unfold_workflow::SnapKind;

namespace {

// Drives an unfold face record through its setters and getters, first with no kernel face at all
// and then on faces of sheet parts built by the kernel. The face tests pass a face and its snap
// settings in one SetFaceAndSettings call, then read the points and their kinds back from
// GetSnapPoints and compare them with coordinates worked out by hand. Setters with a trailing bool
// report whether they took the value, and true there asks for the snap points to be computed anew.
// The fixture builds a fresh plate per test, and the comparisons of positions share one tolerance.
constexpr double position_tolerance = 1e-9;

// A 50 x 40 plate, 2 thick, its top skin at z = 1, with a hole of radius 4
// about (20, 15).
SheetPartShape plate_shape()
{
    // Only the leg and the hole are set. The width of 40 and the thickness of 2 rest on what the
    // shape and make_sheet_part supply, so a change there moves the expected points.
    SheetPartShape shape;
    shape.legs = {50.0};
    shape.holes = {{0, 20.0, 15.0, 4.0}};
    return shape;
}

// Finds the face by its first left skin probe. The probe list must not be empty, which is why
// SetUp checks the body before it calls this.
FACE* top_face(const SheetPart& part) { return face_at(part.body, part.left_skin_probes.front()); }

// Returns the first edge whose curve is an ellipse, which is how the kernel stores circles too.
// The plate has one hole, so the first match is the right one; a face without such an edge gives
// null, and the caller has to check.
EDGE* circle_edge(FACE* face)
{
    ENTITY_LIST edges;
    api_get_edges(face, edges);
    // The list holds plain entities, so the type is tested before the cast to an edge.
    for (ENTITY* e : edges)
        if (is_EDGE(e) && is_ELLIPSE(static_cast<EDGE*>(e)->geometry()))
            return static_cast<EDGE*>(e);
    return nullptr;
}

// The kind is a plain int because GetSnapPoints hands kinds back as ints. Some tables below write
// the bare values: 1 for an end, 2 for a middle, 4 for a quadrant, 8 for a point on a curve.
struct ExpectedSnap {
    GePoint4 point;
    int kind;
};

// Every expected point is offered exactly once with its kind, and nothing else.
void expect_snaps(const GeUnfoldFace& record, const std::vector<ExpectedSnap>& expected)
{
    std::vector<int> kinds;
    const GePointArray points = record.GetSnapPoints(kinds);
    // Points and kinds are parallel lists, and the loop below uses the point's index on both, so
    // unequal lengths must stop the helper here.
    ASSERT_EQ(points.GetSize(), static_cast<int>(kinds.size()));
    EXPECT_EQ(points.GetSize(), static_cast<int>(expected.size()));
    for (const ExpectedSnap& e : expected) {
        // Counting the matches, rather than stopping at the first, exposes a point offered twice.
        // With equal sizes and one match per expected entry nothing else can be in the list,
        // provided the expected entries differ from one another.
        int found = 0;
        // Place and kind must agree together: a corner offered as a middle does not count as
        // found.
        for (int i = 0; i < points.GetSize(); ++i)
            if (points[i].DistanceTo(e.point) < position_tolerance && kinds[static_cast<std::size_t>(i)] == e.kind)
                ++found;
        EXPECT_EQ(found, 1) << "(" << e.point.x << ", " << e.point.y << ", " << e.point.z << ") kind " << e.kind;
    }
}

// The sides run from 0 to 50 in x and from 0 to 40 in y, so their middles lie at x = 25 and y =
// 20. The hole adds its own points in the tests, since where its edge starts is known only once
// the kernel has made it.
std::vector<ExpectedSnap> plate_corners_and_middles()
{
    return {
        {{0, 0, 1}, SnapKind::snap_end},   {{50, 0, 1}, SnapKind::snap_end}, {{50, 40, 1}, SnapKind::snap_end},
        {{0, 40, 1}, SnapKind::snap_end},  {{25, 0, 1}, SnapKind::snap_mid}, {{50, 20, 1}, SnapKind::snap_mid},
        {{25, 40, 1}, SnapKind::snap_mid}, {{0, 20, 1}, SnapKind::snap_mid},
    };
}

class GeUnfoldFaceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use face_
    // without checking it again.
    void SetUp() override
    {
        part_ = make_sheet_part(plate_shape());
        ASSERT_NE(part_.body, nullptr);
        face_ = top_face(part_);
        ASSERT_NE(face_, nullptr);
    }
    SheetPart part_;
    // Belongs to part_.body and is looked up again for each test, as the plate is built anew.
    FACE* face_ = nullptr;
};

// Pins the defaults that other tests lean on: a refused setter is recognised by the default still
// being there, and the copy test picks values that differ from these.
TEST(GeUnfoldFaceRecord, FreshRecordHasItsDefaults)
{
    GeUnfoldFace record;
    EXPECT_EQ(record.GetKind(), "");
    EXPECT_EQ(record.GetMode(), "CLOSED");
    EXPECT_EQ(record.GetSnapTypes(), 1);
    EXPECT_EQ(record.GetQuadrantDivisions(), 4);
    EXPECT_EQ(record.GetCurvePointCount(), 2);
    EXPECT_EQ(record.GetBendLineCount(), 24);
    EXPECT_DOUBLE_EQ(record.GetTolerance(), 0.01);
    EXPECT_EQ(record.GetSide(), 1);
    EXPECT_DOUBLE_EQ(record.GetSign(), 1.0);
    EXPECT_TRUE(record.GetShowBendLines());
    EXPECT_EQ(record.GetOwner(), 0u);
    EXPECT_EQ(record.GetPrevious(), nullptr);
    EXPECT_EQ(record.GetFace(), nullptr);
    EXPECT_EQ(record.GetSurface(), nullptr);
    EXPECT_FALSE(record.HasBendLines());
    EXPECT_FALSE(record.HasAxisLimits());
    EXPECT_FALSE(record.HasApex());
    EXPECT_FALSE(record.HasConnectionPoint());
    EXPECT_FALSE(record.HasConnectionLine());
    EXPECT_FALSE(record.IsReversed());
    EXPECT_TRUE(record.GetTransform().identity());
    EXPECT_TRUE(record.GetInverseTransform().identity());
    EXPECT_EQ(record.GetReferenceDirection(), GeVector3());
    ParameterRange range;
    EXPECT_FALSE(record.GetParameterRange(range));
    // The list starts with a stray 7 to show that GetSnapPoints empties the caller's list even
    // when the record has no face.
    std::vector<int> kinds{7};
    EXPECT_TRUE(record.GetSnapPoints(kinds).IsEmpty());
    EXPECT_TRUE(kinds.empty());
    EXPECT_TRUE(record.GetBendLineDirections().IsEmpty());
    std::vector<unsigned char> flags;
    EXPECT_FALSE(record.GetBendLineRealFlags(flags));
    EXPECT_FALSE(record.GetBendLineMarks(flags));
    EXPECT_EQ(record.GetFirstBendLine(), nullptr);
    EXPECT_EQ(record.GetLastBendLine(), nullptr);
}

// A refused value must return false and leave the stored one alone, so most refusals are followed
// by reading the old value back.
TEST(GeUnfoldFaceRecord, SettersRefuseOutOfRangeValues)
{
    GeUnfoldFace record;
    // The snap types are a bit mask. 31 is 1 + 2 + 4 + 8 + 16, all five bits set, while 0 selects
    // nothing and 32 lies beyond the highest bit, so the accepted range is 1 to 31.
    EXPECT_FALSE(record.SetSnapTypes(0, false));
    EXPECT_FALSE(record.SetSnapTypes(32, false));
    EXPECT_EQ(record.GetSnapTypes(), 1);
    EXPECT_TRUE(record.SetSnapTypes(31, false));
    EXPECT_EQ(record.GetSnapTypes(), 31);

    EXPECT_FALSE(record.SetQuadrantDivisions(3, false));
    EXPECT_TRUE(record.SetQuadrantDivisions(6, false));  // no quarter-turn check here
    EXPECT_EQ(record.GetQuadrantDivisions(), 6);

    EXPECT_FALSE(record.SetCurvePointCount(1, false));
    EXPECT_EQ(record.GetCurvePointCount(), 2);

    // Three is the smallest count this setter takes. SetFaceAndSettings applies another limit and
    // lets 2 through, as the next test shows.
    EXPECT_FALSE(record.SetBendLineCount(2, false));
    EXPECT_EQ(record.GetBendLineCount(), 24);
    EXPECT_TRUE(record.SetBendLineCount(3, false));

    // The size is tested without its sign, but the value is stored with it: -0.5 passes and reads
    // back as -0.5, while 5e-9 is too small.
    EXPECT_FALSE(record.SetTolerance(5e-9, false));
    EXPECT_TRUE(record.SetTolerance(-0.5, false));  // magnitude test
    EXPECT_DOUBLE_EQ(record.GetTolerance(), -0.5);

    EXPECT_FALSE(record.SetSide(3, false));
    EXPECT_FALSE(record.SetSide(0, false));
    EXPECT_EQ(record.GetSide(), 1);
    EXPECT_TRUE(record.SetSide(2, false));
    EXPECT_EQ(record.GetSide(), 2);
}

TEST_F(GeUnfoldFaceTest, FaceAndSettingsTakeTheirOwnChecks)
{
    GeUnfoldFace record;
    // Eight differs from the default of 4, so the check below can tell a kept value from one that
    // was reset.
    record.SetQuadrantDivisions(8, false);
    // 6 is no whole number of quarter turns; a bend line count of 2 passes here.
    record.SetFaceAndSettings(face_, 0, 6, 1, 2);
    // The values are judged one by one, and a refused one does not hold back the others. Snap
    // types 0, divisions 6 and curve points 1 are refused and leave 1, 8 and 2, while the face and
    // the bend line count of 2 are stored.
    EXPECT_EQ(record.GetFace(), face_);
    EXPECT_EQ(record.GetSnapTypes(), 1);
    EXPECT_EQ(record.GetQuadrantDivisions(), 8);
    EXPECT_EQ(record.GetCurvePointCount(), 2);
    EXPECT_EQ(record.GetBendLineCount(), 2);

    // The settings here would pass by themselves, but a null face makes the whole call do nothing:
    // the snap types stay 1 instead of becoming 3.
    record.SetFaceAndSettings(nullptr, 3, 12, 5, 10);
    EXPECT_EQ(record.GetFace(), face_);
    EXPECT_EQ(record.GetSnapTypes(), 1);

    record.SetFace(nullptr, true);
    EXPECT_EQ(record.GetFace(), face_);
}

// The fields are given values unlike those of a fresh record, so a field left out of the copy
// would show its default and fail.
TEST(GeUnfoldFaceRecord, CopyKeepsEveryField)
{
    GeUnfoldFace previous;
    GeUnfoldFace record;
    record.SetOwner(77);
    // The link to the previous record is copied as a pointer, so the copy refers to the same
    // record. It is declared first and therefore outlives both.
    record.SetPrevious(&previous);
    record.SetMode("MANUAL");
    // 11 is 1 + 2 + 8, a mix of bits that a copy cannot reach by chance from the default of 1.
    record.SetSnapTypes(11, false);
    record.SetQuadrantDivisions(8, false);
    record.SetCurvePointCount(5, false);
    record.SetBendLineCount(12, false);
    record.SetTolerance(0.25, false);
    record.SetSide(2, false);
    record.SetSign(-1.0);
    record.SetReversed(true);
    record.SetShowBendLines(false);
    record.SetConnectionPoint({1, 2, 3});
    record.SetConnectionLine({4, 5, 6}, {7, 8, 9});
    // The flag says that the third point, the apex, is given. HasApex and GetApex read it back
    // from the copy.
    record.SetAxisLimits({1, 0, 0}, {2, 0, 0}, true, {3, 0, 0});
    // The six numbers fill the range in the order of its members; the checks below read the first,
    // u_start, and the last, v_length, so a shifted copy would be noticed.
    record.SetParameterRange({0.1, 0.9, 0.8, 0.2, 0.7, 0.5});
    record.SetChainPoints({GePoint4(1, 1, 1), GePoint4(2, 2, 2), GePoint4(3, 3, 3), GePoint4(4, 4, 4)});

    const GeUnfoldFace copy = record;
    EXPECT_EQ(copy.GetOwner(), 77u);
    EXPECT_EQ(copy.GetPrevious(), &previous);
    EXPECT_EQ(copy.GetMode(), "MANUAL");
    EXPECT_EQ(copy.GetSnapTypes(), 11);
    EXPECT_EQ(copy.GetQuadrantDivisions(), 8);
    EXPECT_EQ(copy.GetCurvePointCount(), 5);
    EXPECT_EQ(copy.GetBendLineCount(), 12);
    EXPECT_DOUBLE_EQ(copy.GetTolerance(), 0.25);
    EXPECT_EQ(copy.GetSide(), 2);
    EXPECT_DOUBLE_EQ(copy.GetSign(), -1.0);
    EXPECT_TRUE(copy.IsReversed());
    EXPECT_FALSE(copy.GetShowBendLines());
    ASSERT_TRUE(copy.HasConnectionPoint());
    EXPECT_DOUBLE_EQ(copy.GetConnectionPoint().z, 3.0);
    ASSERT_TRUE(copy.HasConnectionLine());
    EXPECT_DOUBLE_EQ(copy.GetConnectionStart().x, 4.0);
    EXPECT_DOUBLE_EQ(copy.GetConnectionEnd().z, 9.0);
    ASSERT_TRUE(copy.HasAxisLimits());
    EXPECT_DOUBLE_EQ(copy.GetAxisLimitA().x, 1.0);
    EXPECT_DOUBLE_EQ(copy.GetAxisLimitB().x, 2.0);
    ASSERT_TRUE(copy.HasApex());
    EXPECT_DOUBLE_EQ(copy.GetApex().x, 3.0);
    ParameterRange range;
    ASSERT_TRUE(copy.GetParameterRange(range));
    EXPECT_DOUBLE_EQ(range.u_start, 0.1);
    EXPECT_DOUBLE_EQ(range.v_length, 0.5);
    EXPECT_DOUBLE_EQ(copy.GetChainPoints()[3].y, 4.0);
}

TEST_F(GeUnfoldFaceTest, CopyKeepsTheFaceAndItsSnapPoints)
{
    GeUnfoldFace record;
    record.SetFaceAndSettings(face_, SnapKind::snap_end | SnapKind::snap_mid, 4, 2, 24);
    const GeUnfoldFace copy = record;
    EXPECT_EQ(copy.GetFace(), face_);
    EXPECT_TRUE(copy.GetTransform() == record.GetTransform());
    std::vector<int> kinds, copied_kinds;
    const GePointArray points = record.GetSnapPoints(kinds);
    const GePointArray copied = copy.GetSnapPoints(copied_kinds);
    // The loop below indexes both lists by the same number, so the sizes have to agree first.
    ASSERT_EQ(copied.GetSize(), points.GetSize());
    EXPECT_EQ(copied_kinds, kinds);
    // The distance must be exactly zero and the order the same, so the copy has to offer the very
    // points of its source without any rounding between them.
    for (int i = 0; i < points.GetSize(); ++i)
        EXPECT_EQ(copied[i].DistanceTo(points[i]), 0.0);
}

TEST_F(GeUnfoldFaceTest, SnapPointsOfThePlateTopFace)
{
    EDGE* circle = circle_edge(face_);
    ASSERT_NE(circle, nullptr);
    // The hole's quadrants are quarter turns from where its edge starts, about
    // the hole's centre; the start itself is already offered as an end point.
    const GePoint4 centre(20, 15, 1);
    // The start is read from the kernel's edge instead of being assumed, since the quadrants are
    // counted from it. The two checks that follow make sure it lies on the hole's rim in the top
    // skin.
    const GePoint4 start(circle->start_pos());
    ASSERT_NEAR(start.DistanceTo(centre), 4.0, position_tolerance);
    ASSERT_NEAR(start.z, 1.0, position_tolerance);
    const GeVector3 radial = start.Subtract(centre);
    // The radius turned a quarter turn counter-clockwise about z. Were the start at (24, 15),
    // radial would be (4, 0) and across (0, 4), and the quadrants would fall at (20, 19), (16, 15)
    // and (20, 11).
    const GeVector3 across(-radial.y, radial.x, 0.0);

    struct Case {
        int types;
        std::vector<ExpectedSnap> expected;
    };
    // The hole's edge is closed, so its start and end are one point: four corners and that point
    // make five ends.
    std::vector<ExpectedSnap> ends = {{{0, 0, 1}, 1}, {{50, 0, 1}, 1}, {{50, 40, 1}, 1}, {{0, 40, 1}, 1}, {start, 1}};
    std::vector<ExpectedSnap> ends_and_middles = plate_corners_and_middles();
    ends_and_middles.push_back({start, 1});
    // Nine ends and middles plus three quadrants make twelve. The start is listed once, as an end,
    // although it is a quadrant as well.
    std::vector<ExpectedSnap> all = ends_and_middles;
    all.push_back({centre.AddVector(across), SnapKind::snap_quadrant});
    all.push_back({centre.AddVector(radial.Negated()), SnapKind::snap_quadrant});
    all.push_back({centre.AddVector(across.Negated()), SnapKind::snap_quadrant});
    // With no end snaps asked for, the start is offered as a quadrant instead. The other three are
    // copied from the tail of the full list, from index 9 on.
    std::vector<ExpectedSnap> quadrants_only = {{start, 4}};
    for (std::size_t i = ends_and_middles.size(); i < all.size(); ++i)
        quadrants_only.push_back(all[i]);

    const std::vector<Case> cases = {
        {SnapKind::snap_end, ends},
        {SnapKind::snap_end | SnapKind::snap_mid, ends_and_middles},
        {SnapKind::snap_end | SnapKind::snap_mid | SnapKind::snap_quadrant, all},
        {SnapKind::snap_quadrant, quadrants_only},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        // A new record per case keeps the points of one mask from reaching the next.
        GeUnfoldFace record;
        record.SetFaceAndSettings(face_, c.types, 4, 2, 24);
        expect_snaps(record, c.expected);
    }
}

TEST_F(GeUnfoldFaceTest, PointsAlongTheEdges)
{
    GeUnfoldFace record;
    record.SetFaceAndSettings(face_, SnapKind::snap_on_curve, 4, 3, 24);
    std::vector<int> kinds;
    const GePointArray points = record.GetSnapPoints(kinds);
    // Three along each side of the plate (the corners shared), three around
    // the closed hole.
    ASSERT_EQ(points.GetSize(), 8 + 3);
    for (int kind : kinds)
        EXPECT_EQ(kind, SnapKind::snap_on_curve);
    for (int i = 0; i < points.GetSize(); ++i) {
        // The place is checked loosely: a point passes if its x or y lies on a line of the outline
        // or if it is 4 from the hole's centre. The exact count above carries the rest.
        const GePoint4& p = points[i];
        const double to_hole = p.DistanceTo({20, 15, 1});
        const bool on_outline = std::fabs(p.x) < position_tolerance || std::fabs(p.x - 50) < position_tolerance ||
                                std::fabs(p.y) < position_tolerance || std::fabs(p.y - 40) < position_tolerance;
        EXPECT_TRUE(on_outline || std::fabs(to_hole - 4.0) < position_tolerance) << p.x << ", " << p.y;
    }
}

// The record's points are read after each change to see which calls computed them anew. The counts
// go from 5 (four corners and the hole's start) to 9 with the four middles added.
TEST_F(GeUnfoldFaceTest, SettingChangesRecomputeOnlyWhenAccepted)
{
    GeUnfoldFace record;
    record.SetFaceAndSettings(face_, SnapKind::snap_end, 4, 2, 24);
    std::vector<int> kinds;
    EXPECT_EQ(record.GetSnapPoints(kinds).GetSize(), 5);
    EXPECT_TRUE(record.SetSnapTypes(SnapKind::snap_end | SnapKind::snap_mid, true));
    EXPECT_EQ(record.GetSnapPoints(kinds).GetSize(), 9);
    // Six divisions are stored but give no quadrant points.
    EXPECT_TRUE(record.SetQuadrantDivisions(6, false));
    // The six divisions were stored without recomputing, so their effect shows only here, when
    // accepted snap types ask for new points.
    EXPECT_TRUE(record.SetSnapTypes(SnapKind::snap_quadrant, true));
    EXPECT_EQ(record.GetSnapPoints(kinds).GetSize(), 0);
    // A refused side must leave the points as they are, even though the call asks for them to be
    // computed anew.
    EXPECT_FALSE(record.SetSide(3, true));
    EXPECT_EQ(record.GetSnapPoints(kinds).GetSize(), 0);
    // The face analysis is not available, so bend line ends add nothing.
    EXPECT_TRUE(record.SetSnapTypes(SnapKind::snap_on_face, true));
    EXPECT_EQ(record.GetSnapPoints(kinds).GetSize(), 0);
    EXPECT_FALSE(record.HasBendLines());
    GePointArray starts, ends;
    // The outputs hold one entry beforehand, so a size of still 1 shows that GetBendLines leaves
    // the caller's lists alone when there are no bend lines.
    starts.Add({9, 9, 9});
    std::vector<double> angles{1.0};
    std::vector<unsigned char> flips{1};
    record.GetBendLines(starts, ends, angles, flips);
    EXPECT_EQ(starts.GetSize(), 1);
    EXPECT_EQ(angles.size(), 1u);
}

// The bend of the bent plate's inner skin: a quarter of a circle of radius 3
// about the line x = 50, z = 4, from z = 1 below the bend to x = 53 beside it.
TEST(GeUnfoldFaceBend, SnapPointsOfTheBendFace)
{
    const SheetPart part = make_sheet_part(bent_plate_shape());
    ASSERT_NE(part.body, nullptr);
    // The probes follow the skin from leg to bend to leg, so index 1 is the first bend.
    FACE* bend = face_at(part.body, part.left_skin_probes[1]);
    ASSERT_NE(bend, nullptr);
    // The middle of the arc lies at 45 degrees, where both offsets from the axis are 3 / sqrt(2),
    // about 2.1213. That puts it at x = 52.1213 and z = 1.8787.
    const double half = 3.0 / std::numbers::sqrt2;
    const GePoint4 arc_middle_near(50.0 + half, 0.0, 4.0 - half);
    const GePoint4 arc_middle_far(50.0 + half, 40.0, 4.0 - half);
    struct Case {
        int types;
        std::vector<ExpectedSnap> expected;
    };
    // Four edges with three points each give twelve, and the four corners shared by two edges
    // bring that down to eight. In the last case just the straight edges have a middle point: the
    // arcs offer none of kind 2, although points along a curve do include their middles.
    const std::vector<Case> cases = {
        // The quadrants of the rims that lie on the arcs are their two ends.
        {SnapKind::snap_quadrant, {{{50, 0, 1}, 4}, {{53, 0, 4}, 4}, {{50, 40, 1}, 4}, {{53, 40, 4}, 4}}},
        // Three points along each edge: the ends and the middle.
        {SnapKind::snap_on_curve,
         {{{50, 0, 1}, 8},
          {{50, 20, 1}, 8},
          {{50, 40, 1}, 8},
          {{53, 0, 4}, 8},
          {{53, 20, 4}, 8},
          {{53, 40, 4}, 8},
          {arc_middle_near, 8},
          {arc_middle_far, 8}}},
        {SnapKind::snap_end | SnapKind::snap_mid,
         {{{50, 0, 1}, 1}, {{50, 40, 1}, 1}, {{53, 0, 4}, 1}, {{53, 40, 4}, 1}, {{50, 20, 1}, 2}, {{53, 20, 4}, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        GeUnfoldFace record;
        // The curve point count is 3 here, which is what brings in the middle of each edge for the
        // points along curves.
        record.SetFaceAndSettings(bend, c.types, 4, 3, 24);
        expect_snaps(record, c.expected);
    }
}

}  // namespace
