// A body an operation made keeps the engine's shape for its next operation
// while it stays as it is; the results must be those of a fresh conversion.

#include "modeling_test_support.h"
#include "tracking_attrib.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/transform.h"

namespace {

TEST(operand_reuse, successive_cuts_give_the_volumes_and_carry_attributes_across)
{
    tracking_attrib::events().clear();
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    ASSERT_TRUE(api_subtract(box({2, 2, -1}, {4, 4, 6}), blank).ok());
    new tracking_attrib(face_near(blank, {0, 5, 2.5}), 7);  // an end face no cut touches
    new tracking_attrib(face_near(blank, {10, 8, 5}), 8);   // the top, cut again below
    for (double x : {6.0, 10.0, 14.0})
        ASSERT_TRUE(api_subtract(box({x, 2, -1}, {x + 2, 4, 6}), blank).ok());
    EXPECT_NEAR(volume_of(blank), 1000 - 4 * 2 * 2 * 5, 1e-6);
    EXPECT_EQ(static_cast<int>(faces_of(blank).size()), 6 + 4 * 4);
    EXPECT_EQ(tracking_labels(face_near(blank, {0, 5, 2.5})), std::vector<int>{7});
    EXPECT_EQ(tracking_labels(face_near(blank, {10, 8, 5})), std::vector<int>{8});
    EXPECT_EQ(count_events("lose", 7), 0);
    EXPECT_EQ(count_events("lose", 8), 0);
    api_delent(blank);
}

TEST(operand_reuse, a_moved_blank_is_cut_where_it_now_stands)
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    ASSERT_TRUE(api_subtract(box({2, 2, -1}, {4, 4, 6}), blank).ok());
    ASSERT_TRUE(api_apply_transf(blank, translate_transf(SPAvector(100, 0, 0))).ok());
    // In model space the blank now spans x 100..120: a tool at x 110 cuts it.
    ASSERT_TRUE(api_subtract(box({110, -1, -1}, {112, 11, 6}), blank).ok());
    EXPECT_NEAR(volume_of(blank), 1000 - 20 - 2 * 10 * 5, 1e-6);
    api_delent(blank);
}

TEST(operand_reuse, a_blank_changed_between_cuts_is_converted_afresh)
{
    BODY* blank = box({0, 0, 0}, {20, 10, 5});
    ASSERT_TRUE(api_subtract(box({2, 2, -1}, {4, 4, 6}), blank).ok());
    // A second lump joins the blank outside any operation.
    BODY* donor = box({30, 0, 0}, {40, 10, 5});
    LUMP* added = donor->lump();
    donor->set_lump(nullptr);
    added->set_body(blank);
    added->set_next(blank->lump());
    blank->set_lump(added);
    api_delent(donor);
    // The cut must see the new lump: a kept shape of before would lose it.
    ASSERT_TRUE(api_subtract(box({34, -1, -1}, {36, 11, 6}), blank).ok());
    EXPECT_NEAR(volume_of(blank), 1000 - 20 + 500 - 2 * 10 * 5, 1e-6);
    api_delent(blank);
}

}  // namespace
