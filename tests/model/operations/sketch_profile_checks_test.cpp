#include "model/operations/sketch_profile_checks.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "../objects/objects_test_support.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <cmath>
#include <string>
#include <vector>

namespace {

SPAposition xy(double x, double y) { return SPAposition(x, y, 0.0); }

// A profile of straight segments through the points.
SketchProfile polygon(const std::vector<SPAposition>& points)
{
    SketchProfile profile;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const SPAposition& a = points[i];
        const SPAposition& b = points[(i + 1) % n];
        profile.P.push_back(a);
        profile.C.push_back(a + 0.5 * (b - a));
        profile.M.push_back(a + 0.5 * (b - a));
        profile.R.push_back(0.0);
    }
    return profile;
}

// Segment i of the profile becomes an arc about the centre through the middle point.
void make_arc(SketchProfile& profile, int i, const SPAposition& centre, const SPAposition& middle)
{
    profile.C[i] = centre;
    profile.M[i] = middle;
    profile.R[i] = distance_to_point(profile.P[i], centre);
}

void expect_near(const SPAposition& got, const SPAposition& want)
{
    EXPECT_NEAR(got.x(), want.x(), 1e-9);
    EXPECT_NEAR(got.y(), want.y(), 1e-9);
    EXPECT_NEAR(got.z(), want.z(), 1e-9);
}

TEST(SketchProfileSelfIntersection, ARectangleTouchesOnlyAtItsCorners)
{
    const SketchProfile rectangle = polygon({xy(0, 0), xy(20, 0), xy(20, 10), xy(0, 10)});
    EXPECT_FALSE(profile_self_intersects(rectangle));
}

TEST(SketchProfileSelfIntersection, ABowTieCrossesInsideItsDiagonals)
{
    const SketchProfile bow_tie = polygon({xy(0, 0), xy(10, 10), xy(10, 0), xy(0, 10)});
    const std::optional<ProfileContact> contact = find_profile_self_intersection(bow_tie);
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(contact->segment, 0);
    EXPECT_EQ(contact->other, 2);
    EXPECT_EQ(contact->code, contact_inside);
    EXPECT_TRUE(profile_self_intersects(bow_tie));
}

TEST(SketchProfileSelfIntersection, AProfileFoldingBackOnItselfOverlaps)
{
    const SketchProfile fold_back = polygon({xy(0, 0), xy(4, 0), xy(2, 0), xy(2, 3)});
    const std::optional<ProfileContact> contact = find_profile_self_intersection(fold_back);
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(contact->segment, 0);
    EXPECT_EQ(contact->other, 1);
    EXPECT_EQ(contact->code, contact_overlap);
}

TEST(SketchProfileSelfIntersection, AVertexTouchingAFarSegmentIsAContact)
{
    // Vertex 3 sits on segment 0 without being one of its ends.
    const SketchProfile touching = polygon({xy(0, 0), xy(10, 0), xy(10, 5), xy(5, 0), xy(0, 5)});
    const std::optional<ProfileContact> contact = find_profile_self_intersection(touching);
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(contact->segment, 0);
    EXPECT_EQ(contact->code, contact_inside);
}

TEST(SketchProfileSelfIntersection, ArcsAreCheckedAgainstTheirNeighboursAndOthers)
{
    // Upper half circle from (1,0) to (-1,0), closed below by two lines.
    SketchProfile closed = polygon({xy(1, 0), xy(-1, 0), xy(0, -1)});
    make_arc(closed, 0, xy(0, 0), xy(0, 1));
    EXPECT_FALSE(profile_self_intersects(closed));

    // The line back from (-1,0) to (0,2) cuts through the arc at (-0.6, 0.8).
    SketchProfile cut = polygon({xy(1, 0), xy(-1, 0), xy(0, 2)});
    make_arc(cut, 0, xy(0, 0), xy(0, 1));
    const std::optional<ProfileContact> contact = find_profile_self_intersection(cut);
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(contact->code, contact_inside);
}

TEST(SketchProfileSelfIntersection, TwoVerticesOrAnIncompleteProfileAnswerFalse)
{
    EXPECT_FALSE(profile_self_intersects(polygon({xy(0, 0), xy(1, 0)})));
    SketchProfile incomplete = polygon({xy(0, 0), xy(10, 10), xy(10, 0), xy(0, 10)});
    incomplete.R.pop_back();
    EXPECT_FALSE(profile_self_intersects(incomplete));
}

// An edit of the rectangle (0, 0)-(100, 60) that drags the corner
// (100, 60): behind (0, 0) it crosses nothing but runs clockwise (twice the
// area -3200), across the left side it crosses it, inwards it stays one
// plate. A profile that already crosses itself has no way round to keep:
// any edit of it is taken, so that it can be mended.
TEST(SketchProfileEditJudgement, AnEditThatCrossesOrTurnsThePlateIsRefused)
{
    const SketchProfile rectangle = polygon({xy(0, 0), xy(100, 0), xy(100, 60), xy(0, 60)});
    const SketchProfile behind = polygon({xy(0, 0), xy(100, 0), xy(-20, -20), xy(0, 60)});
    ASSERT_NEAR(signed_double_area(behind), -3200.0, 1e-9);
    EXPECT_FALSE(edit_keeps_profile_one_plate(rectangle, behind));
    EXPECT_FALSE(edit_keeps_profile_one_plate(rectangle, polygon({xy(0, 0), xy(100, 0), xy(-20, 30), xy(0, 60)})));
    EXPECT_TRUE(edit_keeps_profile_one_plate(rectangle, polygon({xy(0, 0), xy(100, 0), xy(60, 30), xy(0, 60)})));

    const SketchProfile bow_tie = polygon({xy(0, 0), xy(100, 60), xy(100, 0), xy(0, 60)});
    EXPECT_TRUE(edit_keeps_profile_one_plate(bow_tie, behind));
    SketchProfile incomplete = rectangle;
    incomplete.R.pop_back();
    EXPECT_FALSE(edit_keeps_profile_one_plate(rectangle, incomplete));
}

// A disc of radius 50 about (50, 50) with a notch at its bottom: the arc
// from A (75, 6.70) the long way round over the top to C (25, 6.70), then C
// to the notch's tip B (50, 30) and back to A. Its corners run clockwise,
// the plate counterclockwise. B moved below the chord AC turns the notch
// into a bump: the corners now run counterclockwise, the plate still does,
// and the edit is taken. Judged by the corners alone it would be refused.
TEST(SketchProfileEditJudgement, AnArcTheLongWayRoundDecidesTheWayRound)
{
    const double h = 50.0 - 50.0 * std::sqrt(3.0) / 2.0;
    const auto notched = [&](const SPAposition& tip) {
        SketchProfile disc = polygon({xy(75, h), xy(25, h), tip});
        make_arc(disc, 0, xy(50, 50), xy(50, 100));
        return disc;
    };
    const SketchProfile notch = notched(xy(50, 30));
    ASSERT_GT(signed_double_area(notch), 0.0);
    ASSERT_LT(signed_double_area(polygon({xy(75, h), xy(25, h), xy(50, 30)})), 0.0);
    const SketchProfile bump = notched(xy(50, -10));
    ASSERT_GT(signed_double_area(polygon({xy(75, h), xy(25, h), xy(50, -10)})), 0.0);
    EXPECT_TRUE(edit_keeps_profile_one_plate(notch, bump));
    // The tip pushed up past the arc's top crosses the arc.
    EXPECT_FALSE(edit_keeps_profile_one_plate(notch, notched(xy(50, 120))));
}

TEST(SketchProfileContacts, TwoLines)
{
    struct Case {
        const char* name;
        SPAposition a1, a2, b1, b2;
        SegmentContact want;
    };
    const Case cases[] = {
        {"crossing", xy(0, 0), xy(10, 0), xy(5, -5), xy(5, 5), contact_inside},
        {"other ends inside", xy(0, 0), xy(10, 0), xy(5, 0), xy(5, 5), contact_inside},
        {"at the start", xy(0, 0), xy(10, 0), xy(0, 0), xy(0, 5), contact_at_start},
        {"at the end", xy(0, 0), xy(10, 0), xy(10, 0), xy(10, 5), contact_at_end},
        {"parallel", xy(0, 0), xy(10, 0), xy(0, 1), xy(10, 1), contact_none},
        {"apart", xy(0, 0), xy(10, 0), xy(12, -5), xy(12, 5), contact_none},
        {"collinear overlap", xy(0, 0), xy(10, 0), xy(15, 0), xy(5, 0), contact_overlap},
        {"passing above", xy(0, 0), xy(10, 0), SPAposition(5, -5, 1), SPAposition(5, 5, 1), contact_none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify_line_line(c.a1, c.a2, c.b1, c.b2), c.want) << c.name;
}

TEST(SketchProfileContacts, LineAndArc)
{
    // The upper half of the unit circle, counter-clockwise from (1,0) to (-1,0).
    const SPAposition S = xy(1, 0), E = xy(-1, 0), K = xy(0, 0);
    const SPAvector N(0, 0, 1);
    struct Case {
        const char* name;
        SPAposition l1, l2;
        SegmentContact line_sees, arc_sees;
    };
    const Case cases[] = {
        {"through both sides", xy(-2, 0.5), xy(2, 0.5), contact_inside, contact_inside},
        {"below the arc", xy(-2, -0.5), xy(2, -0.5), contact_none, contact_none},
        {"leaving the arc's start", xy(1, 0), xy(3, 0), contact_at_start, contact_at_start},
        {"reaching the arc's end", xy(-3, 0), xy(-1, 0), contact_at_end, contact_at_end},
        {"ending on the arc's top", xy(0, 3), xy(0, 1), contact_at_end, contact_inside},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classify_line_arc(c.l1, c.l2, S, E, K, N), c.line_sees) << c.name;
        EXPECT_EQ(classify_arc_line(S, E, K, N, c.l1, c.l2), c.arc_sees) << c.name;
    }
    EXPECT_EQ(classify_line_arc(xy(2, 2), xy(2, 2), S, E, K, N), contact_none);
    // Ends at different distances from the centre are no arc.
    EXPECT_EQ(classify_arc_line(S, xy(-2, 0), K, N, xy(-2, 0.5), xy(2, 0.5)), contact_none);
}

TEST(SketchProfileContacts, TwoArcs)
{
    const SPAvector up(0, 0, 1);
    const SPAposition S = xy(1, 0), E = xy(-1, 0), K = xy(0, 0);
    struct Case {
        const char* name;
        SPAposition s2, e2, k2;
        SPAvector n2;
        SegmentContact want;
    };
    const Case cases[] = {
        {"lower half closes the circle", xy(-1, 0), xy(1, 0), K, up, contact_at_start},
        {"lower half drawn the other way", xy(1, 0), xy(-1, 0), K, -up, contact_at_start},
        {"quarter starting inside", xy(0, 1), xy(-1, 0), K, up, contact_overlap},
        {"from the end round past the start", xy(-1, 0), xy(0, 1), K, up, contact_overlap},
        {"quarter ending at the start", xy(0, -1), xy(1, 0), K, up, contact_at_start},
        {"quarter below, apart", xy(0, -1), xy(0.6, -0.8), K, up, contact_none},
        {"neighbour circle crossing", xy(2, 0), xy(0, 0), xy(1, 0), up, contact_inside},
        {"tilted plane", xy(2, 0), xy(0, 0), xy(1, 0), SPAvector(0, 1, 0), contact_none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify_arc_arc(S, E, K, up, c.s2, c.e2, c.k2, c.n2), c.want) << c.name;
}

TEST(SketchProfileFlangeSide, VerticesTwoAndThreeMustNotLieBehindTheBendLine)
{
    const BendLineFrame frame{xy(0, 0), SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0)};
    EXPECT_TRUE(is_profile_on_flange_side(frame, polygon({xy(0, 0), xy(10, 0), xy(10, 5), xy(0, 5)})));
    EXPECT_FALSE(is_profile_on_flange_side(frame, polygon({xy(0, 0), xy(10, 0), xy(10, 5), xy(0, -5)})));
    EXPECT_FALSE(is_profile_on_flange_side(frame, polygon({xy(0, 0), xy(10, 0), xy(10, -5), xy(0, 5)})));
    // Three vertices: only vertex 2 counts; vertex 4 and later never do.
    EXPECT_TRUE(is_profile_on_flange_side(frame, polygon({xy(0, 0), xy(10, 0), xy(5, 5)})));
    EXPECT_FALSE(is_profile_on_flange_side(frame, polygon({xy(0, 0), xy(10, 0), xy(5, -5)})));
    EXPECT_TRUE(is_profile_on_flange_side(frame, polygon({xy(0, 0), xy(10, 0), xy(10, 5), xy(5, 5), xy(0, -5)})));
    EXPECT_FALSE(is_profile_on_flange_side(frame, polygon({xy(0, 0), xy(10, 0)})));
}

// A sketch without a flat object, given as plain values.
struct ValueSketch : SketchProfileSource {
    std::vector<SPAposition> vertices;
    std::vector<double> radii;
    std::map<int, SPAposition> centres, middles, driven;
    std::vector<int> snapped;

    flat_object* get_FlatObject() const override { return nullptr; }
    int get_VertexCount() const override { return static_cast<int>(vertices.size()); }
    SPAposition get_VertexPosition(int i) const override { return vertices[i]; }
    double get_Radius(int i) const override { return radii[i]; }
    SPAposition get_ArcCenter(int i) const override { return centres.at(i); }
    SPAposition get_MidPoint(int i) const override { return middles.at(i); }
    std::optional<SPAposition> get_DimensionedPosition(int i) const override
    {
        auto it = driven.find(i);
        return it == driven.end() ? std::nullopt : std::optional<SPAposition>(it->second);
    }
    bool has_SnapPoint(int i) const override { return std::find(snapped.begin(), snapped.end(), i) != snapped.end(); }
};

ValueSketch square_with_right_half_circle()
{
    ValueSketch sketch;
    sketch.vertices = {xy(0, 0), xy(10, 0), xy(10, 10), xy(0, 10)};
    sketch.radii = {0, 5, 0, 0};
    sketch.centres[1] = xy(10, 5);
    sketch.middles[1] = xy(15, 5);
    return sketch;
}

TEST(SketchProfileBuild, StraightSegmentsTakeTheirChordMiddleAndArcsTheirStoredPoints)
{
    const ValueSketch sketch = square_with_right_half_circle();
    const SketchProfile profile = build_sketch_profile(&sketch);
    ASSERT_EQ(profile.count(), 4);
    ASSERT_TRUE(profile.is_complete());
    expect_near(profile.C[0], xy(5, 0));
    expect_near(profile.M[2], xy(5, 10));
    expect_near(profile.C[1], xy(10, 5));
    expect_near(profile.M[1], xy(15, 5));
    EXPECT_EQ(profile.R[1], 5.0);
    EXPECT_FALSE(profile_self_intersects(profile));
}

TEST(SketchProfileBuild, ADimensionedVertexMovesAndItsArcIsFittedAgain)
{
    ValueSketch sketch = square_with_right_half_circle();
    sketch.driven[2] = xy(10, 8);
    const SketchProfile profile = build_sketch_profile(&sketch);
    ASSERT_EQ(profile.count(), 4);
    expect_near(profile.P[2], xy(10, 8));
    // Chord (10,0)-(10,8): half chord 4, radius 5, so the centre lies 3 from
    // the chord, on the side the arc turns towards.
    expect_near(profile.C[1], xy(7, 4));
    expect_near(profile.M[1], xy(12, 4));
    EXPECT_EQ(profile.R[1], 5.0);
}

TEST(SketchProfileBuild, AnArcTooShortForItsNewChordBecomesStraight)
{
    ValueSketch sketch = square_with_right_half_circle();
    sketch.driven[2] = xy(10, 12);
    const SketchProfile profile = build_sketch_profile(&sketch);
    EXPECT_EQ(profile.R[1], 0.0);
    expect_near(profile.C[1], xy(10, 6));
    expect_near(profile.M[1], xy(10, 6));
}

TEST(SketchProfileBuild, ASnappedVertexKeepsItsStoredPosition)
{
    ValueSketch sketch = square_with_right_half_circle();
    sketch.driven[3] = xy(-4, 12);
    sketch.snapped = {3};
    const SketchProfile profile = build_sketch_profile(&sketch);
    expect_near(profile.P[3], xy(0, 10));
}

TEST(SketchProfileBuild, NoSketchGivesNoProfileAndNeedsNoBendLineCheck)
{
    EXPECT_EQ(build_sketch_profile(nullptr).count(), 0);
    EXPECT_FALSE(check_sketch_bend_line_vertices(nullptr));
    EXPECT_FALSE(is_sketch_on_flange_bend(nullptr));
    const ValueSketch sketch = square_with_right_half_circle();
    EXPECT_TRUE(check_sketch_bend_line_vertices(&sketch));
    char marker = 0;
    feature* flange_bend = reinterpret_cast<feature*>(&marker);
    EXPECT_FALSE(find_sketch_flange_bend(&sketch, flange_bend));
    EXPECT_EQ(flange_bend, nullptr);
}

TEST(SketchProfileBuild, RefittingKeepsTheRadiusAndTurningSide)
{
    const std::optional<RefittedArc> arc =
        refit_arc_through_chord(xy(0, 0), SPAposition(8, 0, 3), 5.0, SPAvector(0, 0, 1));
    ASSERT_TRUE(arc.has_value());
    expect_near(arc->end, xy(8, 0));
    expect_near(arc->centre, xy(4, 3));
    expect_near(arc->middle, xy(4, -2));
    EXPECT_FALSE(refit_arc_through_chord(xy(0, 0), xy(8, 0), 0.0, SPAvector(0, 0, 1)).has_value());
    EXPECT_FALSE(refit_arc_through_chord(xy(0, 0), xy(8, 0), 5.0, SPAvector(0, 0, 0)).has_value());
}

// An arc of radius 5 carried to new ends keeps its radius, its turning and
// the way round it runs; carried back it is the arc it was. The half circle
// from (0, 0) down through (5, -5) to (10, 0) with its end at (8, 0) bulges
// down over its chord: centre (4, 3), middle (4, -2). The arc from (0, 0)
// to (8, 0) the long way, down through (4, -8), with its end at (6, 0) runs
// the long way still: centre (3, -4), middle (3, -9). Clockwise, the same
// arcs mirrored in the x axis.
TEST(SketchProfileBuild, AnArcFollowingItsEndsKeepsItsRadiusTurningAndWayRound)
{
    struct Case {
        const char* name;
        SPAposition start, middle, end, moved_end, centre, moved_middle;
        SPAposition old_centre;
    };
    const Case cases[] = {
        {"half circle", xy(0, 0), xy(5, -5), xy(10, 0), xy(8, 0), xy(4, 3), xy(4, -2), xy(5, 0)},
        {"the long way", xy(0, 0), xy(4, -8), xy(8, 0), xy(6, 0), xy(3, -4), xy(3, -9), xy(4, -3)},
        {"half circle, clockwise", xy(0, 0), xy(5, 5), xy(10, 0), xy(8, 0), xy(4, -3), xy(4, 2), xy(5, 0)},
        {"the long way, clockwise", xy(0, 0), xy(4, 8), xy(8, 0), xy(6, 0), xy(3, 4), xy(3, 9), xy(4, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RefittedArc> moved = follow_arc_ends(c.start, c.middle, c.end, 5.0, c.start, c.moved_end);
        ASSERT_TRUE(moved.has_value());
        expect_near(moved->end, c.moved_end);
        expect_near(moved->centre, c.centre);
        expect_near(moved->middle, c.moved_middle);
        const std::optional<RefittedArc> back =
            follow_arc_ends(c.start, moved->middle, c.moved_end, 5.0, c.start, c.end);
        ASSERT_TRUE(back.has_value());
        expect_near(back->centre, c.old_centre);
        expect_near(back->middle, c.middle);
    }
    // No arc of radius 5 spans 11, nor one without a chord or a turn.
    EXPECT_FALSE(follow_arc_ends(xy(0, 0), xy(5, -5), xy(10, 0), 5.0, xy(0, 0), xy(11, 0)).has_value());
    EXPECT_FALSE(follow_arc_ends(xy(0, 0), xy(5, -5), xy(10, 0), 5.0, xy(0, 0), xy(0, 0)).has_value());
    EXPECT_FALSE(follow_arc_ends(xy(0, 0), xy(5, 0), xy(10, 0), 5.0, xy(0, 0), xy(8, 0)).has_value());
}

}  // namespace

namespace {

// Features that say they are flange bends when they are in the list.
struct FlangeBendList : FeatureKindsNeighbour {
    std::vector<const ENTITY*> flange_bends;
    bool is_flange_bend_feature(const ENTITY* e) override
    {
        return std::find(flange_bends.begin(), flange_bends.end(), e) != flange_bends.end();
    }
};

// A sketch placed by two vertices of a flange bend's flat: its bend line
// runs along x through the origin (the sketch flat's reference transform
// is the identity), the flange lies towards +y.
class SketchOnFlangeBendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
        flange_bend = new objects_test::plate_feature(part, "Flange bend 1");
        flat_object* bend_flat = objects_test::add_flat(flange_bend, true, 0, 0, 10, 10);
        auto* sketch_feature = new objects_test::plate_feature(part, "Sketch 1");
        ASSERT_TRUE(api_qvl_create_flat_object(sketch_feature, 0, true, nullptr, &sketch.flat).ok());
        ENTITY_LIST vertices;
        ASSERT_TRUE(api_get_vertices(bend_flat->get_Body1D(), vertices).ok());
        ASSERT_GE(vertices.count(), 2);
        ASSERT_TRUE(api_run([&] {
                        sketch.flat->set_OriginReference(VERTEX_REFERENCE(static_cast<VERTEX*>(vertices[0]), 0, 0));
                        sketch.flat->set_AxisDirectionReference(
                            VERTEX_REFERENCE(static_cast<VERTEX*>(vertices[1]), 0, 0));
                    }).ok());
        kinds.flange_bends.push_back(flange_bend);
        // A rectangle on the bend line: segment 0 along it, 1 and 3 leaving it.
        sketch.vertices = {SPAposition(0, 0, 0), SPAposition(10, 0, 0), SPAposition(10, 5, 0), SPAposition(0, 5, 0)};
        sketch.radii = {0, 0, 0, 0};
    }

    // A sketch on the flat above, given as plain values.
    struct FlatSketch : SketchProfileSource {
        flat_object* flat = nullptr;
        std::vector<SPAposition> vertices;
        std::vector<double> radii;
        std::map<int, SPAposition> driven;

        flat_object* get_FlatObject() const override { return flat; }
        int get_VertexCount() const override { return static_cast<int>(vertices.size()); }
        SPAposition get_VertexPosition(int i) const override { return vertices[i]; }
        double get_Radius(int i) const override { return radii[i]; }
        SPAposition get_ArcCenter(int i) const override { return vertices[i]; }
        SPAposition get_MidPoint(int i) const override { return vertices[i]; }
        std::optional<SPAposition> get_DimensionedPosition(int i) const override
        {
            auto it = driven.find(i);
            return it == driven.end() ? std::nullopt : std::optional<SPAposition>(it->second);
        }
        bool has_SnapPoint(int) const override { return false; }
    };

    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    std::unique_ptr<model_test::active_root> active;
    smpart* part = nullptr;
    objects_test::plate_feature* flange_bend = nullptr;
    FlangeBendList kinds;
    ScopedNeighbour<FeatureKindsNeighbour> installed_kinds{&kinds};
    FlatSketch sketch;
};

TEST_F(SketchOnFlangeBendTest, TheFlangeBendUnderTheSketchIsFound)
{
    feature* found = nullptr;
    ASSERT_TRUE(find_sketch_flange_bend(&sketch, found));
    EXPECT_EQ(found, flange_bend);
    kinds.flange_bends.clear();
    EXPECT_FALSE(is_sketch_on_flange_bend(&sketch));
    EXPECT_TRUE(check_sketch_bend_line_vertices(&sketch)) << "not on a flange bend: nothing to check";
}

TEST_F(SketchOnFlangeBendTest, TheBendLineSegmentMustBeStraight)
{
    EXPECT_TRUE(check_sketch_bend_line_vertices(&sketch));
    sketch.radii[0] = 5.0;
    EXPECT_FALSE(check_sketch_bend_line_vertices(&sketch));
}

TEST_F(SketchOnFlangeBendTest, ADimensionedVertexOffTheBendLineIsRefusedOnlyUnderAnArc)
{
    sketch.driven[1] = SPAposition(10, 2, 0);
    // Straight segments leaving the line: the profile moves the vertex back
    // onto the line instead.
    EXPECT_TRUE(check_sketch_bend_line_vertices(&sketch));
    const SketchProfile profile = build_sketch_profile(&sketch);
    EXPECT_NEAR(profile.P[1].y(), 0.0, 1e-12);
    EXPECT_NEAR(profile.P[1].x(), 10.0, 1e-12);

    sketch.radii[1] = 5.0;
    EXPECT_FALSE(check_sketch_bend_line_vertices(&sketch));
    sketch.driven[1] = SPAposition(12, 0, 0);
    EXPECT_TRUE(check_sketch_bend_line_vertices(&sketch));
}

}  // namespace
