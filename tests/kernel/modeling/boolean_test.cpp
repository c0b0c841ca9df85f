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
    BODY* slot = box({8, -1, -1}, {12, 11, 6});
    ASSERT_TRUE(api_subtract(slot, blank).ok());

    int carrying = 0;
    for (FACE* f : faces_of(blank))
        if (tracking_labels(f) == std::vector<int>{1}) {
            ++carrying;
            EXPECT_NEAR(area_of(f), 8 * 10, 1e-9);  // each half of the top
        }
    EXPECT_EQ(carrying, 2);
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
    EXPECT_EQ(count_events("merge", 4) + count_events("merge", 5), 2);
    EXPECT_EQ(tracking_labels(faces_of(blank).front()).size(), 2u);
    api_delent(blank);
}

TEST(boolean_failure, refused_boolean_leaves_both_bodies_byte_identical)
{
    // An open box: five one-sided faces that do not close.
    BODY* open = nullptr;
    ASSERT_TRUE(
        api_make_polyhedron({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 4}, {4, 0, 4}, {4, 4, 4}, {0, 4, 4}},
                            {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, open)
            .ok());
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    const std::string blank_before = sat_text(blank), open_before = sat_text(open);
    for (boolean_fn op : {api_unite, api_subtract, api_intersect}) {
        const outcome r = op(open, blank, nullptr);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.message().find("open"), std::string::npos) << r.message();
        EXPECT_EQ(sat_text(blank), blank_before);
        EXPECT_EQ(sat_text(open), open_before);
    }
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

}  // namespace
