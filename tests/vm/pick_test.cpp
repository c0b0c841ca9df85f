/*
 * Checks what a view returns for a pick at a pixel: which hits, in what order, and with which
 * depth and point. The fixtures build small plates with known positions and stand-alone entity
 * handles, so no kernel body is needed and expected pixels can be worked out by hand. A pick looks
 * through a square aperture about the cursor, sorts hits by depth and applies the filter. One test
 * compares the nearest depth with a plain search over a random heap of triangles. Displays are
 * registered by entity, so each test drops its entities at the end.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "platform/vm/display/entity_display_object.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/view/view.h"
#include "vm_test_support.h"

namespace {
// The numbers leave room after 202 and 212 because a plate's edges count on from the one given:
// the right edges turn up below as 203 and 213.
ENTITY* const body_a = fake_entity(200);
ENTITY* const face_a = fake_entity(201);
ENTITY* const edges_a = fake_entity(202);
ENTITY* const body_b = fake_entity(210);
ENTITY* const face_b = fake_entity(211);
ENTITY* const edges_b = fake_entity(212);

// Two 10 x 10 plates, A at z = 0 and B at z = 5, seen from above in a
// 200 x 200 view of a 40 x 40 field (0.2 model units per pixel).
class StackedPlates : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = vm_make<vm_view>();
        view->set_Size(200, 200);
        // Five pixels show one unit, so a plate from -5 to 5 covers pixels 75 to 125 in both
        // directions.
        look_from(100);
        a = vm_create_entity_display_object(body_a, plate_mesh(face_a, edges_a, 10, 0));
        b = vm_create_entity_display_object(body_b, plate_mesh(face_b, edges_b, 10, 5));
        view->host().AddDisplayObject(a.get());
        view->host().AddDisplayObject(b.get());
    }
    void TearDown() override
    {
        // The handles are the same in every test of this fixture, so their displays must be gone
        // before the next SetUp makes new ones.
        vm_entity_lost(body_a);
        vm_entity_lost(body_b);
    }
    // A negative z looks at the plates from below, which swaps the one in front.
    void look_from(double z)
    {
        view->camera().set_PositionTargetUp({0, 0, z}, {0, 0, 0}, {0, 1, 0});
        view->camera().set_Field(40, 40);
    }
    // Drops other kinds of hit but keeps the order, so the result still shows which face is
    // nearest.
    std::vector<ENTITY*> faces_hit(const vm_hit_list& hits)
    {
        std::vector<ENTITY*> faces;
        for (const auto& h : hits)
            if (h.kind == vm_hit_kind::face)
                faces.push_back(h.entity);
        return faces;
    }

    InterfacePtr<vm_view> view;
    InterfacePtr<IVMDisplayObject> a, b;
};

TEST_F(StackedPlates, ReturnsTheNearestFaceFirstAndMapsItToTheKernelFace)
{
    for (bool perspective : {false, true}) {
        view->camera().set_Perspective(perspective);
        const vm_hit_list hits = view->Pick(100, 100, 5, {});
        ASSERT_EQ(faces_hit(hits), (std::vector<ENTITY*>{face_b, face_a}));
        const vm_hit& top = hits[0];
        EXPECT_EQ(GetEntityFromDO(top.display_object.get()), face_b);
        EXPECT_EQ(top.display_object.get(), GetFaceDOFromEntity(face_b).get());
        EXPECT_EQ(top.top_object.get(), b.get());
        EXPECT_EQ(top.top_entity, body_b);
        // Depth is measured from the camera at z = 100: plate B at z = 5 gives 95 and plate A at z
        // = 0 gives 100, in both projections.
        EXPECT_NEAR(top.depth, 95, 1e-6);
        EXPECT_NEAR(hits[1].depth, 100, 1e-6);
        EXPECT_NEAR(top.point.z, 5, 1e-9);
    }
    look_from(-100);  // from below, plate A is in front
    EXPECT_EQ(faces_hit(view->Pick(100, 100, 5, {})), (std::vector<ENTITY*>{face_a, face_b}));
}

TEST_F(StackedPlates, ApertureSquareFindsEdgesNearTheCursor)
{
    // The plates' right edges lie at x = 5, pixel 125.
    const vm_hit_list near_edge = view->Pick(123, 100, 6, {});
    std::vector<ENTITY*> edges;
    for (const auto& h : near_edge)
        if (h.kind == vm_hit_kind::edge)
            edges.push_back(h.entity);
    // The 6-pixel square about 123 covers 120 to 126 and so reaches pixel 125. Plate B is nearer
    // the camera, so its edge comes first.
    EXPECT_EQ(edges, (std::vector<ENTITY*>{fake_entity(213), fake_entity(203)}));
    vm_pick_filter edges_only;
    edges_only.faces = false;
    for (const auto& h : view->Pick(123, 100, 6, edges_only))
        EXPECT_EQ(h.kind, vm_hit_kind::edge);
    EXPECT_TRUE(view->Pick(140, 100, 6, {}).empty()) << "3 pixels beyond the aperture";
    // Two pixels about 123 cover 122 to 124, one short of the edge.
    EXPECT_TRUE(view->Pick(123, 100, 2, edges_only).empty()) << "a 2-pixel square does not reach the edge";
}

TEST_F(StackedPlates, InclusionExclusionAndCodeFiltersKeepTheNamedHits)
{
    struct case_t {
        const char* name;
        vm_pick_filter filter;
        std::vector<ENTITY*> faces;
    };
    vm_pick_filter exclude_b;
    // Naming a body drops the faces that belong to it, while the inclusion below names a single
    // face directly.
    exclude_b.exclusion = {body_b};
    vm_pick_filter include_face_a;
    include_face_a.inclusion = {face_a};
    vm_pick_filter include_other;
    include_other.inclusion = {fake_entity(999)};
    // Gives face A the code 4 and leaves everything else at 0, which the filter replaces by a
    // default for the kind of entity.
    auto codes = [](ENTITY* e) { return e == face_a ? 4 : 0; };
    vm_pick_filter code_4;
    code_4.code_mask = 0x4;
    code_4.type_code = codes;
    vm_pick_filter code_4096;
    // 0x1000 is 4096, the default code of a face. Face B has no code of its own and matches; face
    // A's 4 has no bit in common with the mask and drops out.
    code_4096.code_mask = 0x1000;
    code_4096.type_code = codes;
    const case_t cases[] = {
        {"exclude body B", exclude_b, {face_a}},         {"include face A", include_face_a, {face_a}},
        {"include nothing here", include_other, {}},     {"code 4", code_4, {face_a}},
        {"default face code 4096", code_4096, {face_b}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faces_hit(view->Pick(100, 100, 5, c.filter)), c.faces) << c.name;
}

TEST_F(StackedPlates, PickingFollowsTheObjectsTransformAndFilter)
{
    a->set_Transform(vm_mat4::translation({12, 0, 0}));
    // Moved by 12, plate A spans x from 7 to 17 and no longer lies under the view's centre.
    EXPECT_EQ(faces_hit(view->Pick(100, 100, 5, {})), (std::vector<ENTITY*>{face_b}));
    const vm_view_point p = view->project_to_view({12, 0, 0});
    // 12 units at 5 pixels each, right of the centre: 100 + 60 = 160.
    EXPECT_NEAR(p.x, 160, 1e-9);
    const vm_hit_list moved = view->Pick(p.x, p.y, 5, {});
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved[0].entity, face_a);
    EXPECT_NEAR(moved[0].point.x, 12, 0.6);
    // Excluding a name from the view's current pack stops the drawing of those faces, and picking
    // has to agree with what is on screen.
    view->packs().get_CurrentPack()->ExcludeName("ACIS Faces");
    EXPECT_TRUE(faces_hit(view->Pick(100, 100, 5, {})).empty()) << "faces the view does not draw are not picked";
}

class marker : public vm_display_object {
public:
    void Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext*, IVMDisplayObjectFilter*, IVMDisplayObjectHost*) override
    {
        // Seen from z = 100 this line runs along row 100 - 4 * 5 = 80, from pixel 50 to 150, at
        // depth 50. It has no entity behind it, so a pick can find it just by what it draws.
        d->Line({-10, 4, 50}, {10, 4, 50});
    }
};

TEST_F(StackedPlates, SystemObjectsAreHitTestedInPixelsByWhatTheyDraw)
{
    auto line = vm_make<marker>();
    view->host().AddDisplayObject(line.get());
    // The line at y = 4 lies on pixel row 80.
    const vm_hit_list hits = view->Pick(60, 82, 6, {});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].kind, vm_hit_kind::object);
    EXPECT_EQ(hits[0].display_object.get(), static_cast<IVMDisplayObject*>(line.get()));
    EXPECT_NEAR(hits[0].depth, 50, 1e-6);
    // Three pixels either side of row 90 begin at 87, so the line on row 80 is out of reach.
    EXPECT_TRUE(view->Pick(60, 90, 6, {}).empty() || view->Pick(60, 90, 6, {})[0].kind != vm_hit_kind::object);
    vm_pick_filter kernel_only;
    kernel_only.objects = false;
    for (const auto& h : view->Pick(60, 82, 6, kernel_only))
        EXPECT_NE(h.kind, vm_hit_kind::object);
}

TEST(PickTree, FindsTheSameNearestDepthAsCheckingEveryTriangle)
{
    // The fixed seed repeats the same triangles and pixels on each run, so a failure can be
    // studied again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-20, 20), size(0.2, 3);
    vm_mesh mesh;
    std::vector<vm_vec3> soup;
    for (int i = 0; i < 3000; ++i) {
        const vm_vec3 c{coord(rng), coord(rng), coord(rng)};
        const vm_vec3 t[3] = {c, c + vm_vec3{size(rng), 0, coord(rng) * 0.05},
                              c + vm_vec3{0, size(rng), coord(rng) * 0.05}};
        // A second copy of the corners for the plain search, since the mesh itself is moved into
        // the display object.
        soup.insert(soup.end(), t, t + 3);
        mesh.add_face(fake_entity(300), {t[0], t[1], t[2]}, {}, {0, 1, 2});
    }
    auto view = vm_make<vm_view>();
    view->set_Size(300, 300);
    view->camera().set_PositionTargetUp({30, -40, 60}, {0, 0, 0}, {0, 0, 1});
    view->camera().set_Perspective(true);
    auto object = vm_create_entity_display_object(fake_entity(299), std::move(mesh));
    view->host().AddDisplayObject(object.get());
    // Has to follow the adding of the object, as the fit depends on what the view contains.
    view->FitToAll();
    std::uniform_real_distribution<double> pixel(20, 280);
    int compared = 0;
    for (int i = 0; i < 60; ++i) {
        const double x = pixel(rng), y = pixel(rng);
        const vm_hit_list hits = view->Pick(x, y, 4, {});
        // Must use the same size, pixel and aperture as the pick above, or the two searches would
        // look through different frusta.
        const vm_pick_query q = vm_pick_query::make(view->camera(), 300, 300, x, y, 4);
        double brute = std::numeric_limits<double>::infinity();
        // Cuts each triangle to the pick's frustum and takes the smallest depth among the corners
        // that remain. Depth is linear in position, so no point inside a flat piece is nearer than
        // its nearest corner.
        for (std::size_t t = 0; t < soup.size(); t += 3)
            for (const auto& p : vm_clip_polygon({soup[t], soup[t + 1], soup[t + 2]}, q.frustum))
                brute = std::min(brute, q.depth_plane.eval(p));
        if (hits.empty()) {
            // An empty pick is right only if the plain search found nothing either.
            EXPECT_EQ(brute, std::numeric_limits<double>::infinity());
            continue;
        }
        ++compared;
        EXPECT_NEAR(hits[0].depth, brute, 1e-9);
    }
    // Guards against a run in which nearly every pick misses and the depths are hardly compared at
    // all.
    EXPECT_GT(compared, 10);
    vm_entity_lost(fake_entity(299));
}

// A 20 x 20 plate on the plane z = x / 2, seen from above.
class TiltedPlate : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = vm_make<vm_view>();
        view->set_Size(200, 200);
        view->camera().set_PositionTargetUp({0, 0, 100}, {0, 0, 0}, {0, 1, 0});
        view->camera().set_Field(40, 40);
        vm_mesh mesh;
        // The slope makes depth change across the aperture, so a point taken at the wrong place
        // shows up in z as well.
        mesh.add_planar_polygon(face, {{-10, -10, -5}, {10, -10, 5}, {10, 10, 5}, {-10, 10, -5}});
        plate = vm_create_entity_display_object(body, std::move(mesh));
        view->host().AddDisplayObject(plate.get());
    }
    void TearDown() override { vm_entity_lost(body); }

    ENTITY* const body = fake_entity(400);
    ENTITY* const face = fake_entity(401);
    InterfacePtr<vm_view> view;
    InterfacePtr<IVMDisplayObject> plate;
};

// A pick's point is the surface point under the cursor, not a corner of the
// aperture, whatever the aperture, projection or object transform.
TEST_F(TiltedPlate, APicksPointIsTheSurfacePointUnderTheCursor)
{
    struct Case {
        double x, y, aperture;
        bool perspective;
        vm_vec3 shift;
    };
    // For pixel (130, 80) in the parallel view the point is x = 30 / 5 = 6, y = 20 / 5 = 4 and z =
    // 3. The aperture's nearest corner would give x = 6.9 and z = 3.45 instead.
    const Case cases[] = {
        {130, 80, 9, false, {}}, {90, 110, 15, false, {}},       {130, 80, 9, true, {}},
        {70, 120, 5, true, {}},  {130, 80, 9, false, {3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " perspective " << c.perspective);
        view->camera().set_Perspective(c.perspective);
        plate->set_Transform(vm_mat4::translation(c.shift));
        const vm_hit_list hits = view->Pick(c.x, c.y, c.aperture, {});
        ASSERT_FALSE(hits.empty());
        ASSERT_EQ(hits[0].entity, face);
        const vm_vec3 p = hits[0].point;
        // Projecting the point back must return the cursor's own pixel, which works for both
        // projections without separate expected values.
        const vm_view_point seen = view->project_to_view(p);
        EXPECT_NEAR(seen.x, c.x, 1e-6);
        EXPECT_NEAR(seen.y, c.y, 1e-6);
        // The shift is taken off first, because the plate's slope starts at its own centre: with a
        // shift of 3, x = 6 gives z = 1.5.
        EXPECT_NEAR(p.z, (p.x - c.shift.x) / 2, 1e-9) << "on the plate";
    }
}

TEST_F(StackedPlates, AnEdgesPointIsItsPointNearestTheCursor)
{
    vm_pick_filter edges_only;
    edges_only.faces = false;
    // The right edges lie at x = 5, pixel 125; the cursor is 2 pixels left.
    const vm_hit_list hits = view->Pick(123, 97, 6, edges_only);
    ASSERT_FALSE(hits.empty());
    for (const auto& h : hits) {
        // The edge is upright on the screen, so its nearest point keeps the cursor's row 97 and
        // moves just in x, from 123 to 125.
        const vm_view_point seen = view->project_to_view(h.point);
        EXPECT_NEAR(seen.x, 125, 1e-6);
        EXPECT_NEAR(seen.y, 97, 1e-6);
    }
}

TEST_F(StackedPlates, ADrawnLinesPointIsItsPointNearestTheCursor)
{
    auto line = vm_make<marker>();
    view->host().AddDisplayObject(line.get());
    const vm_hit_list hits = view->Pick(60, 82, 6, {});
    ASSERT_FALSE(hits.empty());
    ASSERT_EQ(hits[0].kind, vm_hit_kind::object);
    const vm_view_point seen = view->project_to_view(hits[0].point);
    // The line is level on the screen, so the nearest point keeps column 60 and moves from row 82
    // to 80.
    EXPECT_NEAR(seen.x, 60, 1e-6);
    EXPECT_NEAR(seen.y, 80, 1e-6);
}

}  // namespace
