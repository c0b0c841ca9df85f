/*
 * Checks how bend data is stored on faces as linked attributes, without a model history. Storing
 * takes the faces of two sides and links their attributes into one chain, and from any member the
 * walk sorts the faces back into their sides. Clearing resets an attribute but leaves it on its
 * face, so later walks have to cope with disabled members.
 */
#include "bend_edit/stored_bend_data.h"

#include "model/objects/bend_info_attribs.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stored data outside any history: the faces of a block stand in for the
// faces of a bend.
class StoredBendDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 20, 2), body).ok());
        ENTITY_LIST list;
        ASSERT_TRUE(api_get_faces(body, list).ok());
        for (ENTITY* f : list)
            faces.push_back(f);
    }
    void TearDown() override { api_del_entity(body); }

    BODY* body = nullptr;
    std::vector<ENTITY*> faces;
};

TEST_F(StoredBendDataTest, TwoInnerFacesAndOneOuterMakeOneChainFoundFromAnyMember)
{
    BendValues values;
    values.wanted_radius = 2.5;
    std::vector<ENTITY*> stored;
    store_bend({faces[0], faces[1]}, {faces[2]}, values, stored);
    EXPECT_EQ(stored, (std::vector<ENTITY*>{faces[0], faces[1], faces[2]}));

    // Starting from the last member still gives the whole chain in stored order: first side, then
    // second.
    const std::vector<bendinfo*> chain = bendinfo_chain(find_bendinfo(faces[2]));
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0]->get_FacePlacement(), 1);
    EXPECT_EQ(chain[1]->get_FacePlacement(), 1);
    EXPECT_EQ(chain[2]->get_FacePlacement(), 2);
    for (ENTITY* from : {faces[0], faces[1], faces[2]}) {
        std::vector<ENTITY*> side1, side2;
        ASSERT_TRUE(collect_bendinfo_chain_faces(find_bendinfo(from), side1, side2));
        EXPECT_EQ(side1, (std::vector<ENTITY*>{faces[0], faces[1]}));
        EXPECT_EQ(side2, std::vector<ENTITY*>{faces[2]});
    }
}

TEST_F(StoredBendDataTest, ClearedMembersAreSkippedAndNoFirstSideIsNoBend)
{
    std::vector<ENTITY*> stored;
    store_bend({faces[0], faces[1]}, {faces[2]}, BendValues{}, stored);
    // Disabling leaves the links in place, so the walk can pass this member and reach faces[2]
    // behind it.
    find_bendinfo(faces[1])->set_Enable(0);
    std::vector<ENTITY*> side1, side2;
    ASSERT_TRUE(collect_bendinfo_chain_faces(find_bendinfo(faces[0]), side1, side2));
    EXPECT_EQ(side1, std::vector<ENTITY*>{faces[0]});
    EXPECT_EQ(side2, std::vector<ENTITY*>{faces[2]}) << "the walk goes on past a cleared member";

    stored.clear();
    // Stored with an empty first side, the face still counts as second side. The walk lists it
    // there but returns false, because a bend needs a face on side 1.
    store_bend({}, {faces[3]}, BendValues{}, stored);
    side1.clear();
    side2.clear();
    EXPECT_FALSE(collect_bendinfo_chain_faces(find_bendinfo(faces[3]), side1, side2));
    EXPECT_EQ(side2, std::vector<ENTITY*>{faces[3]});
    EXPECT_FALSE(collect_bendinfo_chain_faces(nullptr, side1, side2));
}

TEST_F(StoredBendDataTest, ClearingKeepsTheVersionAndTheCatalogues)
{
    BendValues values;
    values.version = 2;
    values.punch_catalogue = "Punches";
    values.die_catalogue = "Dies";
    values.die_name = "V16";
    values.wanted_k_factor = 0.4;
    std::vector<ENTITY*> stored;
    store_bend({faces[0]}, {faces[1]}, values, stored);
    bendinfo* info = find_bendinfo(faces[0]);
    // This slot is filled directly on the attribute, to show that clearing also resets data that
    // was not passed in through the bend values.
    info->set_ReservedReal(2, 7.0);
    clear_bendinfo(info);
    EXPECT_EQ(info->get_Enable(), 0);
    EXPECT_EQ(info->get_WantedKFactor(), 0.0);
    EXPECT_EQ(info->get_DieName(), "");
    EXPECT_EQ(info->get_ReservedReal(2), 0.0);
    EXPECT_EQ(info->get_NextBendinfo(), nullptr);
    // Placement 0 means neither side: the attribute no longer belongs to a chain.
    EXPECT_EQ(info->get_FacePlacement(), 0);
    EXPECT_EQ(info->get_Version(), 2);
    EXPECT_EQ(info->get_PunchCatalogue(), "Punches");
    EXPECT_EQ(info->get_DieCatalogue(), "Dies");
    EXPECT_EQ(find_bendinfo(faces[0]), info) << "the attribute stays on its face";
}

}  // namespace

namespace {

// With no history there is no undo to keep an old attribute for, so the second store writes into
// the attribute already on the face. Pointers taken earlier, such as first, therefore see the new
// radius, 4.0 in place of 3.0.
TEST(StoredBendDataWithoutHistory, StoringAgainOverwritesTheFacesOwnAttribute)
{
    BODY* body = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 20, 2), body).ok());
    ENTITY_LIST list;
    ASSERT_TRUE(api_get_faces(body, list).ok());
    ENTITY* face = list[0];
    BendValues values;
    values.wanted_radius = 3.0;
    std::vector<ENTITY*> stored;
    store_bend({face}, {}, values, stored);
    bendinfo* first = find_bendinfo(face);
    values.wanted_radius = 4.0;
    store_bend({face}, {}, values, stored);
    EXPECT_EQ(find_bendinfo(face), first) << "no second attribute";
    EXPECT_EQ(first->get_WantedRadius(), 4.0);
    api_del_entity(body);
}

}  // namespace
