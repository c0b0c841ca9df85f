/*
 * Checks the operations that join, tidy, round and skin bodies, along with the integer options and
 * the starting and stopping of components. Each geometric test builds simple bodies, runs one
 * operation and compares face counts, areas or volumes with values worked out by hand. The stitch
 * and clean_body tests also hang labelled attributes on edges or faces and read a shared event log
 * to see whether those labels were merged or lost. That log outlives a single test, so it must be
 * cleared before the operation being watched.
 */
#include "modeling_test_support.h"
#include "tracking_attrib.h"

#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/ops/body_ops.h"

#include <cmath>
#include <numbers>

namespace {

// Matches an edge by its two ends in either direction, each to within 1e-9, and returns null if
// there is none. The shape between the ends is not looked at, and no body transform is applied to
// the positions.
EDGE* edge_between(BODY* body, const SPAposition& a, const SPAposition& b)
{
    ENTITY_LIST edges;
    get_edges(body, edges);
    for (ENTITY* e : edges) {
        const SPAposition s = static_cast<EDGE*>(e)->start()->position();
        const SPAposition t = static_cast<EDGE*>(e)->end()->position();
        if (((s - a).len() < 1e-9 && (t - b).len() < 1e-9) || ((s - b).len() < 1e-9 && (t - a).len() < 1e-9))
            return static_cast<EDGE*>(e);
    }
    return nullptr;
}

BODY* line_wire(const SPAposition& a, const SPAposition& b)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_mk_ed_line(a, b, e).ok());
    BODY* w = nullptr;
    EXPECT_TRUE(api_make_ewire(1, &e, w).ok());
    return w;
}

TEST(stitch, neighbouring_sheets_share_their_common_edge)
{
    tracking_attrib::events().clear();
    BODY* left = rectangle_sheet(0, 0, 1, 1);
    BODY* right = rectangle_sheet(1, 0, 2, 1);
    new tracking_attrib(edge_between(left, {1, 0, 0}, {1, 1, 0}), 1);
    new tracking_attrib(edge_between(right, {1, 0, 0}, {1, 1, 0}), 2);
    const outcome r = api_stitch(left, right);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(faces_of(left).size(), 2u);
    // Two squares have 4 + 4 edges, and sharing one leaves 7.
    EXPECT_EQ(count_of(api_get_edges, left), 7);
    EXPECT_NEAR(area_of(left), 2, 1e-9);
    EDGE* shared = edge_between(left, {1, 0, 0}, {1, 1, 0});
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(tracking_labels(shared).size(), 2u);  // both met on the survivor
    // The two labels are counted together, so the test does not depend on which edge survives.
    EXPECT_EQ(count_events("merge", 1) + count_events("merge", 2), 2);
    api_delent(left);
}

TEST(clean_body, merges_the_coplanar_pieces_a_unite_leaves)
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    ASSERT_TRUE(api_unite(box({10, 5, 0}, {30, 15, 5}), blank).ok());
    // The overlapping outlines leave 8 side faces, with top and bottom each in three pieces: 8 + 3
    // + 3 = 14. Merging must bring that to 8 + 1 + 1 = 10. Asserting the 14 first shows that there
    // is something to merge.
    ASSERT_EQ(faces_of(blank).size(), 14u);
    // Cleared after the unite, so the events counted below come from the cleaning alone.
    tracking_attrib::events().clear();
    for (FACE* f : faces_of(blank))
        new tracking_attrib(f, 7);
    const outcome r = api_clean_body(blank);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(faces_of(blank).size(), 10u);
    // The two boxes hold 1000 each and share 10 x 5 x 5 = 250, which leaves 1750.
    EXPECT_NEAR(volume_of(blank), 1750, 1e-6);
    // Top and bottom each gathered three pieces; their attributes all
    // followed the survivor, none was lost.
    EXPECT_EQ(tracking_labels(face_near(blank, {15, 7.5, 5})).size(), 3u);
    EXPECT_EQ(tracking_labels(face_near(blank, {15, 7.5, 0})).size(), 3u);
    EXPECT_EQ(count_events("lose", 7), 0);
    api_delent(blank);
}

// A part's plates and bends united lie side by side in the one plane of the
// flat pattern; merged, they are the single face the GEO export reads.
TEST(clean_body, merges_sheets_a_unite_left_side_by_side)
{
    BODY* left = rectangle_sheet(0, 0, 1, 1);
    ASSERT_TRUE(api_unite(rectangle_sheet(1, 0, 2, 1), left).ok());
    ASSERT_TRUE(api_unite(rectangle_sheet(2, 0, 3.5, 1), left).ok());
    ASSERT_EQ(faces_of(left).size(), 3u);
    tracking_attrib::events().clear();
    for (FACE* f : faces_of(left))
        new tracking_attrib(f, 5);
    const outcome r = api_clean_body(left);
    ASSERT_TRUE(r.ok()) << r.message();
    ASSERT_EQ(faces_of(left).size(), 1u);
    EXPECT_NEAR(area_of(left), 3.5, 1e-9);
    // The long sides, each in three pieces before, must be joined as well; merging the faces alone
    // would leave 3 + 3 + 2 = 8 edges.
    EXPECT_EQ(count_of(api_get_edges, left), 4);
    // Every piece's attribute followed the one face.
    EXPECT_EQ(tracking_labels(faces_of(left).front()).size(), 3u);
    EXPECT_EQ(count_events("lose", 5), 0);
    api_delent(left);
}

TEST(blend, rounding_a_box_edge_removes_the_corner_material)
{
    const double radius = 1;
    BODY* b = box({0, 0, 0}, {20, 10, 5});
    ENTITY_LIST edges;
    edges.add(edge_between(b, {0, 0, 5}, {20, 0, 5}));
    const outcome r = api_blend_edges(edges, radius);
    ASSERT_TRUE(r.ok()) << r.message();
    // Along the edge, a square of side 1 gives way to a quarter circle, so (1 - pi/4) x 20, about
    // 4.29, is lost from 1000.
    EXPECT_NEAR(volume_of(b), 1000 - (1 - std::numbers::pi / 4) * radius * radius * 20, 1e-6);
    EXPECT_EQ(faces_of(b).size(), 7u);

    ENTITY_LIST too_big;
    // This edge is away from the one already rounded, and a radius of 50 cannot fit on faces 10
    // and 5 wide. The failed call must leave the body unchanged down to its saved text.
    too_big.add(edge_between(b, {0, 10, 0}, {20, 10, 0}));
    const std::string before = sat_text(b);
    EXPECT_FALSE(api_blend_edges(too_big, 50).ok());
    EXPECT_EQ(sat_text(b), before);
    api_delent(b);
}

TEST(skin, two_lines_give_the_ruled_sheet)
{
    BODY* wires[2] = {line_wire({0, 0, 0}, {4, 0, 0}), line_wire({0, 1, 3}, {4, 1, 3})};
    BODY* sheet = nullptr;
    const outcome r = api_skin_wires(2, wires, sheet, false, false, true, false, false, false);
    ASSERT_TRUE(r.ok()) << r.message();
    // The lines are 4 long and offset by (0, 1, 3), so the sheet is a flat rectangle of 4 x
    // sqrt(10).
    EXPECT_NEAR(area_of(sheet), 4 * std::sqrt(1.0 + 9.0), 1e-9);
    BODY* perpendicular_sheet = nullptr;
    // Differs from the call above just in the seventh argument, which must be answered with this
    // error. The wires are used again here and deleted below, so skinning must leave them in
    // place.
    EXPECT_EQ(api_skin_wires(2, wires, perpendicular_sheet, false, false, true, true, false, false).error_number(),
              KERN_NOT_AVAILABLE);
    api_delent(sheet);
    api_delent(wires[0]);
    api_delent(wires[1]);
}

TEST(options, integer_options_and_components)
{
    for (const char* name : {"distributed_history", "fast_distribute", "delete_forward_states"}) {
        ASSERT_TRUE(api_set_int_option(name, 1).ok());
        EXPECT_EQ(get_int_option(name), 1);
    }
    // An option nobody has set reads as 0, so a caller cannot tell it from one set to 0.
    EXPECT_EQ(get_int_option("never_set"), 0);
    EXPECT_FALSE(api_set_int_option("", 1).ok());
    EXPECT_FALSE(api_set_int_option(nullptr, 1).ok());

    using pair = std::pair<outcome (*)(), outcome (*)()>;
    // Starts are counted: after two starts two stops succeed, and a third must fail. This holds
    // only if each component begins the loop with no start outstanding.
    for (const pair& p :
         {pair{api_initialize_local_ops, api_terminate_local_ops},
          pair{api_initialize_sweeping, api_terminate_sweeping}, pair{api_initialize_warp, api_terminate_warp},
          pair{api_initialize_offsetting, api_terminate_offsetting}}) {
        EXPECT_TRUE(p.first().ok());
        EXPECT_TRUE(p.first().ok());
        EXPECT_TRUE(p.second().ok());
        EXPECT_TRUE(p.second().ok());
        EXPECT_FALSE(p.second().ok());  // stopped more often than started
    }
}

}  // namespace
