// Links, senses, listing order and transactions of the B-rep.

#include "sat_test_support.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/surface_entity.h"

#include <algorithm>
#include <vector>

namespace {

// Builds a block with opposite corners at (0,0,0) and (20,10,5), the sizes that the expected
// positions and lengths below rely on. The caller ends the body with lose(). The check is EXPECT
// rather than ASSERT because ASSERT returns without a value, which a function returning a pointer
// cannot do.
BODY* make_block()
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_block({0, 0, 0}, {20, 10, 5}, b).ok());
    return b;
}

// Gives the normal as the face sees it: the plane's own normal, turned round unless the face's
// sense is FORWARD. The cast holds for planar faces only, which is what a block has.
SPAunit_vector face_normal(const FACE* f)
{
    const SPAunit_vector n = static_cast<PLANE*>(f->geometry())->normal();
    return f->sense() == FORWARD ? n : SPAunit_vector(-n.x(), -n.y(), -n.z());
}

TEST(Listing, FacesFollowTheShellChain)
{
    BODY* b = make_block();
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(b, faces).ok());
    ASSERT_EQ(faces.iteration_count(), 6);
    // The outward directions in chain order: bottom, top, then the four sides -y, +x, +y, -x.
    const SPAvector expected[] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    FACE* chain = b->lump()->shell()->face();
    for (int i = 0; i < 6; ++i, chain = chain->next()) {
        EXPECT_EQ(faces[i], chain);
        // The difference of two unit vectors has length 0 when they agree and 2 when they are
        // opposite, so a flipped sense fails as clearly as a wrong order.
        EXPECT_LT((SPAvector(face_normal(static_cast<FACE*>(faces[i]))) - expected[i]).len(), 1e-12) << i;
    }
    b->lose();
}

TEST(Listing, EdgesInLoopOrderAndVerticesStartThenEnd)
{
    BODY* b = make_block();
    ENTITY_LIST edges, vertices, coedges;
    ASSERT_TRUE(api_get_edges(b, edges).ok());
    ASSERT_TRUE(api_get_vertices(b, vertices).ok());
    ASSERT_TRUE(api_get_coedges(b, coedges).ok());
    // Six loops of four coedges make 24. Two coedges share each edge, which leaves 12 edges, and
    // the block has 8 corners.
    EXPECT_EQ(edges.iteration_count(), 12);
    EXPECT_EQ(vertices.iteration_count(), 8);
    EXPECT_EQ(coedges.iteration_count(), 24);
    // The bottom loop from its start: (0,0,0) -> (0,10,0) -> (20,10,0) -> (20,0,0).
    const COEDGE* c = static_cast<FACE*>(b->lump()->shell()->face())->loop()->start();
    for (int i = 0; i < 4; ++i, c = c->next())
        EXPECT_EQ(edges[i], c->edge());
    // The first edge brings two corners, the second and third one new corner each, and the fourth
    // closes the loop without adding any.
    const SPAposition first_vertices[] = {{0, 0, 0}, {0, 10, 0}, {20, 10, 0}, {20, 0, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(is_equal(static_cast<VERTEX*>(vertices[i])->position(), first_vertices[i])) << i;
    // Each entity once, asked twice.
    ASSERT_TRUE(api_get_edges(b, edges).ok());
    EXPECT_EQ(edges.iteration_count(), 12);
    b->lose();
}

TEST(Listing, OwnerOfEveryLevelIsTheBody)
{
    BODY* b = make_block();
    ENTITY_LIST all;
    api_get_faces(b, all);
    api_get_coedges(b, all);
    api_get_edges(b, all);
    api_get_vertices(b, all);
    for (ENTITY* e : all) {
        // The owner asked for is the top of the hierarchy, not the direct parent: a coedge must
        // answer with the body, not with its loop.
        ENTITY* owner = nullptr;
        ASSERT_TRUE(api_get_owner(e, owner).ok());
        EXPECT_EQ(owner, b) << e->type_name();
    }
    b->lose();
}

TEST(Orientation, BlockFacesLieLeftOfTheirCoedgesAndPartnersOppose)
{
    BODY* b = make_block();
    std::string fault;
    EXPECT_TRUE(check_body_links(b, fault)) << fault;
    ENTITY_LIST coedges;
    api_get_coedges(b, coedges);
    for (ENTITY* x : coedges) {
        const COEDGE* c = static_cast<COEDGE*>(x);
        const FACE* f = c->loop()->face();
        SPAposition centre;
        SPAvector sum;
        int n = 0;
        // The loop is a ring, so the start coedge is both the first and the stopping point. The n
        // == 0 test lets the first pass through, and n ends as the number of corners that the sum
        // is divided by.
        for (const COEDGE* k = c->loop()->start(); n == 0 || k != c->loop()->start(); k = k->next(), ++n)
            sum += k->start_pos() - SPAposition();
        centre = SPAposition() + sum / n;
        const SPAvector along = c->end_pos() - c->start_pos();
        // Here * is the cross product and % the dot product. On the bottom face the normal
        // (0,0,-1) crossed with the coedge direction (0,10,0) gives (10,0,0). From the coedge's
        // middle (0,5,0) to the centre (10,5,0) is also (10,0,0), so the dot product is 100 and
        // the face lies to the left.
        const SPAvector left = SPAvector(face_normal(f)) * along;
        const SPAposition mid = interpolate(0.5, c->start_pos(), c->end_pos());
        EXPECT_GT(left % (centre - mid), 0.0);
        // The block is closed, so no edge may be left with a single coedge. This has to be an
        // ASSERT because the next lines follow the partner pointer.
        ASSERT_NE(c->partner(), nullptr);
        EXPECT_EQ(c->partner()->partner(), c);
        EXPECT_NE(c->partner()->sense(), c->sense());
    }
    b->lose();
}

// A failed transaction that relinks coedges, moves a vertex and replaces a
// surface puts the body back exactly.
TEST(Transactions, FailedRelinkRestoresTheBodyExactly)
{
    BODY* b = make_block();
    const std::string before = save_text(b);
    const outcome r = api_run([&] {
        LOOP* loop = b->lump()->shell()->face()->loop();
        // All three coedges are fetched before anything is relinked, since c1's own links are
        // cleared below.
        COEDGE* c0 = loop->start();
        COEDGE* c1 = c0->next();
        COEDGE* c2 = c1->next();
        // Drop c1 from the loop: c0 -> c2.
        c0->set_next(c2);
        c2->set_previous(c0);
        c1->set_loop(nullptr);
        c1->set_next(nullptr);
        c1->set_previous(nullptr);
        // The loop's start pointer is changed too, so that the rollback has to restore it along
        // with the ring links.
        loop->set_start(c2);
        c1->edge()->set_start(nullptr);
        VERTEX* v = c0->edge()->start();
        // This changes the point's coordinates, while the next line changes the vertex's edge
        // list. They are two separate records to undo.
        v->geometry()->set_coords(SPAposition(-1, -1, -1));
        v->delete_edge(c0->edge());
        b->lump()->shell()->face()->set_geometry(new PLANE(SPAposition(0, 0, 7), SPAunit_vector(0, 0, 1)));
        // The error leaves the lambda here and makes api_run report failure, which undoes every
        // change made above.
        sys_error(KERN_BAD_ARGUMENT, "stop here");
    });
    EXPECT_FALSE(r.ok());
    // The saved text shows that the written data is back, and check_body_links then goes over the
    // links of the live body.
    EXPECT_EQ(save_text(b), before);
    std::string fault;
    EXPECT_TRUE(check_body_links(b, fault)) << fault;
    b->lose();
}

TEST(Transactions, LostBodyRevivesOnRollbackAndGoesOnCommit)
{
    BODY* b = make_block();
    const std::string before = save_text(b);
    EXPECT_FALSE(api_run([&] {
                     b->lose();
                     sys_error(KERN_BAD_ARGUMENT, "undo");
                 }).ok());
    // The pointer is still good after the rollback: the same body object is in use again, not a
    // copy of it.
    EXPECT_FALSE(b->is_lost());
    EXPECT_EQ(save_text(b), before);
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    // The counts are read inside the transaction, while its changes are still the current ones,
    // and carried out in c. This run succeeds, so the body is gone afterwards and b must not be
    // used or lost again.
    const bb_counts counts = [&] {
        bb_counts c;
        api_run([&] {
            b->lose();
            c = bb_current_counts();
        });
        return c;
    }();
    // Body, lump, shell, 6 faces, 6 loops, 24 coedges, 12 edges, 8 vertices,
    // 6 planes, 12 lines, 8 points.
    EXPECT_EQ(counts.lost, 1 + 1 + 1 + 6 + 6 + 24 + 12 + 8 + 6 + 12 + 8);
}

TEST(Geometry, SharedSurfaceLivesUntilItsLastFaceGoes)
{
    BODY* b = make_block();
    FACE* f0 = b->lump()->shell()->face();
    FACE* f1 = f0->next();
    SURFACE* s = f1->geometry();
    ASSERT_TRUE(api_run([&] {
                    // The plane of f1 gets a second user, so its count goes from 1 to 2. When f1
                    // takes another plane the count drops to 1, and f0 keeps the plane alive.
                    f0->set_geometry(s);
                    EXPECT_EQ(s->use_count(), 2);
                    f1->set_geometry(new PLANE(SPAposition(0, 0, 5), SPAunit_vector(0, 0, 1)));
                    EXPECT_EQ(s->use_count(), 1);
                    EXPECT_FALSE(s->is_lost());
                }).ok());
    b->lose();
}

}  // namespace

namespace {

// Edges for the vertex's list only: no curves, no other ends.
TEST(VertexEdges, AReplacementTakesTheOldEdgesPlaceAndLeavesItsOwn)
{
    auto* v = new VERTEX(new APOINT(SPAposition(0, 0, 0)));
    auto* a = new EDGE();
    auto* b = new EDGE();
    auto* c = new EDGE();
    auto* d = new EDGE();
    v->add_edge(a);
    v->add_edge(b);
    v->add_edge(c);
    // The list a, b, c becomes c, b: c takes a's place, and its old entry is removed so that it is
    // not listed twice.
    v->replace_edge(a, c);  // c leaves the end and stands first
    ASSERT_EQ(v->count_edges(), 2);
    EXPECT_EQ(v->edge(0), c);
    EXPECT_EQ(v->edge(1), b);
    // With no a to replace, d is appended and the list is c, b, d.
    v->replace_edge(a, d);  // a is gone: d goes to the end
    ASSERT_EQ(v->count_edges(), 3);
    EXPECT_EQ(v->edge(2), d);
    v->replace_edge(b, nullptr);  // nothing to put in: unchanged
    EXPECT_EQ(v->count_edges(), 3);
    // These entities belong to no body, so each has to be lost by itself.
    for (ENTITY* e : {static_cast<ENTITY*>(v), static_cast<ENTITY*>(a), static_cast<ENTITY*>(b),
                      static_cast<ENTITY*>(c), static_cast<ENTITY*>(d)})
        e->lose();
}

// A file names one edge per vertex; an opened block's corners list all three
// of their edges again, the named one first, so that saving writes the same
// text and a failed change afterwards takes the list back whole.
TEST(VertexEdges, AVertexReadFromAFileListsAllItsEdgesTheSavedOneFirst)
{
    BODY* block = make_block();
    ENTITY_LIST originals;
    originals.add(block);
    std::string first_text;
    ASSERT_TRUE(api_save_entity_list_to_text(originals, first_text).ok());

    ENTITY_LIST opened;
    ASSERT_TRUE(api_restore_entity_list_from_text(first_text, opened).ok());
    ASSERT_EQ(opened.iteration_count(), 1);
    auto* read = static_cast<BODY*>(opened[0]);
    ENTITY_LIST vertices, original_vertices;
    ASSERT_TRUE(api_get_vertices(read, vertices).ok());
    ASSERT_TRUE(api_get_vertices(block, original_vertices).ok());
    ASSERT_EQ(vertices.iteration_count(), 8);
    for (int i = 0; i < 8; ++i) {
        auto* v = static_cast<VERTEX*>(vertices[i]);
        auto* original = static_cast<VERTEX*>(original_vertices[i]);
        ASSERT_EQ(v->count_edges(), 3) << i;
        // The opened block has edge objects of its own, so pointers cannot be compared. The
        // midpoint tells which edge of the original this one corresponds to.
        EXPECT_LT((v->edge(0)->mid_pos() - original->edge(0)->mid_pos()).len(), 1e-12) << "the saved edge stays first";
        // One edge along each axis of the 20 x 10 x 5 block, all ending here.
        std::vector<double> lengths;
        for (int k = 0; k < 3; ++k) {
            const EDGE* e = v->edge(k);
            EXPECT_TRUE(e->start() == v || e->end() == v) << i << " " << k;
            lengths.push_back(e->length());
        }
        // Only the first edge's place is fixed by this test. Sorting makes the length checks
        // independent of the order of the other two.
        std::sort(lengths.begin(), lengths.end());
        EXPECT_NEAR(lengths[0], 5.0, 1e-12);
        EXPECT_NEAR(lengths[1], 10.0, 1e-12);
        EXPECT_NEAR(lengths[2], 20.0, 1e-12);
    }

    // Saved again, the opened block writes exactly the text it came from.
    std::string second_text;
    ASSERT_TRUE(api_save_entity_list_to_text(opened, second_text).ok());
    EXPECT_TRUE(second_text == first_text);

    // A change taken back leaves the completed list as it was.
    auto* corner = static_cast<VERTEX*>(vertices[0]);
    const EDGE* named = corner->edge(0);
    const outcome failed = api_run([&]() -> outcome {
        // Index 2 goes first so that index 0 still means the named edge on the next line. Both an
        // edge added on reading and the one named in the file are removed.
        corner->delete_edge(corner->edge(2));
        corner->delete_edge(corner->edge(0));
        // The failure is returned as an outcome here, not raised with sys_error as in the
        // transaction tests above, and must roll back just the same.
        return make_failure(KERN_BAD_ARGUMENT, "taken back");
    });
    EXPECT_FALSE(failed.ok());
    ASSERT_EQ(corner->count_edges(), 3);
    EXPECT_EQ(corner->edge(0), named);
    read->lose();
    block->lose();
}

}  // namespace
