// Laying a plane face flat: the rigid motion, curves of every class, bend
// lines, extra points, and faces that cannot be laid flat.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ge_test_support.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

// A plane frame: point (a, b) of the face is origin + a u + b v; u x v = n.
struct Frame {
    GePoint4 origin;
    // These must stay unit length and mutually perpendicular: At adds a and b times them, and only
    // then do distances and areas measured in (a, b) hold in space.
    GeVector3 u, v, n;

    GePoint4 At(double a, double b) const { return origin.AddVector(u.Scaled(a)).AddVector(v.Scaled(b)); }
};

// The normal (1, 2, 3) lines up with no axis, so a result that is right only for an axis-parallel
// plane shows up. Crossing z with n gives u along (-2, 1, 0), which is horizontal; a normal along
// z would make that product zero and leave no direction to normalize. Taking v as n x u is what
// makes u x v come out as n.
Frame tilted_frame()
{
    Frame f;
    f.origin = {3, -7, 11};
    f.n = GeVector3(1, 2, 3).Normalized();
    f.u = GeVector3(0, 0, 1).Cross(f.n).Normalized();
    f.v = f.n.Cross(f.u);
    return f;
}

std::unique_ptr<GeArc> arc(const Frame& f, double ca, double cb, double r, double a0, double b0, double a1, double b1,
                           bool against_normal)
{
    // The two zero angles are placeholders. The real ones are derived from points, so a caller
    // need not know where the arc's own zero direction lies, which matters once the normal is
    // negated.
    auto a = std::make_unique<GeArc>(f.At(ca, cb), r, against_normal ? f.n.Negated() : f.n, 0.0, 0.0);
    a->SetStartAngleFromPoint(f.At(a0, b0));
    a->SetEndAngleFromPoint(f.At(a1, b1));
    return a;
}

// The index wraps round, so the last point is joined to the first: four points give four lines.
// Repeating the first point at the end of the list would add a line of zero length.
std::unique_ptr<GeBoundedCurve> lines(const Frame& f, const std::vector<std::pair<double, double>>& p)
{
    auto loop = std::make_unique<GeBoundedCurve>();
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& [a0, b0] = p[i];
        const auto& [a1, b1] = p[(i + 1) % p.size()];
        loop->AddCurve(std::make_unique<GeLine>(f.At(a0, b0), f.At(a1, b1)));
    }
    return loop;
}

// A 100 x 60 plate with a round hole of radius 5 and a slot 20 long, 10 wide
// (one of its ends an arc turning against the face normal).
std::unique_ptr<GePlaneSurface> plate_with_holes(const Frame& f)
{
    auto s = std::make_unique<GePlaneSurface>();
    s->SetNormal(f.n);
    s->AddLoop(lines(f, {{0, 0}, {100, 0}, {100, 60}, {0, 60}}));
    auto hole = std::make_unique<GeBoundedCurve>();
    hole->AddCurve(std::make_unique<GeCircle>(f.At(20, 20), 5.0, f.n));
    s->AddLoop(std::move(hole));
    auto slot = std::make_unique<GeBoundedCurve>();
    slot->AddCurve(std::make_unique<GeLine>(f.At(40, 30), f.At(60, 30)));
    slot->AddCurve(arc(f, 60, 35, 5, 60, 30, 60, 40, false));
    slot->AddCurve(std::make_unique<GeLine>(f.At(60, 40), f.At(40, 40)));
    // With the negated normal this arc runs from (40, 30) through (35, 35) to (40, 40), bulging
    // out of the slot like the other end. The line before it also ends at (40, 40), so this arc is
    // stored against the direction of travel round the loop, and area and length have to cope with
    // that.
    slot->AddCurve(arc(f, 40, 35, 5, 40, 30, 40, 40, true));
    s->AddLoop(std::move(slot));
    return s;
}

// Angle from start to end in the arc's own turning direction, in the range above 0 up to a full
// turn. From 270 to 90 degrees the difference is -180, and adding a turn gives 180. Equal angles
// count as a full circle, not as an empty arc.
double sweep(const GeArc& a)
{
    double s = std::fmod(a.GetEndAngle() - a.GetStartAngle(), ge::two_pi);
    if (s <= 0.0)
        s += ge::two_pi;
    return s;
}

// Measures from radii and angles instead of asking the loop, so it serves as an independent check.
// A curve of any other class adds nothing to the sum.
double loop_length(const GeBoundedCurve& loop)
{
    double length = 0.0;
    for (int i = 0; i < loop.GetCurveCount(); ++i) {
        const GeCurve* c = loop.GetCurve(i);
        if (const auto* l = dynamic_cast<const GeLine*>(c))
            length += l->GetLength();
        else if (const auto* a = dynamic_cast<const GeArc*>(c))
            length += a->GetRadius() * sweep(*a);
        else if (const auto* k = dynamic_cast<const GeCircle*>(c))
            length += ge::two_pi * k->GetRadius();
    }
    return length;
}

// The corners run counterclockwise seen from +z whatever normal is given. The first line starts at
// (2, 3, z) and runs 4 along x; the tests below rely on that line to predict where the flat lands.
std::unique_ptr<GePlaneSurface> square_at_height(const GeVector3& normal, double z)
{
    auto s = std::make_unique<GePlaneSurface>();
    s->SetNormal(normal);
    auto loop = std::make_unique<GeBoundedCurve>();
    const GePoint4 p[4] = {{2, 3, z}, {6, 3, z}, {6, 5, z}, {2, 5, z}};
    for (int i = 0; i < 4; ++i)
        loop->AddCurve(std::make_unique<GeLine>(p[i], p[(i + 1) % 4]));
    s->AddLoop(std::move(loop));
    return s;
}

// A curve of no class the flat can hold.
class UnknownCurve : public GeCurve {
public:
    // The class has no state of its own, so a new object is already a complete copy.
    std::unique_ptr<GeCurve> CloneCurve() const override { return std::make_unique<UnknownCurve>(); }
};

class PlaneUnfold : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, because gtest creates a new fixture
    // object for every test.
    services::ScopedTestProfile profile;
};

TEST_F(PlaneUnfold, APlateWithHolesKeepsItsAreasAndLoopLengths)
{
    const Frame f = tilted_frame();
    const auto face = plate_with_holes(f);
    GePointArray mapped;
    const auto flat = face->Unfold({}, mapped, 1.5);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->GetLoopCount(), 3);
    EXPECT_EQ(flat->m_state, 8);
    EXPECT_TRUE(flat->GetNormal().IsEqual(GeVector3(0, 0, 1), 1e-12));

    // The plate is 100 x 60. The slot is a 20 x 10 rectangle plus two half discs of radius 5,
    // hence 200 + 25 pi; its outline is two lines of 20 plus two half circles, hence 40 + 10 pi.
    const double areas[3] = {6000.0, 25.0 * ge::pi, 200.0 + 25.0 * ge::pi};
    const double lengths[3] = {320.0, 10.0 * ge::pi, 40.0 + 10.0 * ge::pi};
    for (int l = 0; l < 3; ++l) {
        const GeBoundedCurve& source = *face->GetLoop(l);
        const GeBoundedCurve& laid = *flat->GetLoop(l);
        // The source loop is measured as well as the flat one, so a mistake in building the plate
        // is told apart from a mistake in unfolding it. The area tolerance is relative: 6e-6 for
        // the plate's 6000.
        EXPECT_NEAR(source.GetArea(f.n), areas[l], 1e-9 * areas[l]) << l;
        EXPECT_NEAR(laid.GetArea({0, 0, 1}), areas[l], 1e-9 * areas[l]) << l;
        EXPECT_NEAR(loop_length(source), lengths[l], 1e-9) << l;
        EXPECT_NEAR(loop_length(laid), lengths[l], 1e-9) << l;
        GePoint4 lo, hi;
        laid.GetBoundingBox(lo, hi);
        EXPECT_NEAR(lo.z, 0.0, 1e-12);
        EXPECT_NEAR(hi.z, 0.0, 1e-12);
    }
    // The first line starts at the origin and runs along the flat x axis
    // (u, the face's first axis, maps onto x).
    const auto* first = static_cast<const GeLine*>(flat->GetLoop(0)->GetCurve(0));
    expect_point(first->GetStart(), 0, 0, 0);
    expect_point(first->GetEnd(), 100, 0, 0);
    // The slot's arcs lie where the slot's lines end, whatever their normal.
    for (int i : {1, 3}) {
        // The cast relies on the flat keeping the order in which the slot's curves were added:
        // line, arc, line, arc.
        const auto* a = static_cast<const GeArc*>(flat->GetLoop(2)->GetCurve(i));
        GePoint4 s, e;
        ASSERT_TRUE(a->GetStartPoint(s) && a->GetEndPoint(e));
        // The ends lie at b = 30 and b = 40. The absolute value is taken because only their
        // distance matters, not which end is the higher one.
        EXPECT_NEAR(std::fabs(s.y - e.y), 10.0, 1e-9);
        EXPECT_NEAR(sweep(*a), ge::pi, 1e-9);
    }
    // (50, 10) is solid plate, (20, 20) is the centre of the round hole and (50, 35) the middle of
    // the slot, so inner loops must count as openings.
    EXPECT_TRUE(flat->IsPointInFace({50, 10, 0}));
    EXPECT_FALSE(flat->IsPointInFace({20, 20, 0}));
    EXPECT_FALSE(flat->IsPointInFace({50, 35, 0}));
    // Measured along the curve an arc would be 5 pi, about 15.7; its chord of 10 is below the
    // slot's lines of 20 and the plate's sides.
    EXPECT_DOUBLE_EQ(flat->GetShortestCurveLength(), 10.0);  // the arcs' chords
}

TEST_F(PlaneUnfold, TheRigidMotionForEachFacingOfThePlane)
{
    // Square (2,3)-(6,5) at z = 5; an extra point (7, 9, 8) moves along
    // (its z is kept, not flattened).
    struct Case {
        const char* name;
        GeVector3 normal;
        bool flipped;
        GePoint4 far_corner;  // (6, 5, 5) in the flat
        GePoint4 extra;
    };
    // For +z the motion is a plain shift by (-2, -3, -5), taking (6, 5, 5) to (4, 2, 0). For -z a
    // half turn about y follows, which negates x and z and keeps y. Flipping a +z face must give
    // the same result as a -z normal.
    const Case cases[] = {
        {"normal +z", {0, 0, 1}, false, {4, 2, 0}, {5, 6, 3}},
        {"normal -z", {0, 0, -1}, false, {-4, 2, 0}, {-5, 6, -3}},
        {"flipped +z", {0, 0, 1}, true, {-4, 2, 0}, {-5, 6, -3}},
    };
    for (const Case& c : cases) {
        auto face = square_at_height(c.normal, 5.0);
        face->SetFlipped(c.flipped);
        GePointArray extra, mapped;
        extra.Add({7, 9, 8});
        // This is the start of the face's first line, the point that goes to the origin in all
        // three cases.
        extra.Add({2, 3, 5});
        const auto flat = face->Unfold(extra, mapped, 0.0);
        ASSERT_NE(flat, nullptr) << c.name;
        const auto* third = static_cast<const GeLine*>(flat->GetLoop(0)->GetCurve(2));
        expect_point(third->GetStart(), c.far_corner.x, c.far_corner.y, c.far_corner.z);
        ASSERT_EQ(mapped.GetSize(), 2) << c.name;
        expect_point(mapped[0], c.extra.x, c.extra.y, c.extra.z);
        expect_point(mapped[1], 0, 0, 0);
        // The facing is already worked into the motion, so the flat must not carry the flag on;
        // otherwise it would be applied twice.
        EXPECT_FALSE(flat->IsFlipped());
    }
}

TEST_F(PlaneUnfold, AFirstArcPutsItsCentreAtTheOrigin)
{
    GePlaneSurface face;
    face.SetNormal({0, 0, 1});
    auto loop = std::make_unique<GeBoundedCurve>();
    // Half a circle from (14, 10) over the top to (6, 10). Once the centre is at the origin these
    // ends become (4, 0) and (-4, 0), and the closing line starts at the latter.
    loop->AddCurve(std::make_unique<GeArc>(GePoint4(10, 10, 2), 4.0, GeVector3(0, 0, 1), 0.0, ge::pi));
    loop->AddCurve(std::make_unique<GeLine>(GePoint4(6, 10, 2), GePoint4(14, 10, 2)));
    face.AddLoop(std::move(loop));
    GePointArray mapped;
    const auto flat = face.Unfold({}, mapped, 0.0);
    ASSERT_NE(flat, nullptr);
    const auto* a = static_cast<const GeArc*>(flat->GetLoop(0)->GetCurve(0));
    expect_point(a->GetCentre(), 0, 0, 0);
    GePoint4 s;
    ASSERT_TRUE(a->GetStartPoint(s));
    expect_point(s, 4, 0, 0);
    const auto* l = static_cast<const GeLine*>(flat->GetLoop(0)->GetCurve(1));
    expect_point(l->GetStart(), -4, 0, 0);
}

TEST_F(PlaneUnfold, MarkedBendLinesBecomeExtraLinesOfTheBendingInformation)
{
    struct Case {
        std::vector<unsigned char> marks;
        int lines;
    };
    const Case cases[] = {{{1, 0, 1}, 2}, {{1, 1}, 0}, {{0, 0, 0}, 0}};
    for (const Case& c : cases) {
        auto face = square_at_height({0, 0, 1}, 5.0);
        GePointArray starts, ends;
        for (int i = 0; i < 3; ++i) {
            starts.Add({2.0 + i, 3, 5});
            ends.Add({2.0 + i, 5, 5});
        }
        face->SetBendLines(starts, ends, {0.1, 0.2, 0.3}, {7, 8, 9}, {1, 1, 1});
        face->SetBendLineMarks(c.marks);
        GePointArray mapped;
        const auto flat = face->Unfold({}, mapped, 1.25);
        ASSERT_NE(flat, nullptr);
        if (c.lines == 0) {
            // With nothing marked the flat has no bending information object, so callers must ask
            // before reading it.
            EXPECT_FALSE(flat->HasBendingInformation());
            continue;
        }
        ASSERT_TRUE(flat->HasBendingInformation());
        const GeBendingInformation& info = *flat->GetBendingInformation();
        ASSERT_EQ(info.GetExtraLineCount(), c.lines);
        EXPECT_DOUBLE_EQ(info.extra_line_angles[0], 0.1);
        EXPECT_DOUBLE_EQ(info.extra_line_angles[1], 0.3);
        EXPECT_EQ(info.extra_line_flags[1], 9);
        EXPECT_DOUBLE_EQ(info.extra_line_radii[1], 1.25);
        EXPECT_DOUBLE_EQ(info.extra_line_factors[1], 1.0);
        expect_point(info.extra_lines[1]->GetStart(), 2, 0, 0);
        expect_point(info.extra_lines[1]->GetEnd(), 2, 2, 0);
    }
}

TEST_F(PlaneUnfold, ACurveThatCannotBeLaidFlatFailsNamingTheFace)
{
    auto face = square_at_height({0, 0, 1}, 0.0);
    face->m_id = 17;
    // Added after four good lines, so the failure has to come from a later curve and still discard
    // the whole flat.
    face->GetLoop(0)->AddCurve(std::make_unique<UnknownCurve>());
    GePointArray mapped;
    std::string error;
    EXPECT_EQ(face->Unfold({}, mapped, 0.0, &error), nullptr);
    EXPECT_NE(error.find("face 17"), std::string::npos) << error;
}

}  // namespace
