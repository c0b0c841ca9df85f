// Fillet and chamfer corners make their preview objects when they are made,
// show them with their features' display objects and let them go when they
// end; the objects draw the fillet's arc and the chamfer's cut where the
// corners put them on a 100 x 50 x 2 plate.

#include <array>
#include <cmath>

#include "display/chamfer_display_object.h"
#include "display/coordinate_system_display_object.h"
#include "display/corner_display_object_maker.h"
#include "display/flange_display_objects.h"
#include "display_test_support.h"
#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/feature_create_operations.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/command_ids.h"
#include "root/model_test_support.h"

using namespace display_test;

namespace {

class CornerDisplayLifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}};
        std::vector<EDGE*> edges;
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
            edges.push_back(e);
        }
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    VERTEX_REFERENCE corner_at(double x, double y)
    {
        VERTEX_REFERENCE reference;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(x, y, 0), reference, vertex));
        return reference;
    }

    bool shown(const ENTITY* corner) const
    {
        EntityDisplayObject* object = maker.object_of(corner);
        return object != nullptr && object->get_Visible();
    }

    std::vector<vm_recorded_primitive> drawn(const ENTITY* corner, IVMDisplayObjectFilter* filter) const
    {
        auto object = InterfacePtr<EntityDisplayObject>(maker.object_of(corner)).query<IVMDisplayObject>();
        return draw(object.get(), filter);
    }

    // Installed before any corner is made.
    display::CornerDisplayObjectMaker maker;
    ScopedNeighbour<CornerDisplayObjects> installed_maker{&maker};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(CornerDisplayLifecycle, AFilletCornerDrawsItsArcInTheFlatAndOnBothFacesInTheModel)
{
    fixed_options options;
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 8.0, &fillet).ok());
    ATTRIB_FILLETDATA* corner = fillet->add_Corner(corner_at(0, 0));
    ASSERT_NE(corner, nullptr);
    EntityDisplayObject* object = maker.object_of(corner);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->get_Entity(), corner);
    EXPECT_NE(InterfacePtr<EntityDisplayObject>(object).query<IQVLFilletDisplayObject>().get(), nullptr);
    EXPECT_FALSE(object->get_Visible());
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    fillet->set_ShowDisplayObjects(true);
    EXPECT_TRUE(shown(corner));
    std::vector<vm_vec3> arc;
    for (const auto& p : drawn(corner, flat_filter().get()))
        if (p.kind == vm_primitive_kind::polyline)
            arc = p.points;
    // The quarter circle of radius 8 about (8, 8), from the edge running
    // into the corner to the one leaving it.
    ASSERT_EQ(arc.size(), 24u);
    for (const vm_vec3& p : arc)
        EXPECT_NEAR(std::hypot(p.x - 8.0, p.y - 8.0), 8.0, 1e-9);
    expect_near(arc.front(), {0.0, 8.0, 0.0}, 1e-9);
    expect_near(arc.back(), {8.0, 0.0, 0.0}, 1e-9);

    // In the model: the arc on the plate's face (z = 2) and on its other
    // face (z = 0), joined at both ends.
    const auto model = drawn(corner, model_filter().get());
    EXPECT_EQ(count_of(model, vm_primitive_kind::polyline), 2u);
    std::vector<double> heights;
    for (const auto& p : model)
        if (p.kind == vm_primitive_kind::polyline)
            heights.push_back(p.points.front().z);
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(heights[0], 2.0, 1e-9);
    EXPECT_NEAR(heights[1], 0.0, 1e-9);

    fillet->set_ShowDisplayObjects(false);
    EXPECT_FALSE(shown(corner));
    fillet->remove_Corners();
    EXPECT_EQ(maker.object_of(corner), nullptr) << "an erased corner lets its object go";
    EXPECT_EQ(maker.owner_count(), 0u);
}

TEST_F(CornerDisplayLifecycle, AChamferCornerDrawsItsCutAndItsFaceAndShowAllUnhidesIt)
{
    fixed_options options;
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 10.0, 20.0, &chamfer).ok());
    ATTRIB_CHAMFERDATA* corner = chamfer->add_Corner(corner_at(100, 50));
    ASSERT_NE(corner, nullptr);
    EntityDisplayObject* object = maker.object_of(corner);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(InterfacePtr<EntityDisplayObject>(object).query<IQVLChamferDisplayObject>().get(), nullptr);
    EXPECT_TRUE(drawn(corner, flat_filter().get()).empty()) << "no cut before the corner is previewed";
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    chamfer->set_ShowDisplayObjects(true);
    EXPECT_TRUE(shown(corner));

    // Into (100, 50) runs the x = 100 side: 10 down it, 20 along y = 50.
    std::vector<vm_vec3> cut;
    for (const auto& p : drawn(corner, flat_filter().get()))
        cut.insert(cut.end(), p.points.begin(), p.points.end());
    ASSERT_EQ(cut.size(), 2u);
    expect_near(cut[0], {100.0, 40.0, 0.0}, 1e-9);
    expect_near(cut[1], {80.0, 50.0, 0.0}, 1e-9);
    std::vector<vm_vec3> face;
    for (const auto& p : drawn(corner, model_filter().get()))
        face.insert(face.end(), p.points.begin(), p.points.end());
    ASSERT_EQ(face.size(), 8u);
    expect_near(face[0], {100.0, 40.0, 2.0}, 1e-9);
    expect_near(face[3], {80.0, 50.0, 0.0}, 1e-9);

    object->set_HiddenByUser(true);
    EXPECT_TRUE(chamfer->on_context_menu_command(nullptr, services::ids::ID_SHOW_ALL));
    EXPECT_FALSE(object->get_HiddenByUser());
}

// The four markers of a fillet corner are display objects of their own:
// coordinate-system widgets in mode 2 on the tangent points (0, 8) and
// (8, 0) of an R8 corner at (0, 0), on the face z = 2 and the face z = 0,
// standing across the sheet, bound to the fillet; the arc's own object
// draws no marker in the model. They show and hide with the arc and go
// with the corner.
TEST_F(CornerDisplayLifecycle, AFilletCornersFourMarkersAreObjectsOnItsTangentPoints)
{
    fixed_options options;
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 8.0, &fillet).ok());
    ATTRIB_FILLETDATA* corner = fillet->add_Corner(corner_at(0, 0));
    ASSERT_NE(corner, nullptr);
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    const std::array<EntityDisplayObject*, 4> markers = maker.markers_of(corner);
    for (EntityDisplayObject* marker : markers) {
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(marker->get_Visible());
        ASSERT_NE(InterfacePtr<EntityDisplayObject>(marker).query<IQVLWidget>().get(), nullptr);
        EXPECT_EQ(InterfacePtr<EntityDisplayObject>(marker).query<IQVLWidget>()->get_Mode(), 2);
        EXPECT_TRUE(marker->get_Locked()) << "drawn, never hit";
    }

    fillet->set_ShowDisplayObjects(true);
    const vm_vec3 tangent_points[4] = {{0.0, 8.0, 2.0}, {8.0, 0.0, 2.0}, {0.0, 8.0, 0.0}, {8.0, 0.0, 0.0}};
    for (int i = 0; i < 4; ++i) {
        EntityDisplayObject* marker = markers[static_cast<std::size_t>(i)];
        EXPECT_TRUE(marker->get_Visible()) << i;
        EXPECT_EQ(marker->get_Entity(), fillet) << i;
        InterfacePtr<IQVLWidget> widget = InterfacePtr<EntityDisplayObject>(marker).query<IQVLWidget>();
        EXPECT_FALSE(widget->is_Suspended()) << i;
        expect_near(marker->get_DragOrigin(), tangent_points[i], 1e-9);
        expect_near(marker->get_DragDirection(), {0.0, 0.0, -1.0}, 1e-12);
    }
    EXPECT_EQ(count_of(drawn(corner, model_filter().get()), vm_primitive_kind::points), 0u)
        << "the arc's object draws no marker of its own";

    fillet->set_ShowDisplayObjects(false);
    for (EntityDisplayObject* marker : markers)
        EXPECT_FALSE(marker->get_Visible());
    fillet->remove_Corners();
    for (EntityDisplayObject* marker : maker.markers_of(corner))
        EXPECT_EQ(marker, nullptr) << "an erased corner lets its markers go";
}

}  // namespace
