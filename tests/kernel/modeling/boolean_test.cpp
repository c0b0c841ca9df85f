/*
 * Exercises unite, subtract and intersect on solids and sheets, comparing volume, area and face
 * counts with hand-worked figures, and follows tracking attributes through splits, merges and
 * deletions. The blank is changed in place and becomes the result, so after a successful call the
 * tests delete only the blank; after a refused one they delete the tools as well, having compared
 * each body's text with that taken before. The tests of several tools at once compare one call
 * with the same tools applied in turn. Tests that count attribute events first clear the shared
 * log, so that earlier events are not counted.
 */
#include "modeling_test_support.h"
#include "tracking_attrib.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/transform.h"

namespace {

using boolean_fn = outcome (*)(BODY*, BODY*, AcisOptions*);

struct solid_case {
    const char* name;
    boolean_fn op;
    SPAposition tool_low, tool_high;
    double volume;
    // For the overlapping unite, top and bottom each fall into three pieces (blank only, shared,
    // tool only) and the joined outline has 8 sides: 3 + 3 + 8 = 14. The pocket keeps the blank's
    // 6 faces and adds 4 walls and a floor: 11.
    int faces;  // the engine keeps coplanar pieces apart (api_clean_body merges them)
};

// Blank: the box 0..20 x 0..10 x 0..5 (volume 1000).
const solid_case solid_cases[] = {
    {"unite overlapping", api_unite, {10, 5, 0}, {30, 15, 5}, 1000 + 1000 - 250, 14},
    {"unite disjoint", api_unite, {30, 0, 0}, {40, 10, 5}, 1000 + 500, 12},
    {"subtract slot", api_subtract, {8, -1, -1}, {12, 11, 6}, 1000 - 4 * 10 * 5, 12},
    {"subtract pocket", api_subtract, {5, 2, 3}, {15, 8, 6}, 1000 - 10 * 6 * 2, 11},
    {"intersect", api_intersect, {10, 5, -1}, {30, 15, 3}, 10 * 5 * 3, 6},
};

class solid_boolean : public ::testing::TestWithParam<solid_case> {};

TEST_P(solid_boolean, volume_and_faces_match_closed_form)
{
    const solid_case& c = GetParam();
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    BODY* tool = box(c.tool_low, c.tool_high);
    const outcome r = c.op(tool, blank, nullptr);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(volume_of(blank), c.volume, 1e-6);
    EXPECT_EQ(static_cast<int>(faces_of(blank).size()), c.faces);
    api_delent(blank);
}

// Test names may hold only letters, digits and underscores, so the spaces in the table's names are
// replaced.
INSTANTIATE_TEST_SUITE_P(cases, solid_boolean, ::testing::ValuesIn(solid_cases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ')
            ch = '_';
    return n;
});

TEST(boolean, tool_in_other_coordinates_is_taken_into_the_blank)
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    BODY* tool = box({0, 0, 0}, {4, 12, 7});
    // The tool moved by (8, -1, -1) through its transform: the slot of the table above.
    ASSERT_TRUE(api_apply_transf(tool, translate_transf(SPAvector(8, -1, -1))).ok());
    ASSERT_TRUE(api_subtract(tool, blank).ok());
    EXPECT_NEAR(volume_of(blank), 800, 1e-6);
    api_delent(blank);
}

// The area is that of the result. The squares share 0.5 x 0.5 = 0.25, which gives 1 + 1 - 0.25 =
// 1.75 for unite and 1 - 0.25 = 0.75 for subtract.
struct sheet_case {
    const char* name;
    boolean_fn op;
    double area;
};

// Two unit squares overlapping by a quarter.
const sheet_case sheet_cases[] = {
    {"unite", api_unite, 1.75},
    {"subtract", api_subtract, 0.75},
    {"intersect", api_intersect, 0.25},
};

class sheet_boolean : public ::testing::TestWithParam<sheet_case> {};

TEST_P(sheet_boolean, area_matches_and_faces_stay_two_sided)
{
    const sheet_case& c = GetParam();
    BODY* blank = rectangle_sheet(0, 0, 1, 1);
    BODY* tool = rectangle_sheet(0.5, 0.5, 1.5, 1.5);
    const outcome r = c.op(tool, blank, nullptr);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(area_of(blank), c.area, 1e-9);
    for (FACE* f : faces_of(blank))
        EXPECT_EQ(f->sides(), DOUBLE_SIDED);
    api_delent(blank);
}

INSTANTIATE_TEST_SUITE_P(cases, sheet_boolean, ::testing::ValuesIn(sheet_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(boolean_history, split_face_passes_its_attribute_to_both_pieces)
{
    tracking_attrib::events().clear();
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    FACE* top = face_near(blank, {10, 5, 5});
    ASSERT_NE(top, nullptr);
    new tracking_attrib(top, 1);
    // The slot runs right through in y and z, so the top is cut into x 0..8 and x 12..20.
    BODY* slot = box({8, -1, -1}, {12, 11, 6});
    ASSERT_TRUE(api_subtract(slot, blank).ok());

    int carrying = 0;
    for (FACE* f : faces_of(blank))
        if (tracking_labels(f) == std::vector<int>{1}) {
            ++carrying;
            EXPECT_NEAR(area_of(f), 8 * 10, 1e-9);  // each half of the top
        }
    EXPECT_EQ(carrying, 2);
    // Two pieces mean one split: the attribute stays on one piece and a single new one is made for
    // the other.
    EXPECT_EQ(count_events("split", 1), 1);
    EXPECT_EQ(count_events("lose", 1), 0);
    api_delent(blank);
}

TEST(boolean_history, deleted_face_loses_its_attribute_and_kept_faces_keep_theirs)
{
    tracking_attrib::events().clear();
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    new tracking_attrib(face_near(blank, {20, 5, 2.5}), 2);  // the end face the tool removes
    new tracking_attrib(face_near(blank, {0, 5, 2.5}), 3);   // the other end, untouched
    // Reaching from x = 15 past x = 20, the tool swallows the whole end face, so its attribute has
    // no surviving piece to stay on.
    BODY* tool = box({15, -1, -1}, {25, 11, 6});
    ASSERT_TRUE(api_subtract(tool, blank).ok());

    EXPECT_EQ(count_events("lose", 2), 1);
    EXPECT_EQ(count_events("lose", 3), 0);
    EXPECT_EQ(tracking_labels(face_near(blank, {0, 5, 2.5})), std::vector<int>{3});
    // The new end face at x = 15 comes from the tool and carries nothing.
    EXPECT_TRUE(tracking_labels(face_near(blank, {15, 5, 2.5})).empty());
    api_delent(blank);
}

TEST(boolean_history, coplanar_sheets_merge_into_the_common_face)
{
    tracking_attrib::events().clear();
    BODY* blank = rectangle_sheet(0, 0, 1, 1);
    BODY* tool = rectangle_sheet(0, 0, 1, 1);
    new tracking_attrib(faces_of(blank).front(), 4);
    new tracking_attrib(faces_of(tool).front(), 5);
    ASSERT_TRUE(api_unite(tool, blank).ok());
    ASSERT_EQ(faces_of(blank).size(), 1u);
    // The two counts are added because the test does not fix which attribute is told of the merge;
    // the face must end up with both labels.
    EXPECT_EQ(count_events("merge", 4) + count_events("merge", 5), 2);
    EXPECT_EQ(tracking_labels(faces_of(blank).front()).size(), 2u);
    api_delent(blank);
}

TEST(boolean_failure, refused_boolean_leaves_both_bodies_byte_identical)
{
    // An open box: five one-sided faces that do not close.
    BODY* open = nullptr;
    // The five faces are the bottom and the four sides; with none at z = 4 the shell is not
    // closed, and the message must say so.
    ASSERT_TRUE(
        api_make_polyhedron({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 4}, {4, 0, 4}, {4, 4, 4}, {0, 4, 4}},
                            {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, open)
            .ok());
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    const std::string blank_before = sat_text(blank), open_before = sat_text(open);
    // The same two bodies serve all three operations, which works only while each refusal leaves
    // them unchanged.
    for (boolean_fn op : {api_unite, api_subtract, api_intersect}) {
        const outcome r = op(open, blank, nullptr);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.message().find("open"), std::string::npos) << r.message();
        EXPECT_EQ(sat_text(blank), blank_before);
        EXPECT_EQ(sat_text(open), open_before);
    }
    // One body cannot be both tool and blank; the call must fail with the blank unchanged.
    EXPECT_FALSE(api_unite(blank, blank).ok());
    EXPECT_EQ(sat_text(blank), blank_before);
    api_delent(blank);
    api_delent(open);
}

TEST(boolean_failure, self_intersecting_body_is_reported_and_left_alone)
{
    // One body whose two lumps overlap.
    BODY* twin = box({0, 0, 0}, {4, 4, 4});
    BODY* other = box({2, 2, 2}, {6, 6, 6});
    // The lump is taken off its body before that body is deleted, so that api_delent does not
    // delete the lump with it. The lump's owner and the lump list of twin must then both be
    // updated. Setting next on the first lump is enough, as each box has a single lump. The two
    // lumps share the cube 2..4.
    LUMP* moved = other->lump();
    other->set_lump(nullptr);
    moved->set_body(twin);
    twin->lump()->set_next(moved);
    api_delent(other);
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    const std::string blank_before = sat_text(blank), twin_before = sat_text(twin);
    const outcome r = api_unite(twin, blank);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.message().find("the tool intersects itself"), std::string::npos) << r.message();
    EXPECT_EQ(sat_text(twin), twin_before);
    EXPECT_EQ(sat_text(blank), blank_before);
    api_delent(blank);
    api_delent(twin);
}

// Uniting several tools at once gives what uniting them one by one gives:
// a row of boxes, each overlapping the next, and a sheet strip cut into
// squares that share their sides.
TEST(boolean_unite_all, several_tools_at_once_match_uniting_them_one_by_one)
{
    // Built anew for each way of uniting, since a successful unite uses up its tools. Each box is
    // 10 long and starts 8 after the last, so neighbours overlap by 2 and the six reach from 0 to
    // 50.
    auto row_of_boxes = [] {
        std::vector<BODY*> boxes;
        for (int i = 0; i < 6; ++i)
            boxes.push_back(box({8.0 * i, 0, 0}, {8.0 * i + 10, 10, 5}));
        return boxes;
    };
    std::vector<BODY*> one_by_one = row_of_boxes();
    for (std::size_t i = 1; i < one_by_one.size(); ++i)
        ASSERT_TRUE(api_unite(one_by_one[i], one_by_one[0]).ok());
    std::vector<BODY*> together = row_of_boxes();
    BODY* blank = together.front();
    // The first box is the blank, so the list of tools starts at the second; a blank among its own
    // tools is refused.
    const outcome r = api_unite_all({together.begin() + 1, together.end()}, blank);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(volume_of(blank), 50 * 10 * 5, 1e-6);
    EXPECT_NEAR(volume_of(blank), volume_of(one_by_one[0]), 1e-9);
    EXPECT_EQ(faces_of(blank).size(), faces_of(one_by_one[0]).size());
    EXPECT_EQ(count_of(api_get_lumps, blank), 1);
    api_delent(blank);
    api_delent(one_by_one[0]);

    // Unlike the boxes, the squares only touch along their sides and have no area in common, so
    // the five unit squares add up to exactly 5.
    auto strip_of_squares = [] {
        std::vector<BODY*> squares;
        for (int i = 0; i < 5; ++i)
            squares.push_back(rectangle_sheet(i, 0, i + 1, 1));
        return squares;
    };
    std::vector<BODY*> squares_one_by_one = strip_of_squares();
    for (std::size_t i = 1; i < squares_one_by_one.size(); ++i)
        ASSERT_TRUE(api_unite(squares_one_by_one[i], squares_one_by_one[0]).ok());
    std::vector<BODY*> squares = strip_of_squares();
    BODY* strip = squares.front();
    ASSERT_TRUE(api_unite_all({squares.begin() + 1, squares.end()}, strip).ok());
    EXPECT_NEAR(area_of(strip), 5.0, 1e-9);
    EXPECT_EQ(faces_of(strip).size(), 5u);  // side by side, each its own face until cleaned
    EXPECT_EQ(count_of(api_get_lumps, strip), count_of(api_get_lumps, squares_one_by_one[0]));
    EXPECT_EQ(count_of(api_get_edges, strip), count_of(api_get_edges, squares_one_by_one[0]));
    api_delent(strip);
    api_delent(squares_one_by_one[0]);
}

TEST(boolean_unite_all, attributes_of_every_tool_follow_the_result)
{
    tracking_attrib::events().clear();
    BODY* blank = rectangle_sheet(0, 0, 1, 1);
    BODY* beside = rectangle_sheet(1, 0, 2, 1);
    // This sheet coincides with the blank, while the other only touches it at x = 1, so one call
    // covers both a merge and a tool face that comes through whole: two faces, one with labels 6
    // and 8, the other with 7.
    BODY* same_place = rectangle_sheet(0, 0, 1, 1);
    new tracking_attrib(faces_of(blank).front(), 6);
    new tracking_attrib(faces_of(beside).front(), 7);
    new tracking_attrib(faces_of(same_place).front(), 8);
    ASSERT_TRUE(api_unite_all({beside, same_place}, blank).ok());
    ASSERT_EQ(faces_of(blank).size(), 2u);
    EXPECT_EQ(tracking_labels(face_near(blank, {1.5, 0.5, 0})), std::vector<int>{7});
    EXPECT_EQ(tracking_labels(face_near(blank, {0.5, 0.5, 0})).size(), 2u);
    EXPECT_EQ(count_events("merge", 6) + count_events("merge", 8), 2);
    api_delent(blank);
}

TEST(boolean_unite_all, refused_union_leaves_every_body_as_it_was)
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    BODY* good = box({10, 0, 0}, {30, 10, 5});
    // One body whose two lumps overlap.
    BODY* twin = box({0, 0, 0}, {4, 4, 4});
    BODY* other = box({2, 2, 2}, {6, 6, 6});
    LUMP* moved = other->lump();
    other->set_lump(nullptr);
    moved->set_body(twin);
    twin->lump()->set_next(moved);
    api_delent(other);
    const std::string blank_before = sat_text(blank), good_before = sat_text(good), twin_before = sat_text(twin);

    struct refusal {
        std::vector<BODY*> tools;
        const char* words;
    };
    // The sound tool comes first in each list, so a call that began work before looking at the
    // rest would show up as a changed blank or tool.
    const refusal refusals[] = {
        {{good, twin}, "the tool intersects itself"},
        {{good, good}, "a tool is given twice"},
        {{good, blank}, "the tool and the blank are the same body"},
    };
    for (const refusal& c : refusals) {
        const outcome r = api_unite_all(c.tools, blank);
        EXPECT_FALSE(r.ok()) << c.words;
        EXPECT_NE(r.message().find(c.words), std::string::npos) << r.message();
        EXPECT_EQ(sat_text(blank), blank_before);
        EXPECT_EQ(sat_text(good), good_before);
        EXPECT_EQ(sat_text(twin), twin_before);
    }
    // Having no tools is not an error: the call succeeds and the blank keeps its text.
    EXPECT_TRUE(api_unite_all({}, blank).ok());
    EXPECT_EQ(sat_text(blank), blank_before);
    api_delent(blank);
    api_delent(good);
    api_delent(twin);
}

// Subtracting several tools at once gives what subtracting them one by one
// gives: a plate with two overlapping pockets, a slot that splits it in two
// and a notch over its edge; a sheet with square holes, two of them sharing
// a side.
TEST(boolean_subtract_all, several_tools_at_once_match_subtracting_them_one_by_one)
{
    // Returns new bodies at each call, as both ways of subtracting use up their tools.
    auto solid_tools = [] {
        return std::vector<BODY*>{
            box({2, 2, 2}, {6, 6, 6}),      // pocket 4 x 4 x 3
            box({4, 4, 2}, {8, 8, 6}),      // overlaps it: 12 more
            box({10, -1, -1}, {11, 11, 6}), // slot through: 1 x 10 x 5
            box({15, 8, -1}, {17, 11, 6}),  // notch over the edge y = 10: 2 x 2 x 5
        };
    };
    // The pockets share 2 x 2 x 3 = 12, so the second takes away 48 - 12 = 36 beyond the first;
    // the slot takes 50 and the notch 2 x 2 x 5 = 20, leaving 846.
    const double solid_volume = 1000 - (48 + 36) - 50 - 20;
    BODY* one_by_one = box({0, 0, 0}, {20, 10, 5});
    for (BODY* tool : solid_tools())
        ASSERT_TRUE(api_subtract(tool, one_by_one).ok());
    BODY* together = box({0, 0, 0}, {20, 10, 5});
    const outcome r = api_subtract_all(solid_tools(), together);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_NEAR(volume_of(one_by_one), solid_volume, 1e-6);
    EXPECT_NEAR(volume_of(together), volume_of(one_by_one), 1e-9);
    EXPECT_EQ(faces_of(together).size(), faces_of(one_by_one).size());
    EXPECT_EQ(count_of(api_get_edges, together), count_of(api_get_edges, one_by_one));
    // The slot at x 10..11 passes through in y and z, leaving the blocks 0..10 and 11..20 as two
    // lumps.
    EXPECT_EQ(count_of(api_get_lumps, together), 2);
    EXPECT_EQ(count_of(api_get_lumps, one_by_one), 2);
    api_delent(together);
    api_delent(one_by_one);

    // The first two holes share the side x = 2 and must open into one hole of 2 x 1, with no edge
    // left between them; the third, 1 x 2, stands apart.
    auto sheet_holes = [] {
        return std::vector<BODY*>{rectangle_sheet(1, 1, 2, 2), rectangle_sheet(2, 1, 3, 2),
                                  rectangle_sheet(5, 1, 6, 3)};
    };
    BODY* sheet_one_by_one = rectangle_sheet(0, 0, 8, 4);
    for (BODY* hole : sheet_holes())
        ASSERT_TRUE(api_subtract(hole, sheet_one_by_one).ok());
    BODY* sheet = rectangle_sheet(0, 0, 8, 4);
    ASSERT_TRUE(api_subtract_all(sheet_holes(), sheet).ok());
    EXPECT_NEAR(area_of(sheet), 32 - 2 - 2, 1e-9);
    EXPECT_NEAR(area_of(sheet), area_of(sheet_one_by_one), 1e-9);
    EXPECT_EQ(faces_of(sheet).size(), 1u);
    // One outer boundary, one loop round the joined pair and one round the third hole.
    EXPECT_EQ(count_of(api_get_loops, sheet), 3);
    EXPECT_EQ(count_of(api_get_edges, sheet), count_of(api_get_edges, sheet_one_by_one));
    api_delent(sheet);
    api_delent(sheet_one_by_one);
}

TEST(boolean_subtract_all, attributes_of_the_blank_and_every_tool_follow_the_result)
{
    tracking_attrib::events().clear();
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    new tracking_attrib(face_near(blank, {10, 5, 5}), 11);     // the top, split in three
    new tracking_attrib(face_near(blank, {20, 5, 2.5}), 12);   // the end face, untouched
    // Cuts at x 5..6 and 14..15 leave top pieces 0..5, 6..14 and 15..20. The labelled tool faces
    // at x = 6 and x = 14 bound the middle block, so they must live on as faces of the blank.
    BODY* first_slot = box({5, -1, -1}, {6, 11, 6});
    BODY* second_slot = box({14, -1, -1}, {15, 11, 6});
    new tracking_attrib(face_near(first_slot, {6, 5, 2.5}), 13);   // becomes a wall of the first cut
    new tracking_attrib(face_near(second_slot, {14, 5, 2.5}), 14); // becomes a wall of the second cut
    ASSERT_TRUE(api_subtract_all({first_slot, second_slot}, blank).ok());

    int top_pieces = 0;
    for (FACE* f : faces_of(blank))
        if (tracking_labels(f) == std::vector<int>{11})
            ++top_pieces;
    EXPECT_EQ(top_pieces, 3);
    // Three pieces come from two splits, with one new attribute for each.
    EXPECT_EQ(count_events("split", 11), 2);
    EXPECT_EQ(tracking_labels(face_near(blank, {20, 5, 2.5})), std::vector<int>{12});
    EXPECT_EQ(tracking_labels(face_near(blank, {6, 5, 2.5})), std::vector<int>{13});
    EXPECT_EQ(tracking_labels(face_near(blank, {14, 5, 2.5})), std::vector<int>{14});
    api_delent(blank);
}

TEST(boolean_subtract_all, refused_subtraction_leaves_every_body_as_it_was)
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    BODY* good = box({2, 2, 2}, {6, 6, 6});
    BODY* open = nullptr;
    ASSERT_TRUE(
        api_make_polyhedron({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 4}, {4, 0, 4}, {4, 4, 4}, {0, 4, 4}},
                            {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, open)
            .ok());
    // Covers the blank with 1 to spare on each side, so subtracting it would leave nothing, which
    // counts as a refusal and not as an empty body.
    BODY* swallowing = box({-1, -1, -1}, {21, 11, 6});
    const std::string blank_before = sat_text(blank), good_before = sat_text(good), open_before = sat_text(open),
                      swallowing_before = sat_text(swallowing);

    struct refusal {
        std::vector<BODY*> tools;
        const char* words;
    };
    const refusal refusals[] = {
        {{good, open}, "open"},
        {{good, good}, "a tool is given twice"},
        {{blank, good}, "the tool and the blank are the same body"},
        {{good, swallowing}, "the result is empty"},
    };
    // The bodies are reused from row to row, so each comparison also guards the rows after it;
    // tools that are not in the current list are compared too.
    for (const refusal& c : refusals) {
        const outcome r = api_subtract_all(c.tools, blank);
        EXPECT_FALSE(r.ok()) << c.words;
        EXPECT_NE(r.message().find(c.words), std::string::npos) << r.message();
        EXPECT_EQ(sat_text(blank), blank_before);
        EXPECT_EQ(sat_text(good), good_before);
        EXPECT_EQ(sat_text(open), open_before);
        EXPECT_EQ(sat_text(swallowing), swallowing_before);
    }
    EXPECT_TRUE(api_subtract_all({}, blank).ok());
    EXPECT_EQ(sat_text(blank), blank_before);
    api_delent(blank);
    api_delent(good);
    api_delent(open);
    api_delent(swallowing);
}

}  // namespace
