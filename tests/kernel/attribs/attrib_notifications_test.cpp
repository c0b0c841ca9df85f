// Colours and names follow their owner through splits, copies, merges and
// transforms as their actions say.

#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/attribs/attrib_st.h"
#include "platform/kernel/attribs/colour_attribs.h"
#include "platform/kernel/attribs/named_attribs.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <gtest/gtest.h>

namespace {

// A 20 x 10 x 5 block with six faces, which the caller has to lose. It uses EXPECT because gtest's
// ASSERT macros only work in functions returning void.
BODY* block()
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(20, 10, 5), b).ok());
    return b;
}

// The index follows the order of api_get_faces, 0 to 5 for an unsplit block. The tests need
// different faces and do not care which side of the block they get.
FACE* face_of(BODY* body, int i)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    return static_cast<FACE*>(faces[i]);
}

// Counts the faces for which the predicate holds. The faces are listed anew on each call, so
// pieces made by a split are included.
int faces_with(BODY* body, bool (*has)(const ENTITY*))
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    int n = 0;
    for (ENTITY* f : faces)
        n += has(f) ? 1 : 0;
    return n;
}

// Counts attributes of every type on the entity, which shows duplicates that the find functions
// would hide.
int chain_length(const ENTITY* e)
{
    int n = 0;
    for (const ATTRIB* a = e->attrib(); a != nullptr; a = a->next())
        ++n;
    return n;
}

// Looks at red and green only, which is enough to tell the colour set here from no colour at all.
bool has_red(const ENTITY* f)
{
    const ATTRIB_RGB* rgb = find_rgb_attrib(f);
    return rgb != nullptr && rgb->red() == 1.0 && rgb->green() == 0.0;
}

bool has_name(const ENTITY* f) { return entity_name(f) == "lid"; }

bool has_marker(const ENTITY* f) { return find_named_attrib(f, "marker") != nullptr; }

// One of six faces is split, which makes seven. Both halves must carry the colour and the name,
// hence 2 and not 1.
TEST(AttribNotifications, ColourAndNameFollowAFaceSplit)
{
    BODY* body = block();
    FACE* f = face_of(body, 1);
    ASSERT_TRUE(api_rh_set_entity_rgb(f, 1.0, 0.0, 0.0).ok());
    ASSERT_TRUE(api_set_entity_name(f, "lid").ok());
    ASSERT_TRUE(api_split_face(f, true, true, 0.5).ok());
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(body, faces).ok());
    ASSERT_EQ(faces.iteration_count(), 7);
    EXPECT_EQ(faces_with(body, has_red), 2);
    EXPECT_EQ(faces_with(body, has_name), 2);
    body->lose();
}

struct split_case {
    split_action action;
    // With lose neither half has the marker, with keep one half still has it, and with copy both
    // do.
    int faces_with_marker_after_split;
};

class SplitActions : public ::testing::TestWithParam<split_case> {};

TEST_P(SplitActions, NamedAttributeDoesWhatItsSplitActionSays)
{
    BODY* body = block();
    FACE* f = face_of(body, 1);
    ATTRIB_GEN_NAME* marker = nullptr;
    ASSERT_TRUE(api_add_generic_named_attribute(f, "marker", 4, &marker).ok());
    // Only the split action varies between the cases; the other three stay fixed and play no part
    // in a face split.
    marker->set_actions(GetParam().action, merge_action::keep_kept, trans_action::ignore, copy_action::copy);
    ASSERT_TRUE(api_split_face(f, true, true, 0.5).ok());
    EXPECT_EQ(faces_with(body, has_marker), GetParam().faces_with_marker_after_split);
    body->lose();
}

INSTANTIATE_TEST_SUITE_P(Actions, SplitActions,
                         ::testing::Values(split_case{split_action::lose, 0}, split_case{split_action::keep, 1},
                                           split_case{split_action::copy, 2}));

// Calls the notifications directly on faces that no modelling operation has related, so that each
// one is tested apart from the operation that would normally send it.
TEST(AttribNotifications, DirectSplitCopyAndMerge)
{
    BODY* a = block();
    BODY* b = block();
    FACE* fa = face_of(a, 0);
    FACE* fb = face_of(b, 0);
    FACE* fc = face_of(b, 1);
    ASSERT_TRUE(api_rh_set_entity_rgb(fa, 0.2, 0.4, 0.6).ok());
    new ATTRIB_COL(fa, 2);

    // Split: the new piece gets the same colour and index; one it has already
    // is not doubled.
    split_attrib(fa, fb);
    ASSERT_NE(find_rgb_attrib(fb), nullptr);
    EXPECT_DOUBLE_EQ(find_rgb_attrib(fb)->blue(), 0.6);
    EXPECT_EQ(find_col_attrib(fb)->colour(), 2);
    ASSERT_TRUE(api_set_entity_name(fa, "lid").ok());
    // The second call finds colour and index already on fb and has only the name to add.
    split_attrib(fa, fb);
    EXPECT_EQ(entity_name(fb), "lid");
    split_attrib(fa, fb);
    // Three split calls leave exactly three attributes: colour, index and name. Any doubling would
    // make the chain longer.
    EXPECT_EQ(chain_length(fb), 3);

    // Copy: the same.
    copy_attrib(fa, fc);
    ASSERT_NE(find_rgb_attrib(fc), nullptr);
    EXPECT_DOUBLE_EQ(find_rgb_attrib(fc)->red(), 0.2);

    // Merge: the deleted entity's colour moves to a survivor without one.
    FACE* plain = face_of(b, 2);
    FACE* other = face_of(a, 3);
    ASSERT_TRUE(api_rh_set_entity_rgb(other, 0.9, 0.9, 0.9).ok());
    // The first argument is the survivor, the second the entity about to go. The colour is moved
    // and not copied, so other has none afterwards.
    merge_attrib(plain, other);
    ASSERT_NE(find_rgb_attrib(plain), nullptr);
    EXPECT_DOUBLE_EQ(find_rgb_attrib(plain)->red(), 0.9);
    EXPECT_EQ(find_rgb_attrib(other), nullptr);
    // A survivor with its own colour keeps it.
    ASSERT_TRUE(api_rh_set_entity_rgb(other, 0.1, 0.1, 0.1).ok());
    merge_attrib(plain, other);
    EXPECT_DOUBLE_EQ(find_rgb_attrib(plain)->red(), 0.9);
    a->lose();
    b->lose();
}

TEST(AttribNotifications, CopiesFollowCopyActionsAndTransformLoseDropsOnlyThatAttribute)
{
    BODY* body = block();
    FACE* f = face_of(body, 0);
    ASSERT_TRUE(api_rh_set_entity_rgb(f, 1.0, 0.0, 0.0).ok());
    ASSERT_TRUE(api_set_entity_name(f, "lid").ok());
    ATTRIB_GEN_NAME* marker = nullptr;
    ASSERT_TRUE(api_add_generic_named_attribute(f, "marker", 1.5, &marker).ok());
    // Only transform and copy are set to lose, so the marker can be told apart from the colour and
    // the name in both steps below.
    marker->set_actions(split_action::copy, merge_action::keep_kept, trans_action::lose, copy_action::lose);

    // A face copied on its own: its attributes are asked (copy_owner).
    ENTITY* face_copy = nullptr;
    ASSERT_TRUE(api_copy_entity(f, face_copy).ok());
    EXPECT_TRUE(has_red(face_copy));
    EXPECT_TRUE(has_name(face_copy));
    EXPECT_FALSE(has_marker(face_copy));

    // A whole body is copied deeply, every attribute with it.
    BODY* body_copy = nullptr;
    ASSERT_TRUE(api_copy_body(body, body_copy).ok());
    // One face was coloured and named, so one face of the copied body must be.
    EXPECT_EQ(faces_with(body_copy, has_red), 1);
    EXPECT_EQ(faces_with(body_copy, has_name), 1);

    // Has to come after the copies, because it drops the marker from f and the copy check would
    // then prove nothing. Only the attributes are notified here; the test does not look at the
    // geometry.
    trans_attrib(f, translate_transf(SPAvector(1, 0, 0)));
    EXPECT_FALSE(has_marker(f));
    EXPECT_TRUE(has_name(f));
    EXPECT_TRUE(has_red(f));
    // The single face copy belongs to neither body and has to be lost by itself.
    face_copy->lose();
    body->lose();
    body_copy->lose();
}

// Both changes succeed inside the block, and the error raised after them must undo both: the
// colour goes back to 0.5 and the name to none.
TEST(AttribNotifications, FailedBlockTakesTheColourChangeBack)
{
    BODY* body = block();
    ASSERT_TRUE(api_rh_set_entity_rgb(body, 0.5, 0.5, 0.5).ok());
    const outcome failed = api_run([&] {
        ASSERT_TRUE(api_rh_set_entity_rgb(body, 1.0, 1.0, 1.0).ok());
        ASSERT_TRUE(api_set_entity_name(body, "gone").ok());
        // Leaves the block with an error, which api_run turns into the failed outcome checked
        // below.
        sys_error(API_FAILED, "rolled back on purpose");
    });
    EXPECT_FALSE(failed.ok());
    ASSERT_NE(find_rgb_attrib(body), nullptr);
    EXPECT_DOUBLE_EQ(find_rgb_attrib(body)->red(), 0.5);
    // An empty string is the answer for an entity without a name.
    EXPECT_EQ(entity_name(body), "");
    body->lose();
}

TEST(AttribHelpers, RefuseMissingEntitiesAndClampComponents)
{
    double r = 0, g = 0, b = 0;
    // Starts as true so that the refused call below has to clear it; starting with false would
    // prove nothing.
    bool found = true;
    EXPECT_FALSE(api_rh_set_entity_rgb(nullptr, 1, 1, 1).ok());
    EXPECT_FALSE(api_rh_get_entity_rgb(nullptr, r, g, b, true, found).ok());
    EXPECT_FALSE(found);
    EXPECT_FALSE(api_add_generic_named_attribute(nullptr, "n", "v").ok());
    EXPECT_FALSE(api_set_entity_name(nullptr, "n").ok());

    BODY* body = block();
    // Comes back as (0, 1, 0.5): the first two components are pulled to the nearest end of 0 to 1,
    // the third is within range and stays.
    ASSERT_TRUE(api_rh_set_entity_rgb(body, -0.5, 2.0, 0.5).ok());
    ASSERT_TRUE(api_rh_get_entity_rgb(body, r, g, b, false, found).ok());
    EXPECT_DOUBLE_EQ(r, 0.0);
    EXPECT_DOUBLE_EQ(g, 1.0);
    EXPECT_DOUBLE_EQ(b, 0.5);
    ASSERT_TRUE(api_rh_remove_entity_rgb(body).ok());
    // Asks with inheritance switched on, so not even a colour from further up may be reported.
    ASSERT_TRUE(api_rh_get_entity_rgb(body, r, g, b, true, found).ok());
    EXPECT_FALSE(found);
    body->lose();
}

}  // namespace
