// The subtraction that also keeps the common part, from one intersection:
// its two results are the ones a subtract and an intersect of copies give,
// attributes included, and a refusal changes nothing.

#include "modeling_test_support.h"
#include "tracking_attrib.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/make_bodies.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// A round tube along the axis from a to b.
BODY* tube(const SPAposition& a, const SPAposition& b, double outside, double inside)
{
    BODY* wall = nullptr;
    BODY* bore = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone(a, b, outside, outside, outside, nullptr, wall).ok());
    EXPECT_TRUE(api_solid_cylinder_cone(a, b, inside, inside, inside, nullptr, bore).ok());
    EXPECT_TRUE(api_subtract(bore, wall).ok());
    return wall;
}

struct operand_case {
    const char* name;
    std::function<BODY*()> blank;
    std::function<BODY*()> tool;
    int cut_lumps;
    int common_lumps;
};

const operand_case operand_cases[] = {
    {"box cut by a slot",
     [] {
         return box({0, 0, 0}, {20, 10, 5});
     },
     [] {
         return box({8, -1, -1}, {12, 11, 6});
     },
     2, 1},
    // The trim's case: a tube across another, both curved.
    {"tube across a tube",
     [] {
         return tube({-150, 0, 0}, {150, 0, 0}, 50, 48);
     },
     [] {
         return tube({0, 0, -100}, {0, 0, 100}, 30, 28);
     },
     3, 2},
    {"tube and a box through its wall",
     [] {
         return tube({0, 0, 0}, {0, 0, 40}, 20, 18);
     },
     [] {
         return box({-25, -5, 10}, {0, 5, 30});
     },
     1, 1},
};

TEST(subtract_keeping_common, gives_what_a_subtract_and_an_intersect_of_copies_give)
{
    for (const operand_case& c : operand_cases) {
        SCOPED_TRACE(c.name);
        BODY* cut_alone = c.blank();
        BODY* common_alone = c.blank();
        BODY* blank = c.blank();
        const double whole = volume_of(blank);
        ASSERT_TRUE(api_subtract(c.tool(), cut_alone).ok());
        ASSERT_TRUE(api_intersect(c.tool(), common_alone).ok());
        BODY* common = nullptr;
        const outcome r = api_subtract_keeping_common(c.tool(), blank, common);
        ASSERT_TRUE(r.ok()) << r.message();
        ASSERT_NE(common, nullptr);

        const double tight = 1e-9 * whole;
        EXPECT_NEAR(volume_of(blank), volume_of(cut_alone), tight);
        EXPECT_NEAR(volume_of(common), volume_of(common_alone), tight);
        EXPECT_NEAR(area_of(blank), area_of(cut_alone), 1e-9 * area_of(cut_alone));
        EXPECT_NEAR(area_of(common), area_of(common_alone), 1e-9 * area_of(common_alone));
        EXPECT_EQ(faces_of(blank).size(), faces_of(cut_alone).size());
        EXPECT_EQ(faces_of(common).size(), faces_of(common_alone).size());
        EXPECT_EQ(count_of(api_get_edges, common), count_of(api_get_edges, common_alone));
        EXPECT_EQ(count_of(api_get_lumps, blank), c.cut_lumps);
        EXPECT_EQ(count_of(api_get_lumps, common), c.common_lumps);
        // The two parts make up the blank.
        EXPECT_NEAR(volume_of(blank) + volume_of(common), whole, 1e-9 * whole);
        for (BODY* b : {cut_alone, common_alone, blank, common})
            api_delent(b);
    }
}

// Each face's area with the labels of the tracking attributes it holds,
// in a fixed order.
std::vector<std::pair<long long, std::vector<int>>> labelled_faces(BODY* body)
{
    std::vector<std::pair<long long, std::vector<int>>> out;
    for (FACE* f : faces_of(body))
        out.emplace_back(std::llround(area_of(f) * 1e6), tracking_labels(f));
    std::sort(out.begin(), out.end());
    return out;
}

// A box cut by a slot, labels on the top (cut in three), on an end outside
// the slot and on a slot wall (a wall of the cut and a side of the common).
std::pair<BODY*, BODY*> labelled_blank_and_slot()
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    new tracking_attrib(face_near(blank, {10, 5, 5}), 21);
    new tracking_attrib(face_near(blank, {20, 5, 2.5}), 22);
    BODY* slot = box({8, -1, -1}, {12, 11, 6});
    new tracking_attrib(face_near(slot, {8, 5, 2.5}), 23);
    return {blank, slot};
}

TEST(subtract_keeping_common, attributes_follow_into_both_results_as_on_copies)
{
    // What a subtract of the bodies and an intersect of their copies give.
    auto [blank_alone, slot_alone] = labelled_blank_and_slot();
    BODY* blank_copy = nullptr;
    BODY* slot_copy = nullptr;
    ASSERT_TRUE(api_copy_body(blank_alone, blank_copy).ok());
    ASSERT_TRUE(api_copy_body(slot_alone, slot_copy).ok());
    ASSERT_TRUE(api_intersect(slot_copy, blank_copy).ok());
    ASSERT_TRUE(api_subtract(slot_alone, blank_alone).ok());

    tracking_attrib::events().clear();
    auto [blank, slot] = labelled_blank_and_slot();
    BODY* common = nullptr;
    ASSERT_TRUE(api_subtract_keeping_common(slot, blank, common).ok());
    EXPECT_EQ(labelled_faces(blank), labelled_faces(blank_alone));
    EXPECT_EQ(labelled_faces(common), labelled_faces(blank_copy));

    // The originals stay with the cut: both top pieces, the end, the wall.
    int cut_tops = 0;
    for (FACE* f : faces_of(blank))
        if (tracking_labels(f) == std::vector<int>{21})
            ++cut_tops;
    EXPECT_EQ(cut_tops, 2);
    EXPECT_EQ(tracking_labels(face_near(blank, {20, 5, 2.5})), std::vector<int>{22});
    EXPECT_EQ(tracking_labels(face_near(blank, {8, 5, 2.5})), std::vector<int>{23});
    EXPECT_EQ(count_events("lose", 21) + count_events("lose", 22) + count_events("lose", 23), 0);
    // The common part holds the copies' attributes on its top and on the
    // labelled wall's piece, none on the unlabelled wall.
    EXPECT_NEAR(volume_of(common), 4 * 10 * 5, 1e-9);
    EXPECT_EQ(tracking_labels(face_near(common, {10, 5, 5})).size(), 1u);
    EXPECT_EQ(tracking_labels(face_near(common, {8, 5, 2.5})).size(), 1u);
    EXPECT_TRUE(tracking_labels(face_near(common, {12, 5, 2.5})).empty());
    for (BODY* b : {blank_alone, blank_copy, blank, common})
        api_delent(b);
}

TEST(subtract_keeping_common, a_refusal_leaves_both_bodies_as_they_were_and_no_common)
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    BODY* open = nullptr;
    ASSERT_TRUE(
        api_make_polyhedron({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 4}, {4, 0, 4}, {4, 4, 4}, {0, 4, 4}},
                            {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}, open)
            .ok());
    BODY* apart = box({30, 0, 0}, {40, 10, 5});
    const std::string blank_before = sat_text(blank), open_before = sat_text(open), apart_before = sat_text(apart);
    struct refusal {
        BODY* tool;
        const char* words;
    };
    for (const refusal& c : {refusal{open, "open"}, refusal{apart, "the result is empty"},
                             refusal{blank, "the tool and the blank are the same body"}}) {
        SCOPED_TRACE(c.words);
        BODY* common = blank;
        const outcome r = api_subtract_keeping_common(c.tool, blank, common);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.message().find(c.words), std::string::npos) << r.message();
        EXPECT_EQ(common, nullptr);
        EXPECT_EQ(sat_text(blank), blank_before);
        EXPECT_EQ(sat_text(open), open_before);
        EXPECT_EQ(sat_text(apart), apart_before);
    }
    api_delent(blank);
    api_delent(open);
    api_delent(apart);
}

}  // namespace
