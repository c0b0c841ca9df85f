/*
 * Checks the meshes that the kernel's faceter builds from real bodies, from the provider alone up
 * to display objects, picking and drawing. Bodies are made through the kernel's api calls, faceted
 * by the shared provider, and the triangles and polylines are measured against sizes known from
 * the body. Starting the layer installs that provider, so the fixture does this before each test.
 * The provider and the entity displays are shared between tests, so each test has to leave them as
 * the next one expects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "platform/vm/math/spa_convert.h"
#include "platform/vm/props/props_interfaces.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"

namespace {
// Uses EXPECT because an ASSERT returns without a value and so cannot stand in a function that
// returns one. The caller has to see that the body is deleted, by keep() or by itself.
BODY* make_block(const SPAposition& low, const SPAposition& high)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_block(low, high, body).ok());
    return body;
}

// Three equal radii turn the general cylinder-or-cone call into a straight round cylinder,
// standing on z = 0 with its axis along z.
BODY* make_cylinder(double radius, double height)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, height}, radius, radius, radius, nullptr, body).ok());
    return body;
}

// The lister is passed in, so one helper serves faces, edges and vertices. The vector keeps the
// kernel's listing order, which the block test compares with the order of the mesh's groups.
std::vector<ENTITY*> listed(outcome (*list)(ENTITY*, ENTITY_LIST&), ENTITY* body)
{
    ENTITY_LIST found;
    list(body, found);
    std::vector<ENTITY*> out;
    for (ENTITY* e : found)
        out.push_back(e);
    return out;
}

vm_vec3 corner(const vm_mesh& mesh, const vm_mesh_face& face, std::uint32_t triangle, int k)
{
    // A face's triangles are a run in the shared index list, three indices each. With
    // first_triangle 2, triangle 1 and k 2 the slot is 3 * 3 + 2 = 11.
    return mesh.positions()[mesh.indices()[3 * (face.first_triangle + triangle) + k]];
}

double face_area(const vm_mesh& mesh, const vm_mesh_face& face)
{
    double area = 0;
    for (std::uint32_t t = 0; t < face.triangle_count; ++t) {
        const vm_vec3 a = corner(mesh, face, t, 0);
        // Half the length of the cross product of two sides is the triangle's area; a triangle
        // with no width adds nothing.
        area += 0.5 * length(cross(corner(mesh, face, t, 1) - a, corner(mesh, face, t, 2) - a));
    }
    return area;
}

// Every triangle turns counter-clockwise about its vertex normals, and those
// point away from `inside` (true for convex bodies).
void expect_faces_turn_outwards(const vm_mesh& mesh, const vm_vec3& inside, const std::string& name)
{
    for (const auto& face : mesh.faces())
        for (std::uint32_t t = 0; t < face.triangle_count; ++t) {
            const std::uint32_t ia = mesh.indices()[3 * (face.first_triangle + t)];
            const vm_vec3 a = corner(mesh, face, t, 0);
            // By the right-hand rule this vector points to the side from which the corners run
            // counter-clockwise. The normal at the first corner is compared with it, and then with
            // the direction away from the inside point.
            const vm_vec3 winding = cross(corner(mesh, face, t, 1) - a, corner(mesh, face, t, 2) - a);
            ASSERT_GT(dot(winding, mesh.normals()[ia]), 0) << name << ": triangle against its normal";
            ASSERT_GT(dot(mesh.normals()[ia], a - inside), 0) << name << ": normal points inwards";
        }
}

void expect_box(const vm_box& got, const vm_vec3& low, const vm_vec3& high, const std::string& name)
{
    // Checks the three axes separately, so a failure names the side and the axis that are off.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got.low[i], low[i], 1e-6) << name << " low " << i;
        EXPECT_NEAR(got.high[i], high[i], 1e-6) << name << " high " << i;
    }
}

// The layer's start installs the kernel's provider; every test uses that one.
class KernelMesh : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start-up keeps a provider that is already in place, so the check below also catches one
        // left behind by an earlier test.
        vm_start_up();
        ASSERT_EQ(vm_get_mesh_provider(), &vm_kernel_mesh()) << "starting the layer installs the kernel's faceter";
    }
    void TearDown() override
    {
        // The provider outlives the test, so a tolerance set by one test would otherwise change
        // the meshes of the next.
        vm_kernel_mesh().set_chord_tolerance(0);
        for (BODY* body : bodies)
            api_del_entity(body);
    }
    // Hands the body to TearDown for deletion. A test that deletes its body itself must not pass
    // it here, or it would be deleted twice.
    BODY* keep(BODY* body)
    {
        bodies.push_back(body);
        return body;
    }
    // Reports the provider's reason on failure but lets the test go on with whatever mesh came
    // back.
    vm_mesh mesh_of(ENTITY* entity)
    {
        vm_mesh mesh;
        std::string why;
        EXPECT_TRUE(vm_kernel_mesh().BuildMesh(entity, mesh, &why)) << why;
        return mesh;
    }

    std::vector<BODY*> bodies;
};

TEST_F(KernelMesh, BlockGivesOneGroupPerFaceAndEdgeTaggedWithItsEntity)
{
    BODY* block = keep(make_block({0, 0, 0}, {20, 10, 5}));
    const auto faces = listed(api_get_faces, block);
    const auto edges = listed(api_get_edges, block);
    ASSERT_EQ(faces.size(), 6u);
    ASSERT_EQ(edges.size(), 12u);

    const vm_mesh mesh = mesh_of(block);
    ASSERT_EQ(mesh.faces().size(), 6u);
    ASSERT_EQ(mesh.edges().size(), 12u);
    double total = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        // Groups follow the kernel's listing, so index i means the same face in both.
        EXPECT_EQ(mesh.faces()[i].entity, faces[i]) << "face " << i << " in listing order";
        total += face_area(mesh, mesh.faces()[i]);
    }
    // Two each of 20 x 10, 20 x 5 and 10 x 5 make 700. A gap or an overlap in the triangles would
    // change the sum.
    EXPECT_NEAR(total, 2 * (20 * 10 + 20 * 5 + 10 * 5), 1e-6);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(mesh.edges()[i].entity, edges[i]) << "edge " << i << " in listing order";
        const auto* edge = static_cast<EDGE*>(edges[i]);
        ASSERT_GE(mesh.edges()[i].points.size(), 2u);
        // A polyline runs from the edge's start vertex to its end vertex; swapped ends would fail
        // here.
        EXPECT_NEAR(length(mesh.edges()[i].points.front() - vm_from_spa(edge->start()->position())), 0, 1e-9);
        EXPECT_NEAR(length(mesh.edges()[i].points.back() - vm_from_spa(edge->end()->position())), 0, 1e-9);
    }
    expect_faces_turn_outwards(mesh, {10, 5, 2.5}, "block");

    // The display object maps each of them back to its kernel entity.
    auto top = vm_create_entity_display_object(block);
    ASSERT_TRUE(top);
    // Six faces and twelve edges can each be picked: 6 + 12 = 18.
    EXPECT_EQ(top->get_NumberofPossiblePicks(), 18);
    for (ENTITY* face : faces) {
        auto object = GetFaceDOFromEntity(face);
        ASSERT_TRUE(object);
        EXPECT_EQ(GetEntityFromDO(object.get()), face);
    }
    for (ENTITY* edge : edges) {
        auto object = GetEdgeDOFromEntity(edge);
        ASSERT_TRUE(object);
        EXPECT_EQ(GetEntityFromDO(object.get()), edge);
    }
}

TEST_F(KernelMesh, MeshLiesWhereTheBodysTransformPutsIt)
{
    struct placement_case {
        const char* name;
        SPAtransf transform;
        vm_vec3 low, high;  // of the block (0,0,0)-(20,10,5) after the transform
    };
    // The expected boxes are worked by hand. The quarter turn sends (x, y) to (-y, x), so x from 0
    // to 20 becomes y from 0 to 20, and y from 0 to 10 becomes x from -10 to 0.
    const placement_case cases[] = {
        {"translation", translate_transf({100, -50, 3}), {100, -50, 3}, {120, -40, 8}},
        {"quarter turn about z", rotate_transf(std::numbers::pi / 2, {0, 0, 1}), {-10, 0, 0}, {0, 20, 5}},
        {"scale 2", scale_transf(2), {0, 0, 0}, {40, 20, 10}},
        {"mirror in x", reflect_transf({1, 0, 0}), {-20, 0, 0}, {0, 10, 5}},
    };
    for (const auto& c : cases) {
        BODY* block = keep(make_block({0, 0, 0}, {20, 10, 5}));
        ASSERT_TRUE(api_apply_transf(block, c.transform).ok()) << c.name;
        const vm_mesh mesh = mesh_of(block);
        expect_box(mesh.box(), c.low, c.high, c.name);
        // The mirror is the hard case: reflecting the points alone reverses each triangle's turn,
        // so the corner order has to be reversed to match the normals. The middle of the expected
        // box is inside the block for these transforms.
        expect_faces_turn_outwards(mesh, (c.low + c.high) * 0.5, c.name);
    }
}

TEST_F(KernelMesh, ChordToleranceHoldsInModelSpace)
{
    BODY* cylinder = keep(make_cylinder(10, 20));
    // Scaled by 2: a radius of 20 in model space.
    ASSERT_TRUE(api_apply_transf(cylinder, scale_transf(2)).ok());
    std::size_t coarse_points = 0;
    for (double chord : {0.5, 0.02}) {
        vm_kernel_mesh().set_chord_tolerance(chord);
        const vm_mesh mesh = mesh_of(cylinder);
        std::size_t points = 0;
        double worst = 0;
        for (const auto& edge : mesh.edges())
            for (std::size_t i = 0; i + 1 < edge.points.size(); ++i) {
                const vm_vec3 a = edge.points[i], b = edge.points[i + 1];
                if (std::abs(a.z - b.z) > 1e-9)
                    continue;  // the seam runs along the axis
                EXPECT_NEAR(std::hypot(a.x, a.y), 20, 1e-6) << "polyline points lie on the circle";
                const vm_vec3 mid = (a + b) * 0.5;
                // The middle of a segment is where it strays furthest from the arc, so radius
                // minus the middle's distance from the axis is the chord error. For radius 20 and
                // a limit of 0.5, a circle needs at least 14 equal segments to pass.
                worst = std::max(worst, 20 - std::hypot(mid.x, mid.y));
                ++points;
            }
        EXPECT_LE(worst, chord * 1.01) << "chord " << chord;
        // The lower bound catches a faceter that meets the tolerance by wasting points: at 0.5 the
        // worst error must still exceed 0.025.
        EXPECT_GT(worst, chord / 20) << "chord " << chord << ": not needlessly fine";
        // Zero in the first pass, when there is no coarser mesh to compare with yet.
        if (coarse_points) {
            EXPECT_GT(points, coarse_points);
        }
        coarse_points = points;
    }
}

TEST_F(KernelMesh, FaceOrEdgeAloneAndEntitiesThatCannotBeFaceted)
{
    BODY* block = keep(make_block({0, 0, 0}, {20, 10, 5}));
    const auto faces = listed(api_get_faces, block);
    const auto edges = listed(api_get_edges, block);

    // A face on its own comes without its bounding edges, and an edge on its own is just a
    // polyline.
    const vm_mesh face = mesh_of(faces[2]);
    ASSERT_EQ(face.faces().size(), 1u);
    EXPECT_EQ(face.faces()[0].entity, faces[2]);
    EXPECT_TRUE(face.edges().empty());

    const vm_mesh edge = mesh_of(edges[5]);
    EXPECT_TRUE(edge.faces().empty());
    ASSERT_EQ(edge.edges().size(), 1u);
    EXPECT_EQ(edge.edges()[0].entity, edges[5]);

    const auto vertices = listed(api_get_vertices, block);
    // A null entity and a vertex have nothing to facet. Both are refused with a false result and a
    // reason, not with an empty mesh reported as success.
    for (ENTITY* refused : {static_cast<ENTITY*>(nullptr), vertices[0]}) {
        vm_mesh mesh;
        std::string why;
        EXPECT_FALSE(vm_kernel_mesh().BuildMesh(refused, mesh, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(KernelMesh, PickAtTheViewCentreFindsTheTopFace)
{
    BODY* block = keep(make_block({-10, -10, 0}, {10, 10, 5}));
    auto object = vm_create_entity_display_object(block);
    ASSERT_TRUE(object);
    auto view = vm_make<vm_view>();
    view->set_Size(200, 200);
    view->host().AddDisplayObject(object.get());
    view->camera().set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
    view->camera().set_Field(40, 40);

    FACE* top = nullptr;
    for (ENTITY* face : listed(api_get_faces, block)) {
        const vm_mesh mesh = mesh_of(face);
        // The side faces reach down to z = 0, so only the top has its lowest point at z = 5. The
        // small margin allows for rounding.
        if (mesh.box().low.z > 5 - 1e-9)
            top = static_cast<FACE*>(face);
    }
    ASSERT_TRUE(top);
    for (bool perspective : {false, true}) {
        view->camera().set_Perspective(perspective);
        // The block covers pixels 50 to 150 in the parallel view, so the 5-pixel aperture at the
        // centre is well clear of its edges and the top face must come first.
        const vm_hit_list hits = view->Pick(100, 100, 5, {});
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits[0].kind, vm_hit_kind::face);
        EXPECT_EQ(hits[0].entity, top);
        EXPECT_EQ(hits[0].top_entity, block);
        EXPECT_NEAR(hits[0].point.z, 5, 1e-6);
    }
}

TEST_F(KernelMesh, RefreshFollowsTheBodyAndLosingItLeavesNoDisplay)
{
    // Other displays may already exist, so the end of the test compares with this count and not
    // with zero.
    const std::size_t before = vm_entity_display_count();
    // Not passed to keep(), since the test deletes the body itself.
    BODY* block = make_block({0, 0, 0}, {20, 10, 5});
    auto object = vm_create_entity_display_object(block);
    ASSERT_TRUE(object);
    auto view = vm_make<vm_view>();
    view->host().AddDisplayObject(object.get());
    expect_box(object->get_Box(), {0, 0, 0}, {20, 10, 5}, "as made");

    ASSERT_TRUE(api_apply_transf(block, translate_transf({0, 0, 7})).ok());
    std::string why;
    ASSERT_TRUE(vm_refresh_entity(block, &why)) << why;
    // The block moved up by 7, so z now runs from 7 to 12. The same display object shows the new
    // place; it was not created again.
    expect_box(object->get_Box(), {0, 0, 7}, {20, 10, 12}, "after the move");

    // Taken while the body still exists. After the deletion the pointer serves as a key for the
    // lookup, and the test does not read through it.
    const ENTITY* face = listed(api_get_faces, block)[0];
    ASSERT_TRUE(api_del_entity(block).ok());
    EXPECT_EQ(vm_entity_display_count(), before);
    EXPECT_FALSE(GetTopDOFromEntity(block));
    EXPECT_FALSE(GetFaceDOFromEntity(const_cast<ENTITY*>(face)));
    // The test's own reference keeps the display object alive after the body is gone, but it no
    // longer leads to an entity.
    EXPECT_EQ(GetEntityFromDO(object.get()), nullptr);
    vm_draw_recorder recorder(view->camera(), 100, 100);
    view->Render(recorder);
    EXPECT_TRUE(recorder.primitives().empty()) << "the view no longer draws the lost body";
}

// Builds nothing; the test needs it just for an address that differs from the kernel's provider.
struct no_mesh_provider : vm_mesh_provider {
    bool BuildMesh(ENTITY*, vm_mesh&, std::string*) override { return false; }
};

// One start call: it installs the kernel's faceter, keeps a provider that was
// installed before it, and may be repeated.
TEST(VmStartUp, InstallsTheKernelFaceterUnlessAProviderIsInPlace)
{
    no_mesh_provider own;
    NeighbourSlot<vm_mesh_provider>::install(&own);
    vm_start_up();
    EXPECT_EQ(vm_get_mesh_provider(), &own);
    // The slot must be emptied before the local provider goes out of scope, and an empty slot is
    // also what lets the next start install the kernel's faceter.
    NeighbourSlot<vm_mesh_provider>::install(nullptr);
    vm_start_up();
    vm_start_up();
    EXPECT_EQ(vm_get_mesh_provider(), &vm_kernel_mesh());
    EXPECT_TRUE(vm_try_create_instance<IVMMaterialProps>(CLSID_vm_material_props)) << "the layer's own classes";
}

}  // namespace
