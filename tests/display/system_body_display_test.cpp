// The drawings of a coordinate system's arrows and ball: filed with the
// system objects of its document (never its model's bodies), in each body's
// option colour, carried with the frame and the size, lit while a reference
// is dragged, undrawn while the system is undone, and gone when it is hidden
// or ends.
//
// The frame: origin (10, 20, 0), major axis along +y, minor along -x, so the
// X arrow runs from (10, 20, 0) to (10, 20 + size, 0).

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/system_bodies.h"
#include "display/system_display_object_maker.h"
#include "display_test_support.h"
#include "options/options_holder.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "platform/vm/props/props_interfaces.h"
#include "sketch/snap_point_kinds.h"

#include <algorithm>

using namespace display_test;
using namespace dimensions;

namespace {

// The document of the test: the system objects it was given, and the owner
// each came with.
class system_list_document : public display::DocumentLists {
public:
    bool add_system_object(ENTITY* owner, IVMDisplayObject* object) override
    {
        owners.push_back(owner);
        return list->AddDisplayObject(object);
    }
    bool remove_system_object(IVMDisplayObject* object) override { return list->RemoveDisplayObject(object); }
    InterfacePtr<vm_display_list> list = vm_make<vm_display_list>();
    std::vector<ENTITY*> owners;
};

class SystemBodyDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        ASSERT_TRUE(api_run([&] {
                        system = new coordinate_system3d;
                        const auto place = [this](ParameterId id, const SPAposition& p) {
                            system->set_SnapPointParameter(id, new snap_point_position(system, nullptr, false, p), 0);
                        };
                        place(system_origin, {10, 20, 0});
                        place(system_major_start, {10, 20, 0});
                        place(system_major_end, {10, 21, 0});
                        place(system_minor_start, {10, 20, 0});
                        place(system_minor_end, {9, 20, 0});
                        system->set_Size(10.0);
                    }).ok());
    }
    void TearDown() override
    {
        if (system != nullptr)
            system->lose();
        COptionsHolder::Destroy();
    }
    IVMDisplayObject* x_arrow() { return maker.body_object(system->get_XAxisBody()); }
    static rgb_color top_colour(IVMDisplayObject* object)
    {
        InterfacePtr<IVMMaterialProps> top = object->get_TopMaterialProps();
        return top ? top->get_BaseColor() : rgb_color{-1, -1, -1};
    }

    services::ScopedTestProfile profile;
    fixed_options options;
    ScopedNeighbour<vm_mesh_provider> faceter{&vm_kernel_mesh()};
    system_list_document document;
    ScopedNeighbour<display::DocumentLists> lists{&document};
    display::SystemDisplayObjectMaker maker;
    ScopedNeighbour<SystemDisplayObjects> installed{&maker};
    coordinate_system3d* system = nullptr;
};

TEST_F(SystemBodyDisplay, AShownSystemsArrowsStandInItsFrameInTheirOwnColours)
{
    system->set_ShowSystem(true);
    ASSERT_EQ(document.list->get_Count(), 4u);
    // No part places this system: its bodies go to the active document.
    EXPECT_EQ(document.owners, (std::vector<ENTITY*>(4, nullptr)));
    ASSERT_NE(x_arrow(), nullptr);
    EXPECT_TRUE(document.list->HasDisplayObject(x_arrow()));
    EXPECT_EQ(GetEntityFromDO(x_arrow()), static_cast<ENTITY*>(system->get_XAxisBody()));
    EXPECT_EQ(top_colour(x_arrow()), (rgb_color{1, 0, 0}));
    EXPECT_EQ(top_colour(maker.body_object(system->get_YAxisBody())), (rgb_color{0, 1, 0}));
    EXPECT_EQ(top_colour(maker.body_object(system->get_ZAxisBody())), (rgb_color{0, 0, 1}));
    EXPECT_EQ(top_colour(maker.body_object(system->get_OrigoBody())), (rgb_color{1, 0.3, 0.3}));

    // Size 10: the X arrow from the origin 10 along +y, its head 1.25 wide.
    vm_box box = x_arrow()->get_Box();
    EXPECT_NEAR(box.low.y, 20.0, 1e-6);
    EXPECT_NEAR(box.high.y, 30.0, 1e-6);
    EXPECT_NEAR(box.high.x, 11.25, 0.05);
    EXPECT_NEAR(box.low.x, 8.75, 0.05);
    EXPECT_NEAR(box.high.z, 1.25, 0.05);

    // A new size carries the drawing with the body.
    system->set_Size(20.0);
    system->update_display();
    box = x_arrow()->get_Box();
    EXPECT_NEAR(box.low.y, 20.0, 1e-6);
    EXPECT_NEAR(box.high.y, 40.0, 1e-6);
    EXPECT_NEAR(box.high.x, 12.5, 0.1);
}

TEST_F(SystemBodyDisplay, ADraggedReferenceLightsTheSystemUntilTheDragEnds)
{
    system->set_ShowSystem(true);
    ASSERT_NE(x_arrow(), nullptr);
    const std::size_t materials = x_arrow()->get_MaterialProps().size();
    ASSERT_TRUE(system->begin_Drag(system_major_end));
    EXPECT_EQ(top_colour(x_arrow()), (rgb_color{0, 1, 1}));
    EXPECT_EQ(top_colour(maker.body_object(system->get_OrigoBody())), (rgb_color{0, 1, 1}));
    // Lit again at a move, it wears the light once.
    system->highlight_System(true);
    EXPECT_EQ(x_arrow()->get_MaterialProps().size(), materials + 1);
    (void)system->end_Drag();
    EXPECT_EQ(x_arrow()->get_MaterialProps().size(), materials);
    EXPECT_EQ(top_colour(x_arrow()), (rgb_color{1, 0, 0}));
}

TEST_F(SystemBodyDisplay, TheDrawingsGoWhenTheSystemIsHiddenOrEnds)
{
    system->set_ShowSystem(true);
    ASSERT_EQ(document.list->get_Count(), 4u);
    // Undone, it keeps its bodies for the redo, undrawn.
    system->detach();
    EXPECT_EQ(document.list->get_Count(), 0u);
    ASSERT_NE(system->get_XAxisBody(), nullptr);
    system->attach(nullptr, 0);
    EXPECT_EQ(document.list->get_Count(), 4u);
    system->set_ShowSystem(false);
    EXPECT_EQ(document.list->get_Count(), 0u);
    EXPECT_EQ(system->get_XAxisBody(), nullptr);

    system->set_ShowSystem(true);
    ASSERT_EQ(document.list->get_Count(), 4u);
    // Its bodies stay its own until it ends; then nothing of it is drawn.
    system->lose();
    system = nullptr;
    EXPECT_EQ(document.list->get_Count(), 0u);
}

}  // namespace
