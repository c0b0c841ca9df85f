// Sketch planes: the marker sized from the camera, the grid with its heavier
// tenth lines in the model view, snap points and the Ctrl key.

#include "display/owner_sources.h"
#include "display/sketch_plane_display_object.h"
#include "model/framework/active_model_root.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "display_test_support.h"

using namespace display_test;

namespace {

// Sets up a sketch plane's display object with a test owner and checks what it draws. plane_owner
// answers from plain fields, so a test fills those, calls Refresh on the entity, then reads the
// marker points or records a drawing through the model or flat filter. The grid switches and the
// spacing also count at the next draw without a Refresh. The active view, key states and active
// model root are shared program-wide, so whatever a test installs there has to be cleared again.
class plane_owner : public owner_entity, public display::SketchPlaneSource {
public:
    vm_mat4 placement, coordinate;
    bool grid = true;
    double box[4] = {-10, 10, -10, 10};
    double spacing = 1;
    std::vector<display::SnapPointView> snaps;
    vm_mat4 placement_transform() const override { return placement; }
    vm_mat4 coordinate_transform() const override { return coordinate; }
    bool grid_on() const override { return grid; }
    void display_box(double& xs, double& xe, double& ys, double& ye) const override
    {
        xs = box[0];
        xe = box[1];
        ys = box[2];
        ye = box[3];
    }
    double grid_spacing_x() const override { return spacing; }
    double grid_spacing_y() const override { return spacing; }
    std::vector<display::SnapPointView> snap_points() const override { return snaps; }
};

// Holds Ctrl down for as long as the object lives. The destructor installs null, not whatever was
// there before, so two of them must not overlap.
class control_key : public display::KeyStates {
public:
    control_key() { NeighbourSlot<display::KeyStates>::install(this); }
    ~control_key() override { NeighbourSlot<display::KeyStates>::install(nullptr); }
    bool control_down() override { return true; }
};

class SketchPlane : public ::testing::Test {
protected:
    void SetUp() override
    {
        options.values.grid = true;
        options.values.grid_lines_width = 2;
        owner->set_ShowDisplayObjects(true);
        entity->set_Entity(owner);
        entity->set_Visible(true);
        // No active view: the marker is sized for the default extent.
        vm_set_active_view(view.get());
    }
    // The active view is cleared while the member still holds it, and the entity lets go of the
    // owner before lose() ends that owner.
    void TearDown() override
    {
        vm_set_active_view(nullptr);
        entity->set_Entity(nullptr);
        owner->lose();
    }

    fixed_options options;
    plane_owner* owner = new plane_owner;
    InterfacePtr<vm_view> view = test_view(160);
    // The last three members build on each other in declaration order: object is queried from
    // entity, and plane is a plain pointer to the same object, valid while object holds it.
    InterfacePtr<EntityDisplayObject> entity = create<EntityDisplayObject>(CLSID_qvl_sketch_plane);
    InterfacePtr<IVMDisplayObject> object = entity.query<IVMDisplayObject>();
    vm_qvl_sketch_plane_display_object* plane = static_cast<vm_qvl_sketch_plane_display_object*>(object.get());
};

TEST_F(SketchPlane, MarkerKeepsItsSizeOnScreen)
{
    // The view's field is 160 by 120: extent 200, marker size 5 → L = 10.
    view->camera().set_Field(160, 120);
    owner->placement = vm_mat4::translation({0, 0, 4});
    entity->Refresh();
    using P = vm_qvl_sketch_plane_display_object;
    const auto& m = plane->model_marker(true);
    // The offset off the plane is L/80 = 0.125: side true stands above at z = 4.125 and side false
    // below at 3.875.
    const double e = 0.0125 * 10;
    expect_near(m[P::x_tip], {10, 0, 4 + e});
    expect_near(m[P::x_barb1], {10 - 10.0 / 6, 10.0 / 12, 4 + e});
    expect_near(m[P::x_barb2], {10 - 10.0 / 6, -10.0 / 12, 4 + e});
    expect_near(m[P::x_label], {11.25, 0, 4 + e});
    expect_near(m[P::y_tip], {0, 10, 4 + e});
    expect_near(plane->model_marker(false)[P::origin], {0, 0, 4 - e});
    // Zoomed out twice as far, the marker doubles in model units.
    view->camera().set_Field(320, 240);
    entity->Refresh();
    expect_near(plane->model_marker(true)[P::x_tip], {20, 0, 4 + 2 * e});
}

TEST_F(SketchPlane, WithoutAnActiveViewTheDefaultExtentServes)
{
    vm_set_active_view(nullptr);
    entity->Refresh();
    // L is 5, half of what extent 200 gives, and the offset follows it: 0.0125 · 5 = 0.0625.
    expect_near(plane->model_marker(true)[vm_qvl_sketch_plane_display_object::x_tip], {5, 0, 0.0625});
}

// The line widths of the grid lines drawn, in drawing order.
std::vector<double> grid_widths(const std::vector<vm_recorded_primitive>& p, double axes_width)
{
    std::vector<double> widths;
    // Width alone tells a grid line from an axis, so the grid must not use the axes width. With
    // the option at 2, light lines are 2 and heavy ones 5, and the axes are passed as 3.
    for (const auto& q : p)
        if (q.kind == vm_primitive_kind::lines && q.points.size() == 2 && q.look.line_width != axes_width)
            widths.push_back(q.look.line_width);
    return widths;
}

TEST_F(SketchPlane, EveryTenthGridLineIsWiderInTheModelViewOnly)
{
    entity->Refresh();
    // Box -10..10 at spacing 1: 21 lines each way; x = -10, 0, 10 are heavy.
    const auto model = grid_widths(draw(object.get(), model_filter().get()), 3);
    ASSERT_EQ(model.size(), 42u);
    EXPECT_EQ(std::count(model.begin(), model.end(), 5.0), 6) << "trunc(2.5 · 2)";
    // The first direction starts at -10, so index i is the line at i - 10: indices 0 and 10 are
    // the heavy lines -10 and 0, index 1 is the light line -9.
    EXPECT_EQ(model[0], 5.0);
    EXPECT_EQ(model[1], 2.0);
    EXPECT_EQ(model[10], 5.0);
    // The flat view widens the box by 1.25 and draws no heavier lines.
    const auto flat = grid_widths(draw(object.get(), flat_filter().get()), 3);
    EXPECT_EQ(flat.size(), 48u) << "-12.5..12.5: lines from trunc(-12.5) + 1 = -11 to 12";
    EXPECT_EQ(std::count(flat.begin(), flat.end(), 5.0), 0);
}

TEST_F(SketchPlane, GridNeedsBothSwitchesAndASensibleSpacing)
{
    entity->Refresh();
    options.values.grid = false;
    EXPECT_TRUE(grid_widths(draw(object.get(), model_filter().get()), 3).empty());
    options.values.grid = true;
    owner->grid = false;
    EXPECT_TRUE(grid_widths(draw(object.get(), model_filter().get()), 3).empty());
    owner->grid = true;
    // A zero or negative step does not lead from one end of the box to the other, 1e-9 would ask
    // for some 2e10 lines each way, and NaN fails every ordered comparison.
    for (double bad : {0.0, -1.0, 1e-9, std::nan("")}) {
        owner->spacing = bad;
        EXPECT_TRUE(grid_widths(draw(object.get(), model_filter().get()), 3).empty()) << bad;
    }
}

TEST_F(SketchPlane, AxesLettersAndSnapPointsUnlessCtrlIsHeld)
{
    owner->placement = vm_mat4::translation({0, 0, 4});
    owner->coordinate = vm_mat4::translation({100, 0, 0});
    // Snap points come in flat pattern coordinates: taking off the shift of 100 turns (101, 2, 0)
    // into (1, 2, 0), and the placement lifts that to (1, 2, 4).
    owner->snaps = {{1, false, true, {101, 2, 0}}, {1, true, true, {102, 2, 0}}, {1, false, false, {}}};
    entity->Refresh();
    const auto p = draw(object.get(), model_filter().get());
    EXPECT_EQ(count_of(p, vm_primitive_kind::text), 4u) << "X and Y on both sides";
    std::vector<vm_vec3> snaps;
    for (const auto& q : p)
        if (q.kind == vm_primitive_kind::points)
            snaps.push_back(q.points[0]);
    ASSERT_EQ(snaps.size(), 2u);
    expect_near(snaps[0], {1, 2, 4});  // back through the flat pattern into the model
    const auto flat = draw(object.get(), flat_filter().get());
    EXPECT_EQ(count_of(flat, vm_primitive_kind::text), 2u);
    control_key ctrl;
    EXPECT_EQ(count_of(draw(object.get(), model_filter().get()), vm_primitive_kind::points), 0u);
}

}  // namespace

namespace {
TEST_F(SketchPlane, TheModelsSnapFilterChoosesTheSnapPointsShown)
{
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    // Static, because the lambda below captures nothing and so cannot use a local variable; it
    // reads the current value at each call.
    static smpart_manager* active = nullptr;
    active = root;
    static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return active; });
    NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    root->set_SnapTypes(2);
    owner->snaps = {{1, false, true, {1, 0, 0}}, {2, false, true, {2, 0, 0}}, {6, false, true, {3, 0, 0}}};
    entity->Refresh();
    // Two of three fits a bit test against 2: kinds 2 (binary 010) and 6 (110) have that bit, kind
    // 1 (001) has not.
    EXPECT_EQ(count_of(draw(object.get(), flat_filter().get()), vm_primitive_kind::points), 2u);
    NeighbourSlot<ActiveModelRoot>::install(nullptr);
    active = nullptr;
}
}  // namespace
