#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/plate_cut_batch.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using objects_test::add_flat;
using objects_test::plate_feature;

double area_of(BODY* body)
{
    double area = 0.0, accuracy = 0.0;
    EXPECT_TRUE(api_ent_area(body, 1e-9, area, accuracy).ok());
    return area;
}

class PlateCutBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        plate = add_flat(new plate_feature(part, "Base"), true, 0.0, 0.0, 40.0, 20.0);
    }

    flat_object* add_cut(double x0, double y0, double x1, double y1)
    {
        flat_object* cut = add_flat(new plate_feature(part, "Cut"), false, x0, y0, x1, y1);
        cuts.push_back(cut);
        return cut;
    }

    // Where an outline entity belongs: "plate" or "cut <n>", and its index
    // in its outline.
    template <class T>
    std::string outline_name(T* outline_entity, void (*list_of)(ENTITY*, ENTITY_LIST&))
    {
        std::vector<flat_object*> flats{plate};
        flats.insert(flats.end(), cuts.begin(), cuts.end());
        for (std::size_t f = 0; f < flats.size(); ++f) {
            ENTITY_LIST listed;
            list_of(flats[f]->get_Body1D(), listed);
            for (int i = 0; i < listed.count(); ++i)
                if (listed[i] == outline_entity)
                    return (f == 0 ? "plate" : "cut " + std::to_string(f)) + " #" + std::to_string(i);
        }
        return "none";
    }

    // Every edge and vertex of the plate's face with what names it (the
    // outline piece and its generation) and where it lies: what references
    // to the face find it by.
    std::vector<std::string> named_pieces()
    {
        std::vector<std::string> pieces;
        char at[96];
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(plate->get_Body2D(), edges).ok());
        for (ENTITY* e : edges) {
            auto* edge = static_cast<EDGE*>(e);
            const SPAposition mid = edge->start()->position() + (edge->end()->position() - edge->start()->position()) / 2.0;
            std::snprintf(at, sizeof at, " at (%.6f, %.6f)", mid.x(), mid.y());
            const edgemap* map = find_edgemap(edge);
            pieces.push_back(map == nullptr ? std::string("unnamed edge") + at
                                            : "edge of " + outline_name(map->get_Edge1D(), get_edges) + " gen " +
                                                  std::to_string(map->get_GenerationCounter()) + at);
        }
        ENTITY_LIST vertices;
        EXPECT_TRUE(api_get_vertices(plate->get_Body2D(), vertices).ok());
        for (ENTITY* e : vertices) {
            const SPAposition p = static_cast<VERTEX*>(e)->position();
            std::snprintf(at, sizeof at, " at (%.6f, %.6f)", p.x(), p.y());
            const vertexmap* map = find_vertexmap(e);
            pieces.push_back(map == nullptr ? std::string("unnamed vertex") + at
                                            : "vertex of " + outline_name(map->get_Vertex1D(), get_vertices) +
                                                  " gen " + std::to_string(map->get_GenerationCounter()) + at);
        }
        std::sort(pieces.begin(), pieces.end());
        return pieces;
    }

    // The plate's face rebuilt and cut by each cut in turn, outside any
    // pass: no batch is open, so every cut is made at once.
    void cut_one_at_a_time()
    {
        ASSERT_EQ(plate_cut_batch::open_batch(), nullptr);
        ASSERT_FALSE(plate->regenerate_placement().is_error());
        ASSERT_FALSE(plate->regenerate_flat().is_error());
        for (flat_object* cut : cuts) {
            ASSERT_FALSE(cut->regenerate_placement().is_error());
            ASSERT_FALSE(cut->regenerate_flat().is_error());
        }
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_object* plate = nullptr;
    std::vector<flat_object*> cuts;
    std::unique_ptr<model_test::active_root> active;
};

// Holes inside, two overlapping, two notches on one edge and one over a
// corner: the pass gives the face, and the names of its pieces, that
// cutting hole after hole gives.
TEST_F(PlateCutBatchTest, HolesTakenOutTogetherMatchHolesCutOneAtATime)
{
    add_cut(2, 2, 4, 4);
    add_cut(6, 2, 8, 4);
    add_cut(10, 2, 13, 5);
    add_cut(12, 3, 15, 6);      // overlaps the one before by 1 x 2
    add_cut(20, -1, 22, 1);     // two notches in the edge y = 0
    add_cut(25, -1, 27, 1);
    add_cut(38, 18, 41, 21);    // over the corner (40, 20)
    add_cut(30, 10, 32, 12);
    const double holed_area = 800 - 4 - 4 - (9 + 9 - 2) - 2 - 2 - 4 - 4;

    const RegenerationResult result = regenerate_part(part);
    ASSERT_FALSE(result.status.is_error());
    EXPECT_NEAR(area_of(plate->get_Body2D()), holed_area, 1e-9);
    EXPECT_NEAR(objects_test::volume_of(plate->get_Body3D()), 2 * holed_area, 1e-6);
    const std::vector<std::string> together = named_pieces();

    cut_one_at_a_time();
    EXPECT_NEAR(area_of(plate->get_Body2D()), holed_area, 1e-9);
    EXPECT_EQ(named_pieces(), together);
}

// A face read while its cuts are queued is read with them taken out.
TEST_F(PlateCutBatchTest, ReadingAPlateTakesOutItsQueuedCuts)
{
    add_cut(2, 2, 4, 4);
    add_cut(10, 10, 13, 12);
    ASSERT_FALSE(plate->regenerate_placement().is_error());
    ASSERT_FALSE(plate->regenerate_flat().is_error());
    {
        plate_cut_batch batch;
        for (flat_object* cut : cuts)
            ASSERT_FALSE(cut->regenerate_flat().is_error());
        EXPECT_NEAR(area_of(plate->get_Body2DBeforeQueuedCuts()), 800, 1e-9);
        EXPECT_TRUE(plate_cut_batch::queued_reach(plate, SPAbox(SPAposition(3, 3, 0), SPAposition(3, 3, 0))));
        EXPECT_FALSE(plate_cut_batch::queued_reach(plate, SPAbox(SPAposition(30, 3, 0), SPAposition(31, 4, 0))));
        EXPECT_NEAR(area_of(plate->get_Body2D()), 800 - 4 - 6, 1e-9);
        EXPECT_FALSE(plate_cut_batch::queued_reach(plate, SPAbox()));
    }
    EXPECT_NEAR(area_of(plate->get_Body2D()), 800 - 4 - 6, 1e-9);
}

// The corners a queued notch will give the plate are named, from the notch,
// as the plate names them once it is cut; a corner of the plate no cut
// reaches is found on the plate as it stands. Neither takes the cut out.
TEST_F(PlateCutBatchTest, CornersAreFoundWithoutTakingTheQueuedCutsOut)
{
    add_cut(20, -1, 22, 1);
    ASSERT_FALSE(plate->regenerate_placement().is_error());
    ASSERT_FALSE(plate->regenerate_flat().is_error());
    VERTEX_REFERENCE notch_corner, plate_corner, where_notch_meets_edge;
    VERTEX* vertex = nullptr;
    {
        plate_cut_batch batch;
        ASSERT_FALSE(cuts.front()->regenerate_flat().is_error());
        ASSERT_TRUE(find_vertex_reference_at(plate, SPAposition(22, 1, 0), notch_corner));
        ASSERT_TRUE(find_vertex_reference_at(plate, SPAposition(40, 20, 0), plate_corner, vertex));
        EXPECT_TRUE(plate_cut_batch::queued_reach(plate, SPAbox())) << "nothing needed the cut yet";
        // Where the notch crosses the plate's edge the plate's own face must
        // be cut to know: the corner there is new.
        (void)find_vertex_reference_at(plate, SPAposition(22, 0, 0), where_notch_meets_edge);
        EXPECT_FALSE(plate_cut_batch::queued_reach(plate, SPAbox()));
    }
    VERTEX_REFERENCE after;
    ASSERT_TRUE(find_vertex_reference_at(plate, SPAposition(22, 1, 0), after, vertex));
    EXPECT_EQ(after.get_Vertex(), notch_corner.get_Vertex());
    EXPECT_EQ(after.get_GenerationCount(), notch_corner.get_GenerationCount());
    EXPECT_EQ(notch_corner.get_FlatObject(), cuts.front());
    ASSERT_TRUE(find_vertex_reference_at(plate, SPAposition(40, 20, 0), after, vertex));
    EXPECT_EQ(after.get_Vertex(), plate_corner.get_Vertex());
    EXPECT_EQ(plate_corner.get_FlatObject(), plate);
}

// A cut the engine refuses (it would leave nothing of the plate) fails as
// it did cut by cut; the holes queued with it are still made.
TEST_F(PlateCutBatchTest, ARefusedCutFailsAloneAndTheOtherHolesAreMade)
{
    add_cut(2, 2, 4, 4);
    flat_object* swallowing = add_cut(-1, -1, 41, 21);
    add_cut(30, 10, 32, 12);
    const RegenerationResult result = regenerate_part(part);
    EXPECT_TRUE(result.status.is_error());
    EXPECT_TRUE(result.failed.contains(swallowing));
    EXPECT_FALSE(result.failed.contains(plate));
    // The refusal is told, naming the cut and its plate, not only counted.
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0],
              "The cut-out \"Cut\" could not be taken out of \"Base\": the plate is left without it.");
    EXPECT_EQ(swallowing->get_Body2D(), nullptr);
    ASSERT_NE(plate->get_Body3D(), nullptr);
    EXPECT_NEAR(area_of(plate->get_Body2D()), 800 - 4 - 4, 1e-9);
    EXPECT_NEAR(objects_test::volume_of(plate->get_Body3D()), 2 * (800 - 4 - 4), 1e-6);
}

}  // namespace
