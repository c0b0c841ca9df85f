// Transforms, copies, deletion and unhooking.

#include "ops_test_support.h"

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/transform.h"

namespace {

// The inner find gives the first newline and the outer one the second; the text is kept from there
// on. Two saves can then be compared as strings even when their headers differ.
std::string saved(ENTITY* e)
{
    ENTITY_LIST l;
    l.add(e);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(l, text).ok());
    return text.substr(text.find('\n', text.find('\n') + 1));  // without the dated header lines
}

// A broken link is already reported as a test failure here, so callers may ignore the returned
// value.
bool valid(BODY* b)
{
    std::string fault;
    const bool ok = check_body_links(b, fault);
    EXPECT_TRUE(ok) << fault;
    return ok;
}

TEST(Transforms, ApplyKeepsGeometryRemoveMovesIt)
{
    BODY* b = block();
    // Positions multiply from the left, so the left factor acts first: the body turns about z,
    // then shifts by 5 in x.
    const SPAtransf t = rotate_transf(pi / 2, SPAvector(0, 0, 1)) * translate_transf(SPAvector(5, 0, 0));
    ASSERT_TRUE(api_apply_transf(b, t).ok());
    ASSERT_NE(b->transform(), nullptr);
    ENTITY_LIST vertices;
    api_get_vertices(b, vertices);
    // The transform sits on the body while the vertices keep their stored coordinates. Only
    // removing it writes the move into the geometry, which is why the same vertex list is read
    // again afterwards.
    EXPECT_TRUE(is_equal(static_cast<VERTEX*>(vertices[0])->position(), {0, 0, 0}));
    ASSERT_TRUE(api_remove_transf(b).ok());
    EXPECT_EQ(b->transform(), nullptr);
    // (0, 10, 0) turns to (-10, 0, 0), then moves by 5 in x.
    EXPECT_TRUE(is_equal(static_cast<VERTEX*>(vertices[1])->position(), {-5, 0, 0}, 1e-9));
    double area = 0, acc = 0;
    ASSERT_TRUE(api_ent_area(b, 0, area, acc).ok());
    // 2 * (20 * 10 + 20 * 5 + 10 * 5) = 700; a rigid move must not change it.
    EXPECT_NEAR(area, 700, 1e-9);
    valid(b);
    b->lose();
}

TEST(Transforms, MirrorKeepsFacesOutward)
{
    BODY* b = block();
    // A reflection reverses handedness, so face directions must be corrected when it is worked
    // into the geometry, or the normals would point into the block. The x range 0 to 20 becomes
    // -20 to 0, which gives the centre used below.
    ASSERT_TRUE(api_apply_transf(b, reflect_transf(SPAvector(1, 0, 0))).ok());
    ASSERT_TRUE(api_remove_transf(b).ok());
    valid(b);
    for (FACE* f : faces_of(b)) {
        double area = 0;
        SPAposition centroid;
        SPAunit_vector normal;
        ASSERT_TRUE(api_planar_face_pr(f, area, centroid, normal).ok());
        EXPECT_GT(area, 0.0);
        // Outward: from the block's centre (-10, 5, 2.5) towards the face.
        EXPECT_GT((centroid - SPAposition(-10, 5, 2.5)) % normal, 0.0);
    }
    b->lose();
}

TEST(Transforms, ChangeBodyTransReplacesIt)
{
    BODY* b = block();
    TRANSFORM* tr = new TRANSFORM(translate_transf(SPAvector(1, 2, 3)));
    ASSERT_TRUE(api_change_body_trans(b, tr, false).ok());
    ASSERT_NE(b->transform(), nullptr);
    EXPECT_TRUE(is_equal(SPAposition(0, 0, 0) * b->transform()->transform(), {1, 2, 3}));
    ASSERT_TRUE(api_change_body_trans(b, nullptr).ok());
    EXPECT_EQ(b->transform(), nullptr);
    // The test disposes of tr itself, after the body's transform has been cleared.
    tr->lose();
    b->lose();
}

TEST(Copies, BodyCopyIsIdenticalAndIndependent)
{
    BODY* b = cylinder_cone(5, 3, 2, 8);
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(b, copy).ok());
    ASSERT_NE(copy, b);
    EXPECT_EQ(saved(copy), saved(b));
    valid(copy);
    // The original goes first, so that a copy still leaning on its entities would show up in the
    // face count.
    b->lose();
    EXPECT_EQ(count_of(api_get_faces, copy), 3);
    copy->lose();
}

TEST(Copies, EntityCopiesOfFacesAndEdges)
{
    BODY* b = block();
    ENTITY* face_copy = nullptr;
    ASSERT_TRUE(api_copy_entity(faces_of(b)[0], face_copy).ok());
    ASSERT_TRUE(is_FACE(face_copy));
    // A copied face stands alone without a shell, yet brings its own loop of four edges.
    EXPECT_EQ(static_cast<FACE*>(face_copy)->shell(), nullptr);
    EXPECT_EQ(count_of(api_get_edges, face_copy), 4);
    double area = 0, acc = 0;
    ASSERT_TRUE(api_ent_area(face_copy, 0, area, acc).ok());
    EXPECT_NEAR(area, 200, 1e-9);
    ENTITY_LIST edges;
    api_get_edges(b, edges);
    ENTITY* edge_copy = nullptr;
    ASSERT_TRUE(api_copy_entity_contents(edges[0], edge_copy).ok());
    // The edge copy has no coedge, since no face or wire uses it; its curve and extent are kept,
    // as the equal length shows.
    EXPECT_EQ(static_cast<EDGE*>(edge_copy)->coedge(), nullptr);
    EXPECT_NEAR(static_cast<EDGE*>(edge_copy)->length(), static_cast<EDGE*>(edges[0])->length(), 1e-12);
    edge_copy->lose();
    face_copy->lose();
    b->lose();
}

TEST(Deletion, FaceLeavesItsShellAndBodyGoesWhole)
{
    BODY* b = block();
    FACE* top = faces_of(b)[1];
    ASSERT_TRUE(api_delent(top).ok());
    EXPECT_EQ(count_of(api_get_faces, b), 5);
    // The shared edges stay with the other faces.
    EXPECT_EQ(count_of(api_get_edges, b), 12);
    ENTITY_LIST coedges;
    api_get_coedges(b, coedges);
    // Six faces of four coedges make 24, and the top face took its 4 along. All 12 edges remain
    // because each top edge is still used by a side face.
    EXPECT_EQ(coedges.iteration_count(), 20);
    ENTITY_LIST edges;
    api_get_edges(b, edges);
    // An edge that faces still use cannot be deleted alone. The refusal must leave the body fit to
    // be deleted whole by the next call.
    ASSERT_FALSE(api_delent(edges[0]).ok());  // in use
    ASSERT_TRUE(api_del_entity(b).ok());
}

TEST(Unhook, TopFaceBecomesItsOwnBodyAndBothStayValid)
{
    BODY* b = block();
    FACE* top = faces_of(b)[1];
    BODY* piece = nullptr;
    ASSERT_TRUE(api_unhook_face(top, piece).ok());
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(count_of(api_get_faces, b), 5);
    EXPECT_EQ(count_of(api_get_faces, piece), 1);
    // The piece needs four edges and four vertices of its own, because the originals stay behind
    // with the side faces. Otherwise losing one body would damage the other.
    EXPECT_EQ(count_of(api_get_edges, piece), 4);
    EXPECT_EQ(count_of(api_get_vertices, piece), 4);
    valid(b);
    valid(piece);
    // No entity is shared between the two.
    ENTITY_LIST mine;
    api_get_edges(b, mine);
    api_get_vertices(b, mine);
    ENTITY_LIST theirs;
    api_get_edges(piece, theirs);
    api_get_vertices(piece, theirs);
    for (ENTITY* e : theirs)
        EXPECT_FALSE(mine.contains(e));
    ENTITY* owner = nullptr;
    // The face itself is moved rather than copied: the old pointer remains good and now leads up
    // to the new body.
    ASSERT_TRUE(api_get_owner(top, owner).ok());
    EXPECT_EQ(owner, piece);
    piece->lose();
    b->lose();
}

TEST(MakeByFaces, CopiesKeepSharedEdges)
{
    BODY* b = block();
    const std::vector<FACE*> f = faces_of(b);
    FACE* two[] = {f[0], f[2]};  // bottom and y = 0 side share one edge
    BODY* sheet = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 2, two, sheet).ok());
    EXPECT_EQ(count_of(api_get_faces, sheet), 2);
    // Two faces of four edges share one: 4 + 4 - 1 = 7. Copying each face separately would give 8.
    EXPECT_EQ(count_of(api_get_edges, sheet), 7);
    valid(sheet);
    sheet->lose();
    b->lose();
}

}  // namespace
