/*
 * Checks the attributes that tie edges, vertices and bodies back to the outline or object they
 * came from. The tests attach maps to edges made by a small helper, then split, merge or save the
 * owner and look the maps up again with the find functions. Numbers flow from a counter kept in
 * the map: a split draws the generations of its pieces from it. The last test takes the maps that
 * building a flat's outline attaches and regenerates the placement, which sets that counter back.
 */
#include "model/framework/model_version.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/part/smpart.h"
#include "objects_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "../root/model_test_support.h"

#include <gtest/gtest.h>

namespace {

// Makes a straight edge on the x axis. The check is an EXPECT because gtest's ASSERT macros return
// without a value and cannot stand in a function that returns a pointer.
EDGE* line(double x0, double x1)
{
    EDGE* e = nullptr;
    EXPECT_TRUE(api_curve_line(SPAposition(x0, 0.0, 0.0), SPAposition(x1, 0.0, 0.0), e).ok());
    return e;
}

TEST(MappingAttribs, SplittingAnOutlineEdgeNumbersBothPieces)
{
    EDGE* outline = line(0.0, 10.0);
    EDGE* piece = line(5.0, 10.0);
    // The first argument is the edge that carries the map, the second the outline edge it points
    // to; generation and side follow. An outline edge points to itself.
    auto* self = new edgemap(outline, outline, 0, 0);
    // The piece's end vertex came from an outline vertex.
    auto* end_self = new vertexmap(piece->end(), piece->end(), 0, 0);
    // The split counts on from here: the edge that stays takes 5, the piece takes 6, and the
    // counter is left at 6.
    self->set_NextGeneration(4);

    const outcome split = api_run([&] { self->split_owner(piece); });
    ASSERT_TRUE(split.ok());
    EXPECT_EQ(self->get_GenerationCounter(), 5);
    EXPECT_EQ(self->get_NextGeneration(), 6);
    edgemap* piece_map = find_edgemap(piece);
    ASSERT_NE(piece_map, nullptr);
    EXPECT_EQ(piece_map->get_Edge1D(), outline);
    EXPECT_EQ(piece_map->get_GenerationCounter(), 6);
    EXPECT_EQ(piece_map->get_Side3D(), 0);
    // Splitting the edge also maps the piece's start vertex. It gets the target of the end
    // vertex's map and the next number of that map's counter, 0 + 1 = 1.
    vertexmap* start_map = find_vertexmap(piece->start());
    ASSERT_NE(start_map, nullptr) << "the new start vertex gets a map";
    EXPECT_EQ(start_map->get_Vertex1D(), piece->end());
    EXPECT_EQ(start_map->get_GenerationCounter(), 1);
    EXPECT_EQ(end_self->get_NextGeneration(), 1);
}

TEST(MappingAttribs, SplittingAVertexGivesTheNewPieceTheNextGeneration)
{
    EDGE* e = line(0.0, 1.0);
    // Side 1 makes the difference visible: the vertex that stays keeps side 1 and generation 0,
    // while the piece starts on side 0 with generation 1.
    auto* self = new vertexmap(e->start(), e->start(), 0, 1);
    ASSERT_TRUE(api_run([&] { self->split_owner(e->end()); }).ok());
    EXPECT_EQ(self->get_GenerationCounter(), 0);
    EXPECT_EQ(self->get_Side3D(), 1);
    vertexmap* piece = find_vertexmap(e->end());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->get_GenerationCounter(), 1);
    EXPECT_EQ(piece->get_Side3D(), 0);
}

TEST(MappingAttribs, EdgeMapSplitOnANonEdgeIsReportedByTheOperation)
{
    EDGE* outline = line(0.0, 1.0);
    auto* self = new edgemap(outline, outline, 0, 0);
    // A vertex is handed over where an edge is expected. The operation still succeeds and carries
    // one warning, and the map made for the piece is not taken back.
    const outcome split = api_run([&] { self->split_owner(outline->start()); });
    EXPECT_TRUE(split.ok());
    ASSERT_EQ(split.warnings().size(), 1u);
    EXPECT_EQ(split.warnings()[0], "Warning ATTRIB_EDGEMAP::split_owner - Not an EDGE");
    EXPECT_NE(find_edgemap(outline->start()), nullptr) << "the piece keeps its new map";
}

TEST(MappingAttribs, MergeMovesTheMapOnlyToAnEntityWithoutOne)
{
    EDGE* lost = line(0.0, 1.0);
    EDGE* bare = line(1.0, 2.0);
    EDGE* mapped = line(2.0, 3.0);
    auto* map = new edgemap(lost, lost, 2, 1);
    auto* kept = new edgemap(mapped, mapped, 0, 0);
    // The flag tells whether the owner is lost in the merge. Here it is, but the other edge has a
    // map already, so this map stays where it is and the other is untouched.
    map->merge_owner(mapped, true);
    EXPECT_EQ(map->entity(), lost);
    EXPECT_EQ(find_edgemap(mapped), kept);
    map->merge_owner(bare, false);
    EXPECT_EQ(map->entity(), lost) << "the owner stays: nothing to carry over";
    map->merge_owner(bare, true);
    EXPECT_EQ(map->entity(), bare);
}

TEST(MappingAttribs, TypeCodeOfAnUnmarkedEntityIsZero)
{
    EDGE* e = line(0.0, 1.0);
    EXPECT_EQ(get_entity_type_code(e), 0);
    EXPECT_EQ(get_entity_type_code(nullptr), 0);
    new entity_type(e, entity_type_codes::thickness_edge);
    EXPECT_EQ(get_entity_type_code(e), 2048);
    EDGE* piece = line(1.0, 2.0);
    // The split gives the piece a type code of its own with the owner's value.
    find_entity_type(e)->split_owner(piece);
    EXPECT_EQ(get_entity_type_code(piece), 2048);
}

TEST(MappingAttribs, EdgeMapKeepsGenerationAndSideThroughAFileAndCountsFromZero)
{
    EDGE* e = line(0.0, 1.0);
    auto* map = new edgemap(e, e, 3, 1);
    // A value other than 0 is needed to see that the counter is not restored: 7 goes in and 0
    // comes back, while generation 3 and side 1 survive.
    map->set_NextGeneration(7);
    ENTITY_LIST all;
    const outcome restored = model_test::restore_text(model_test::save_text(e), get_current_model_version(), all);
    ASSERT_TRUE(restored.ok()) << restored.message();
    EDGE* back = model_test::first_of<EDGE>(all);
    ASSERT_NE(back, nullptr);
    edgemap* back_map = find_edgemap(back);
    ASSERT_NE(back_map, nullptr);
    EXPECT_EQ(back_map->get_GenerationCounter(), 3);
    EXPECT_EQ(back_map->get_Side3D(), 1);
    // The map points to the restored edge, not to the one still in memory.
    EXPECT_EQ(back_map->get_Edge1D(), back);
    EXPECT_EQ(back_map->get_NextGeneration(), 0);
}

TEST(MappingAttribs, OutlineMapsItselfAndPlacementRestartsTheCounters)
{
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
    auto* owner = new objects_test::plate_feature(part, "Plate");
    flat_object* flat = objects_test::add_flat(owner, true, 0.0, 0.0, 3.0, 2.0);
    ASSERT_NE(flat->get_Body1D(), nullptr);

    entitymap* body_map = find_entitymap(flat->get_Body1D());
    ASSERT_NE(body_map, nullptr);
    EXPECT_EQ(body_map->get_EntityPointer(), flat);
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(flat->get_Body1D(), edges).ok());
    ASSERT_EQ(edges.count(), 4);
    for (ENTITY* e : edges) {
        edgemap* map = find_edgemap(e);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->get_Edge1D(), e);
        EXPECT_EQ(map->get_GenerationCounter(), 0);
    }
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(flat->get_Body1D(), vertices).ok());
    for (ENTITY* v : vertices)
        ASSERT_NE(find_vertexmap(v), nullptr);

    // Moved off 0 so that the reset by the placement stage can be seen.
    find_edgemap(edges[0])->set_NextGeneration(4);
    EXPECT_TRUE(flat->regenerate_placement().is_done());
    EXPECT_EQ(find_edgemap(edges[0])->get_NextGeneration(), 0);
}

}  // namespace
