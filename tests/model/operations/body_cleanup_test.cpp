/*
 * Checks two clean-ups of a solid body, stripping colour attributes and merging faces, along with
 * the redraw that each asks of the shell. The bodies come from the modelling kernel, while a small
 * recorder stands in for the shell during a test. Both tests list the body's entities before and
 * after the call and then read the recorder.
 */
#include "model/neighbours/shell_neighbour.h"
#include "model/operations/body_cleanup.h"
#include "platform/kernel/attribs/attrib_st.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

namespace {

struct redraws : ShellNeighbour {
    int count = 0;
    bool with_material = false;
    bool redraw_body(BODY*, bool material) override
    {
        ++count;
        with_material = material;
        return true;
    }
};

BODY* block(double x0, double x1)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_block(SPAposition(x0, 0, 0), SPAposition(x1, 10, 10), body).ok());
    return body;
}

int count_of(ENTITY* body, outcome (*list)(ENTITY*, ENTITY_LIST&))
{
    ENTITY_LIST entities;
    EXPECT_TRUE(list(body, entities).ok());
    return entities.count();
}

int colours_on(ENTITY* body)
{
    int n = 0;
    ENTITY_LIST pieces;
    EXPECT_TRUE(api_get_lumps(body, pieces).ok());
    EXPECT_TRUE(api_get_faces(body, pieces).ok());
    // Lumps and faces share one list, so a single pass covers both; an attribute adds one at most,
    // whichever of the two kinds it is.
    for (ENTITY* piece : pieces)
        for (ATTRIB* a = piece->attrib(); a != nullptr; a = a->next())
            n += is_ATTRIB_RGB(a) || is_ATTRIB_COL(a) ? 1 : 0;
    return n;
}

TEST(BodyCleanup, ImportedColoursLeaveLumpsAndFaces)
{
    redraws shell;
    ScopedNeighbour<ShellNeighbour> scope(&shell);
    BODY* body = block(0, 10);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(body, faces).ok());
    ENTITY_LIST lumps;
    ASSERT_TRUE(api_get_lumps(body, lumps).ok());
    new ATTRIB_RGB(faces[0], 1.0, 0.0, 0.0);
    new ATTRIB_COL(faces[0], 2);
    new ATTRIB_COL(faces[3], 5);
    new ATTRIB_RGB(lumps[0], 0.0, 0.0, 1.0);
    // Two on face 0, one on face 3 and one on the lump.
    ASSERT_EQ(colours_on(body), 4);

    remove_body_colour_attributes(body, true);
    EXPECT_EQ(colours_on(body), 0);
    EXPECT_EQ(shell.count, 1);
    EXPECT_FALSE(shell.with_material);

    remove_body_colour_attributes(body, true);
    EXPECT_EQ(shell.count, 1) << "nothing removed, nothing redrawn";
    remove_part_colour_attributes(nullptr, true);
    api_del_entity(body);
}

TEST(BodyCleanup, MergingFacesOfTwoUnitedBlocksLeavesSixFaces)
{
    redraws shell;
    ScopedNeighbour<ShellNeighbour> scope(&shell);
    BODY* left = block(0, 10);
    BODY* right = block(10, 25);
    // The union ends up in left, which is why left alone is listed and deleted from here on.
    ASSERT_TRUE(api_unite(right, left).ok());
    // The blocks meet at x = 10, where side faces may stay split, so no exact count is fixed
    // before the merge.
    EXPECT_GE(count_of(left, api_get_faces), 6);
    ASSERT_TRUE(merge_body_faces(left, true));
    EXPECT_EQ(count_of(left, api_get_faces), 6);
    EXPECT_EQ(count_of(left, api_get_edges), 12);
    EXPECT_EQ(shell.count, 1);
    EXPECT_TRUE(shell.with_material);
    EXPECT_FALSE(merge_body_faces(nullptr, true));
    api_del_entity(left);
}

}  // namespace
