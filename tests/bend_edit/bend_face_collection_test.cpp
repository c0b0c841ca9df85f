/*
 * Checks the two stages of bend collection on small solid bodies. A scan with collect_bend_faces
 * fills a BendFaceSet with parallel lists, and collect_bend then starts from one face of that set
 * and gathers the whole bend around it. Bodies are bent strips or a plate with two tabs, some with
 * split cylinders or stored bend data. The set is a snapshot, so the tests scan again after each
 * change to a body before they use it.
 */
#include "bend_edit/bend_face_collection.h"
#include "bend_edit/stored_bend_data.h"
#include "bent_strip.h"

#include "model/objects/bend_info_attribs.h"

#include "platform/kernel/modeling/bending.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace bend_edit_test;

TEST(BendFaceCollection, FindsEveryBendFaceOnceWithItsAngle)
{
    BODY* strip = twice_bent_strip();
    BendFaceSet set;
    collect_bend_faces({strip}, set);

    ASSERT_EQ(set.bend_faces.size(), 4u) << "two bends, an inner and an outer cylinder each";
    EXPECT_EQ(std::set<FACE*>(set.bend_faces.begin(), set.bend_faces.end()).size(), 4u);
    // Angles and straight edges run parallel to the bend faces, one entry per face, so the sizes
    // must agree before an index from one list is used in another.
    ASSERT_EQ(set.bend_angles.size(), 4u);
    ASSERT_EQ(set.bend_straight_edges.size(), 4u);
    for (double angle : set.bend_angles)
        EXPECT_NEAR(angle, M_PI / 2, 1e-9);
    EXPECT_EQ(set.all_faces.size(), set.straight_edges.size());
    // Nothing was stored on this strip, so its angles come from the geometry alone.
    EXPECT_TRUE(set.stored_faces.empty());
    api_del_entity(strip);
}

TEST(BendFaceCollection, OneFaceGivesTheWholeBendWithRadiusAndThickness)
{
    BODY* strip = twice_bent_strip();
    BendFaceSet set;
    collect_bend_faces({strip}, set);
    ASSERT_EQ(set.bend_faces.size(), 4u);

    std::set<FACE*> seen;
    for (FACE* face : set.bend_faces) {
        CollectedBend bend;
        ASSERT_TRUE(collect_bend(face, set, bend));
        // These stop the test on a wrong count, because front() on an empty list below would be
        // undefined.
        ASSERT_EQ(bend.same_side.size(), 1u);
        ASSERT_EQ(bend.other_side.size(), 1u) << "the cylinder across the sheet is the other side";
        EXPECT_EQ(bend.same_side.front(), face);
        EXPECT_NEAR(bend.inner_radius, strip_inner_radius, 1e-9);
        EXPECT_NEAR(bend.thickness, strip_thickness, 1e-9);
        EXPECT_NEAR(bend.angle, M_PI / 2, 1e-9);
        seen.insert(bend.other_side.front());
    }
    // Four different partners for four faces mean that the pairing is one to one.
    EXPECT_EQ(seen.size(), 4u) << "each face is the other side of exactly one face";

    // A negative bend_index marks a face that is not in the bend list.
    const auto flat =
        std::find_if(set.all_faces.begin(), set.all_faces.end(), [&](FACE* f) { return set.bend_index(f) < 0; });
    ASSERT_NE(flat, set.all_faces.end());
    CollectedBend none;
    EXPECT_FALSE(collect_bend(*flat, set, none)) << "a flat is no bend face";
    api_del_entity(strip);
}

// A plate 2 thick with two tabs 30 wide on one edge, 40 apart, both bent
// up by 90 degrees about one line: two coaxial bends of equal radius and
// angle whose inner cylinders both border the plate's one top face.
BODY* plate_with_two_tabs_on_one_edge()
{
    // Runs counterclockwise seen from above. The notch from y 30 to 70 leaves the tabs between x
    // 60 and 100.
    const std::vector<std::pair<double, double>> outline = {{0, 0},   {100, 0},  {100, 30},  {60, 30},
                                                            {60, 70}, {100, 70}, {100, 100}, {0, 100}};
    const double t = strip_thickness;
    std::vector<SPAposition> corners;
    // The bottom corners come first, so corner i lies directly below corner n + i.
    for (double z : {-t, 0.0})
        for (const auto& [x, y] : outline)
            corners.emplace_back(x, y, z);
    const int n = static_cast<int>(outline.size());
    std::vector<std::vector<int>> faces;
    std::vector<int> bottom, top;
    // Each face is wound counterclockwise seen from outside, which is why the bottom runs
    // backwards. With n = 8, side 0 is {0, 1, 9, 8}, and the modulo closes side 7 as {7, 0, 8,
    // 15}.
    for (int i = 0; i < n; ++i) {
        bottom.push_back(n - 1 - i);
        top.push_back(n + i);
        faces.push_back({i, (i + 1) % n, n + (i + 1) % n, n + i});
    }
    faces.push_back(bottom);
    faces.push_back(top);
    BODY* plate = nullptr;
    EXPECT_TRUE(api_make_polyhedron(corners, faces, plate).ok());
    // The bend line at x 70 lies beyond the notch's edge at x 60, so it crosses both tabs and
    // misses the plate between them. The radius is given at mid-thickness, hence half the
    // thickness on top of the inner radius.
    const outcome bent = api_bend_entity(plate, SPAposition(70, 0, -t / 2), SPAunit_vector(0, 1, 0),
                                         SPAunit_vector(0, 0, 1), strip_inner_radius + t / 2, M_PI / 2);
    EXPECT_TRUE(bent.ok()) << bent.message();
    return plate;
}

TEST(BendFaceCollection, TwoCoaxialTabsOfOneEdgeAreTwoBends)
{
    BODY* plate = plate_with_two_tabs_on_one_edge();
    ASSERT_NE(plate, nullptr);
    BendFaceSet set;
    collect_bend_faces({plate}, set);
    ASSERT_EQ(set.bend_faces.size(), 4u) << "an inner and an outer cylinder in each tab";
    // Axis, radius and angle are equal in both tabs, so they cannot tell the bends apart; each
    // face must still find only its own tab.
    for (FACE* face : set.bend_faces) {
        CollectedBend bend;
        ASSERT_TRUE(collect_bend(face, set, bend));
        EXPECT_EQ(bend.same_side.size(), 1u) << "the other tab's cylinder is another bend";
        EXPECT_EQ(bend.other_side.size(), 1u);
        EXPECT_NEAR(bend.thickness, strip_thickness, 1e-9);
    }
    api_del_entity(plate);
}

TEST(BendFaceCollection, StoredDataGivesItsOwnAngleEvenOnAFlat)
{
    BODY* strip = twice_bent_strip();
    BendFaceSet set;
    collect_bend_faces({strip}, set);
    const auto flat =
        std::find_if(set.all_faces.begin(), set.all_faces.end(), [&](FACE* f) { return set.bend_index(f) < 0; });
    ASSERT_NE(flat, set.all_faces.end());
    FACE* face = *flat;  // the rescans below replace the lists
    BendValues values;
    // Differs from the quarter turn of the strip's cylinders, so finding it again proves that it
    // came from the stored data.
    values.angle = 0.75;
    std::vector<ENTITY*> stored;
    store_bend({face}, {}, values, stored);

    collect_bend_faces({strip}, set);
    // The four cylinders and the flat that now carries data.
    ASSERT_EQ(set.bend_faces.size(), 5u);
    const int index = set.bend_index(face);
    // Guards the cast below: a -1 would turn into a huge index.
    ASSERT_GE(index, 0);
    EXPECT_EQ(set.bend_angles[static_cast<std::size_t>(index)], 0.75);
    EXPECT_EQ(set.stored_faces, std::vector<FACE*>{face});

    // Switching the data off must take the flat out again, from five faces back to four.
    find_bendinfo(face)->set_Enable(0);
    collect_bend_faces({strip}, set);
    EXPECT_EQ(set.bend_faces.size(), 4u) << "cleared data makes no bend face";
    api_del_entity(strip);
}

}  // namespace

namespace {

using namespace bend_edit_test;

// The bend faces coaxial with the face: the pieces of its bend on the
// twice bent strip, whose two bends have different axes.
std::vector<FACE*> faces_of_bend_of(FACE* face, const BendFaceSet& set)
{
    CylinderData picked;
    EXPECT_TRUE(get_cylinder_data(face, picked));
    std::vector<FACE*> faces;
    for (FACE* f : set.bend_faces) {
        CylinderData data;
        if (!get_cylinder_data(f, data))
            continue;
        // Removes the part of the offset that runs along the axis, leaving the distance between
        // the two axes. With axis (0, 1, 0), an offset of (0, 5, 0) gives 0 and counts as coaxial,
        // while (3, 5, 0) gives 3 and does not. Axis directions are not compared.
        const SPAvector d = data.root - picked.root;
        if ((d - (d % picked.axis) * picked.axis).len() < 1e-6)
            faces.push_back(f);
    }
    return faces;
}

// One way of splitting a bend's cylinders in two. With split_u each piece keeps the full quarter
// turn over part of the width; without it the cut follows a ruling and each piece turns by half.
struct SplitCase {
    const char* name;
    bool split_u;
    bool split_inner_too;
    double piece_angle;  // the turn of each split piece on its own
    // Counts unsplit faces too: an outer cylinder split across the width gives 3, its two pieces
    // and the whole inner one, but split along a ruling only 2, since the inner one still turns by
    // the full angle.
    int faces_turning_so;  // faces of the bend turning by piece_angle
};

class SplitBendCollection : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBendCollection, EveryPieceGivesTheWholeBend)
{
    const SplitCase c = GetParam();
    BODY* strip = twice_bent_strip();
    BendFaceSet set;
    collect_bend_faces({strip}, set);
    ASSERT_EQ(set.bend_faces.size(), 4u);
    CollectedBend first;
    ASSERT_TRUE(collect_bend(set.bend_faces.front(), set, first));
    CylinderData a, b;
    ASSERT_TRUE(get_cylinder_data(first.same_side.front(), a));
    ASSERT_TRUE(get_cylinder_data(first.other_side.front(), b));
    // The first listed face may be the inner or the outer cylinder, so the larger radius decides.
    FACE* outer = a.radius() > b.radius() ? first.same_side.front() : first.other_side.front();
    ASSERT_TRUE(api_split_face(outer, c.split_u, true, 0.5).ok());
    // The split rebuilds the body's faces: scan again before each use.
    collect_bend_faces({strip}, set);
    if (c.split_inner_too) {
        FACE* inner = nullptr;
        // The first face of the new scan must still belong to the bend split above; the count of
        // its faces further down would fail otherwise.
        for (FACE* f : faces_of_bend_of(set.bend_faces.front(), set)) {
            CylinderData data;
            if (get_cylinder_data(f, data) && std::fabs(data.radius() - strip_inner_radius) < 1e-9)
                inner = f;
        }
        ASSERT_NE(inner, nullptr);
        ASSERT_TRUE(api_split_face(inner, c.split_u, true, 0.5).ok());
        collect_bend_faces({strip}, set);
    }

    // Each split adds one face: to the four of the strip, and to the two of the bend.
    ASSERT_EQ(set.bend_faces.size(), c.split_inner_too ? 6u : 5u);
    const std::vector<FACE*> split_bend = faces_of_bend_of(set.bend_faces.front(), set);
    ASSERT_EQ(split_bend.size(), c.split_inner_too ? 4u : 3u);
    int pieces = 0;
    for (FACE* f : split_bend)
        if (std::fabs(set.bend_angles[static_cast<std::size_t>(set.bend_index(f))] - c.piece_angle) < 1e-9)
            ++pieces;
    EXPECT_EQ(pieces, c.faces_turning_so) << "a split along a ruling halves each piece's turn";
    for (FACE* piece : split_bend) {
        CollectedBend bend;
        ASSERT_TRUE(collect_bend(piece, set, bend));
        // Which pieces count as the same side depends on the starting piece, so both sides are
        // joined and compared as sets, regardless of order.
        std::vector<FACE*> both = bend.same_side;
        both.insert(both.end(), bend.other_side.begin(), bend.other_side.end());
        EXPECT_EQ(std::set<FACE*>(both.begin(), both.end()), std::set<FACE*>(split_bend.begin(), split_bend.end()))
            << "every piece of the bend, inner and outer";
        EXPECT_EQ(bend.same_side.front(), piece);
        EXPECT_NEAR(bend.inner_radius, strip_inner_radius, 1e-9);
        EXPECT_NEAR(bend.thickness, strip_thickness, 1e-9);
        // Pieces along a ruling must add up, two of π/4 to π/2, while pieces side by side across
        // the width must not be added to π.
        EXPECT_NEAR(bend.angle, M_PI / 2, 1e-9) << "the angle of the whole bend, not of a piece";
    }
    for (FACE* face : set.bend_faces) {
        if (std::find(split_bend.begin(), split_bend.end(), face) != split_bend.end())
            continue;
        CollectedBend bend;
        ASSERT_TRUE(collect_bend(face, set, bend));
        EXPECT_EQ(bend.same_side.size() + bend.other_side.size(), 2u) << "the other bend is untouched";
    }
    api_del_entity(strip);
}

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Splits, SplitBendCollection,
                         ::testing::Values(SplitCase{"OuterAcrossWidth", true, false, M_PI / 2, 3},
                                           SplitCase{"OuterAlongRuling", false, false, M_PI / 4, 2},
                                           SplitCase{"BothAcrossWidth", true, true, M_PI / 2, 4},
                                           SplitCase{"BothAlongRuling", false, true, M_PI / 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
