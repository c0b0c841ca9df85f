// A position drag whose pick ray runs along the drag plane (the plane seen
// edge-on) has no point to go to: its owner is not moved, and when earlier
// steps of the drag moved it, the release puts it back where it started.

#include "display/coordinate_system_display_object.h"
#include "display/owner_sources.h"
#include "display_test_support.h"
#include "platform/vm/math/spa_convert.h"

using namespace display_test;

namespace {

constexpr int edge_on_position_id = 12;

class edge_on_owner : public owner_entity {
public:
    vm_vec3 position;
    int sets = 0;
    // Takes the press, as a sketch does for its handles.
    bool on_widget_press(IVMInputPosition*, IVMDisplayObject*) override { return true; }
    SPAposition get_PositionParameter(ParameterId) const override { return vm_to_position(position); }
    bool set_PositionParameterTransformed(ParameterId, const SPAposition& p, SPAposition& taken, int, int) override
    {
        ++sets;
        position = vm_from_spa(p);
        taken = p;
        return true;
    }
    bool set_PositionParameter(ParameterId id, const SPAposition& p, SPAposition& taken, int a, int b) override
    {
        return set_PositionParameterTransformed(id, p, taken, a, b);
    }
};

// The widget drags in the plane z = 0; the view looks down on it until a
// test turns it to look along y, in that plane.
class EdgeOnWidgetDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        entity->set_Entity(owner);
        entity->set_Visible(true);
        widget->set_Size(10);
        widget->SetDragFrame({0, 0, 0}, {0, 0, 1}, 1.0, edge_on_position_id, widget_drag_position, 3);
    }
    void TearDown() override
    {
        entity->set_Entity(nullptr);
        owner->lose();
    }
    void look_along_the_plane() { view->camera().set_PositionTargetUp({0, -1000, 0}, {0, 0, 0}, {0, 0, 1}); }
    bool is_dragging() const
    {
        return static_cast<vm_qvl_coordinate_system_display_object*>(object.get())->is_dragging();
    }

    fixed_options options;
    edge_on_owner* owner = new edge_on_owner;
    InterfacePtr<IQVLWidget> widget = create<IQVLWidget>(CLSID_qvl_coordinate_system);
    InterfacePtr<EntityDisplayObject> entity = widget.query<EntityDisplayObject>();
    InterfacePtr<IVMDisplayObject> object = widget.query<IVMDisplayObject>();
    InterfacePtr<vm_view> view = test_view();
};

TEST_F(EdgeOnWidgetDrag, ADragSeenEdgeOnFromTheStartNeverMovesTheOwner)
{
    look_along_the_plane();
    ASSERT_TRUE(entity->OnBeginDrag(at_model(view.get(), 0, 0).get()));
    entity->OnDrag(at_model(view.get(), 6, 2).get());
    entity->OnEndDrag(at_model(view.get(), 6, 2).get());
    EXPECT_EQ(owner->sets, 0);
    expect_near(owner->position, {0, 0, 0});
    EXPECT_FALSE(is_dragging());
}

TEST_F(EdgeOnWidgetDrag, AReleaseSeenEdgeOnPutsTheOwnerBackWhereTheDragBegan)
{
    ASSERT_TRUE(entity->OnBeginDrag(at_model(view.get(), 0, 0).get()));
    entity->OnDrag(at_model(view.get(), 6, 2).get());
    expect_near(owner->position, {6, 2, 0});
    look_along_the_plane();
    entity->OnEndDrag(at_model(view.get(), 6, 2).get());
    expect_near(owner->position, {0, 0, 0});
    EXPECT_FALSE(is_dragging());
}

}  // namespace
