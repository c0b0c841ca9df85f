// The systems in the views: a dimension system's four dimension lines drawn
// where its frame and measure point put them, and the label of a dragged
// coordinate-system widget.
//
// The frame of the test: origin O (10, 20, 0), major axis along +y, minor
// along -x, so X = (0, 1, 0), Y = (-1, 0, 0), Z = (0, 0, 1); the measure
// point P (4, 50, 7) lies at x = 30, y = 6, z = 7 in it, 31.3847 from O.

#include <cmath>
#include <optional>

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/dimension_system3d.h"
#include "display/coordinate_system_display_object.h"
#include "display/dimension_display_object.h"
#include "display/system_display_object_maker.h"
#include "display_test_support.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/snap_point_kinds.h"

using namespace display_test;
using namespace dimensions;

namespace {

// Checks what a dimension system and a coordinate-system widget put on screen. place_references
// gives a system its frame through snap points, showing and updating it has the
// SystemDisplayObjectMaker provide its lines and widgets, and the tests look these up by id,
// compare their shapes and draw them with the model filter. Lines have the ids 31 to 34; widgets
// go by the parameter they drag. The maker has to be installed before a system is shown, and
// lose() ends a system and takes its entry out of the maker.
const SPAposition frame_origin(10, 20, 0), measured_point(4, 50, 7);

// Each axis is given by a start and an end reference; the ends lie one unit from the origin, which
// gives +y for the major and -x for the minor axis. Both callers run this inside api_run.
template <class System>
void place_references(System* s, bool with_measure_point)
{
    const auto place = [s](ParameterId id, const SPAposition& p) {
        s->set_SnapPointParameter(id, new snap_point_position(s, nullptr, false, p), 0);
    };
    place(system_origin, frame_origin);
    place(system_major_start, frame_origin);
    place(system_major_end, SPAposition(10, 21, 0));
    place(system_minor_start, frame_origin);
    place(system_minor_end, SPAposition(9, 20, 0));
    if (with_measure_point)
        place(system_measure_point, measured_point);
}

class SystemDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_run([&] {
                        system = new dimension_system3d(dimension_system_name);
                        place_references(system, true);
                    }).ok());
        system->set_ShowDisplayObjects(true);
        system->update_display();
    }
    // A test that ends the system itself sets the pointer to null, so it is not lost twice.
    void TearDown() override
    {
        if (system != nullptr)
            system->lose();
    }

    // The interface pointers used on the way are released when this returns, so the reference
    // relies on the line living on with the maker.
    const DimensionShape& shape(int id) { return line(id).query<IQVLDimension>()->get_Shape(); }
    InterfacePtr<EntityDisplayObject> line(int id)
    {
        EntityDisplayObject* object = maker.dimension_of(system, id);
        // ASSERT_NE needs a function that returns void, so a missing line is reported by its id
        // with EXPECT_NE.
        EXPECT_NE(object, nullptr) << id;
        return InterfacePtr<EntityDisplayObject>(object);
    }
    std::vector<vm_recorded_primitive> drawn(int id)
    {
        return draw(line(id).query<IVMDisplayObject>().get(), model_filter().get());
    }
    std::string drawn_text(int id)
    {
        for (const auto& p : drawn(id))
            if (p.kind == vm_primitive_kind::text)
                return p.text;
        return {};
    }

    fixed_options options;
    display::SystemDisplayObjectMaker maker;
    // Declared after maker, so it is destroyed first and does not outlast the maker it refers to.
    ScopedNeighbour<SystemDisplayObjects> installed{&maker};
    dimension_system3d* system = nullptr;
};

TEST_F(SystemDisplay, AFreeSystemDrawsItsFourLinesWhereItsFrameMeasures)
{
    struct Row {
        int id;
        double measured;
        vm_vec3 from, to;
        const char* prefix;
    };
    // P - O is (-6, 30, 7): 30 along X = (0, 1, 0), 6 along Y = (-1, 0, 0), 7 along Z, and
    // sqrt(985) = 31.3847 in length. The first three lines form a path from O to P, each starting
    // where the one before ended; the fourth joins the two directly.
    const double length = std::sqrt(6.0 * 6.0 + 30.0 * 30.0 + 7.0 * 7.0);
    for (const Row& r :
         {Row{31, 30.0, {10, 20, 0}, {10, 50, 0}, "dX = "}, Row{32, 6.0, {10, 50, 0}, {4, 50, 0}, "dY = "},
          Row{33, 7.0, {4, 50, 0}, {4, 50, 7}, "dZ = "}, Row{34, length, {10, 20, 0}, {4, 50, 7}, "L = "}}) {
        const DimensionShape& s = shape(r.id);
        EXPECT_NEAR(s.measured, r.measured, 1e-9) << r.id;
        expect_near(s.g, r.from);
        expect_near(s.l, r.to);
        const std::string text = drawn_text(r.id);
        // With position 0, rfind can match at the very start alone, so this is a starts-with test;
        // a missing prefix gives npos.
        EXPECT_EQ(text.rfind(r.prefix, 0), 0u) << text;
        EXPECT_EQ(text, s.text);
    }
}

TEST_F(SystemDisplay, AStoredSystemShowsOnlyItsMeasuredLineAsAPlainValue)
{
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    // Y is the measured value, so of the four lines just 32 is left once the system belongs to a
    // part.
    ASSERT_TRUE(system->set_MeasuredParameter(measured_y));
    system->set_SMPart(part);
    system->update_display();
    EXPECT_TRUE(drawn(31).empty());
    EXPECT_TRUE(drawn(33).empty());
    EXPECT_TRUE(drawn(34).empty());
    EXPECT_NEAR(shape(32).measured, 6.0, 1e-9);
    EXPECT_EQ(drawn_text(32), shape(32).text);
    EXPECT_EQ(drawn_text(32).find("dY"), std::string::npos) << "no prefix on a stored system's line";
    system->set_SMPart(nullptr);
}

TEST_F(SystemDisplay, TheDimensionsSwitchAndTheDisplayObjectsHideTheLines)
{
    system->set_ShowDimensions(false);
    system->update_display();
    for (int id = 31; id <= 34; ++id)
        EXPECT_TRUE(drawn(id).empty()) << id;
    system->set_ShowDimensions(true);
    system->update_display();
    EXPECT_FALSE(drawn(31).empty());
    // The dimensions switch above is followed by update_display; this one is expected to work at
    // once without it.
    system->set_ShowDisplayObjects(false);
    for (int id = 31; id <= 34; ++id)
        EXPECT_TRUE(drawn(id).empty()) << id;
    system->set_ShowDisplayObjects(true);
    EXPECT_FALSE(drawn(34).empty());
}

TEST_F(SystemDisplay, ShowAllBringsBackALineTheUserHid)
{
    line(32)->set_HiddenByUser(true);
    EXPECT_TRUE(drawn(32).empty());
    EntityDisplayObject* widget = maker.widget_of(system, system_origin);
    ASSERT_NE(widget, nullptr);
    widget->set_HiddenByUser(true);
    // One command clears the user's hiding on lines and widgets alike, again without
    // update_display.
    EXPECT_TRUE(system->on_context_menu_command(nullptr, 33013));
    EXPECT_FALSE(drawn(32).empty());
    EXPECT_FALSE(widget->get_HiddenByUser()) << "its widgets too";
}

TEST_F(SystemDisplay, TheLinesGoWithTheSystem)
{
    // Keeps the line alive past its system, to show that it has dropped its entity and draws
    // nothing.
    InterfacePtr<EntityDisplayObject> kept = line(31);
    EXPECT_EQ(maker.owner_count(), 1u);
    system->lose();
    system = nullptr;
    EXPECT_EQ(maker.owner_count(), 0u);
    EXPECT_EQ(kept->get_Entity(), nullptr);
    EXPECT_TRUE(draw(kept.query<IVMDisplayObject>().get(), model_filter().get()).empty());
}

// A new system shows its origin and measure point widgets (flags 19) at the
// references, dragged by the system itself; its axis-end widgets are not
// made while they are not shown. A drag on the measure point's widget
// begins, moves and ends the system's drag of its measure point.
TEST_F(SystemDisplay, TheMeasureWidgetsStandAtTheReferencesAndDragTheSystem)
{
    EntityDisplayObject* measure = maker.widget_of(system, system_measure_point);
    ASSERT_NE(measure, nullptr);
    EXPECT_TRUE(measure->get_Visible());
    EXPECT_EQ(measure->get_Entity(), system);
    expect_near(measure->get_DragOrigin(), {4, 50, 7});
    // The drag direction is the frame's Z: X × Y = (0, 1, 0) × (-1, 0, 0) = (0, 0, 1).
    expect_near(measure->get_DragDirection(), {0, 0, 1});
    EXPECT_EQ(measure->get_ParameterId(), system_measure_point);
    EXPECT_EQ(measure->get_DragKind(), widget_drag_by_owner);
    ASSERT_NE(maker.widget_of(system, system_origin), nullptr);
    expect_near(maker.widget_of(system, system_origin)->get_DragOrigin(), {10, 20, 0});
    EXPECT_EQ(maker.widget_of(system, system_major_end), nullptr);
    auto object = InterfacePtr<EntityDisplayObject>(measure).query<IVMDisplayObject>();
    // Each lookup gives 0 for an object of the other sort, so asking both tells a widget from a
    // line.
    EXPECT_EQ(maker.widget_id(object.get()), system_measure_point);
    EXPECT_EQ(maker.widget_id(line(31).query<IVMDisplayObject>().get()), 0);
    EXPECT_EQ(maker.line_id(line(32).query<IVMDisplayObject>().get()), 32) << "a menu opened on the dY line";
    EXPECT_EQ(maker.line_id(object.get()), 0);

    EXPECT_TRUE(measure->OnBeginDrag(nullptr));
    EXPECT_TRUE(system->is_dragging());
    EXPECT_TRUE(measure->OnDrag(nullptr)) << "a move without a cursor moves nothing but goes on";
    (void)measure->OnEndDrag(nullptr);
    EXPECT_FALSE(system->is_dragging());

    system->set_ShowDisplayObjects(false);
    EXPECT_FALSE(measure->get_Visible());
    // measure is a plain pointer, so a counted one is taken before lose() to keep the widget
    // readable afterwards.
    InterfacePtr<EntityDisplayObject> kept(measure);
    system->lose();
    system = nullptr;
    EXPECT_EQ(kept->get_Entity(), nullptr);
}

// The fixture would have drawn the system already, so this test builds its own. Hiding must not
// make an entry in the maker; showing does, even though no references were placed.
TEST(SystemDisplayLines, HidingASystemThatWasNeverDrawnMakesNoLines)
{
    display::SystemDisplayObjectMaker maker;
    ScopedNeighbour<SystemDisplayObjects> installed(&maker);
    dimension_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { system = new dimension_system3d(dimension_system_name); }).ok());
    system->set_ShowDisplayObjects(false);
    EXPECT_EQ(maker.owner_count(), 0u);
    system->set_ShowDisplayObjects(true);
    EXPECT_EQ(maker.owner_count(), 1u);
    system->lose();
}

class sketch_plane_panel : public display::ToolStates {
public:
    display::ToolState current() override
    {
        display::ToolState s;
        s.last_panel = display::panel_sketch_plane_definition;
        return s;
    }
};

TEST(CoordinateSystemWidget, LabelsTheDraggedReferenceAtItsPosition)
{
    fixed_options options;
    sketch_plane_panel panel;
    ScopedNeighbour<display::ToolStates> installed(&panel);
    coordinate_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] {
                    system = new coordinate_system3d;
                    place_references(system, false);
                }).ok());
    system->update_Axes();
    auto widget = create<IQVLWidget>(CLSID_qvl_coordinate_system);
    auto entity = widget.query<EntityDisplayObject>();
    auto object = widget.query<IVMDisplayObject>();
    entity->set_Entity(system);
    entity->set_Visible(true);
    widget->SetDragFrame({10, 21, 0}, {0, 0, 1}, 1.0, system_major_end, widget_drag_by_owner, 3);
    EXPECT_EQ(count_of(draw(object.get(), model_filter().get()), vm_primitive_kind::text), 0u);
    entity->OnBeginDrag(nullptr);
    const auto dragged = draw(object.get(), model_filter().get());
    ASSERT_EQ(count_of(dragged, vm_primitive_kind::text), 1u);
    // back() is the last primitive recorded, so the label has to be drawn after everything else.
    // The count asserted above also rules out an empty recording, on which back() would be
    // undefined.
    EXPECT_EQ(dragged.back().text, "Click and drag X-Axis Endpoint");
    ASSERT_FALSE(dragged.back().points.empty());
    expect_near(dragged.back().points[0], {10, 21, 0});
    entity->OnEndDrag(nullptr);
    entity->set_Entity(nullptr);
    system->lose();
}

}  // namespace
