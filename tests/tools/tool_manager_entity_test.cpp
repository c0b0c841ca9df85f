// What the tool manager hands the model entity under the cursor when no
// display object is there: the pick finds the feature behind a face or edge
// and its flat; a drag of 4 pixels goes to the entity's widget calls, a
// click selects it and keeps its flat as the last clicked one, hovering
// names it, its menu items and commands come before the tools'.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/framework/context_menu.h"
#include "display/qvl_display_object.h"
#include "feature_part.h"
#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"
#include "platform/vm/input/input_event.h"
#include "tool_events_test_support.h"
#include "tools/tool_manager.h"

namespace {

using tools_test::FeaturePart;

// A plate whose widget calls are recorded with the event's position.
class HandlePlate : public flat_feature {
public:
    using flat_feature::flat_feature;
    std::vector<std::string> log;
    bool takes_press = true;
    bool takes_release = true;

    bool on_widget_press(IVMInputPosition* p, IVMDisplayObject* o) override
    {
        return record("press", p, o, takes_press);
    }
    bool on_widget_release(IVMInputPosition* p, IVMDisplayObject* o) override
    {
        return record("release", p, o, takes_release);
    }
    bool on_widget_drag(IVMInputPosition* p, IVMDisplayObject* o) override { return record("drag", p, o, true); }
    bool on_display_object_select(IVMInputPosition* p, IVMDisplayObject* o) override
    {
        return record("select", p, o, true);
    }
    bool set_ShowDisplayObjects(bool on) override
    {
        log.push_back(on ? "show" : "hide");
        return flat_feature::set_ShowDisplayObjects(on);
    }
    bool append_context_menu(IVMDisplayObject*, context_menu* menu, int) override
    {
        menu->append(40101, "Edit Contour");
        if (with_popups) {
            menu->append_popup("Corners").append(40102, "Round", true);
            (void)menu->append_popup("Nothing yet");
            menu->append_popup("Corners").append(40103, "Sharp");
        }
        return true;
    }
    bool with_popups = false;
    bool on_context_menu_command(IVMDisplayObject*, int command) override
    {
        log.push_back("command " + std::to_string(command));
        return command == 40101;
    }

private:
    bool record(const std::string& call, IVMInputPosition* p, IVMDisplayObject* o, bool answer)
    {
        // The manager hands no display object with the entity's own calls.
        log.push_back(call + " " + tools_test::position_text(p) + (o != nullptr ? " with object" : ""));
        return answer;
    }
};

// An input position whose pick ray is set by hand.
class RayEvent : public vm_input_event {
public:
    vm_ray ray{{0, 0, 0}, {0, 0, -1}};
    bool get_PickRay(vm_ray* out) override
    {
        *out = ray;
        return true;
    }
};

// A display object with nothing of its own: its hit hides what lies behind.
class PlainWidget : public vm_qvl_display_object {};

// A window over the part: x 100 to 120 shows the plate's top face, 130 to
// 140 one of its edges, 200 to 220 a face of a body no feature owns, 300 to
// 320 the bend's face, 400 to 420 a widget in front of the plate's face;
// elsewhere nothing.
struct PartView : ToolView, ToolTipControl {
    ENTITY* plate_face = nullptr;
    ENTITY* plate_edge = nullptr;
    ENTITY* loose_face = nullptr;
    ENTITY* bend_face = nullptr;
    InterfacePtr<PlainWidget> widget = vm_make<PlainWidget>();
    std::vector<std::string> log;
    std::vector<ENTITY*> selected;
    std::string tip;
    int cursor = -1;

    PickInput pick_input(ToolPoint p) override
    {
        PickInput input;
        const auto face = [&](ENTITY* e) { input.hits.push_back({e, false, 1.0, 0, nullptr, 0}); };
        if (p.x >= 100 && p.x <= 120)
            face(plate_face);
        else if (p.x >= 130 && p.x <= 140)
            input.hits.push_back({plate_edge, true, 1.0, 0, nullptr, 0});
        else if (p.x >= 200 && p.x <= 220)
            face(loose_face);
        else if (p.x >= 300 && p.x <= 320)
            face(bend_face);
        else if (p.x >= 400 && p.x <= 420) {
            face(plate_face);
            input.widgets.push_back(
                {.hit = true, .distance = 1.0, .object = InterfacePtr<EntityDisplayObject>(widget.get())});
        }
        return input;
    }
    void camera_drag(int kind, ToolPoint p, int) override
    {
        log.push_back("camera " + std::to_string(kind) + " " + std::to_string(p.x));
    }
    void deselect_all() override { log.push_back("deselect"); }
    void select_in_part_tree(ENTITY* e) override { selected.push_back(e); }
    void redraw() override { log.push_back("redraw"); }
    void show_context_menu(ToolPoint, const std::vector<ContextMenuItem>&) override { log.push_back("menu"); }
    void set_cursor(int c) override { cursor = c; }
    void SetText(const std::string& text) override { tip = text; }
    std::string GetText() const override { return tip; }
};

// A tool that takes nothing but shows its cursor and prompt.
struct PromptTool : vm_qvl_tool {
    int GetCursor() override { return 190; }
    bool GetPrompt(ToolPoint, std::string& text) override
    {
        text = "Pick a face";
        return true;
    }
};

class EntityGestures : public ::testing::Test {
protected:
    EntityGestures()
    {
        plate = part.add_plate<HandlePlate>("Contour 1", 0, 0, 40, 20);
        bend = part.add_bend(40, 0, 50, 20);
        part.regenerate();
        view.plate_face = first(FeaturePart::faces_of(plate->get_FlatObject()));
        view.plate_edge = first(FeaturePart::edges_of(plate->get_FlatObject()));
        view.bend_face = first(FeaturePart::faces_of(bend->get_BendObject()));
        EXPECT_TRUE(api_solid_block(SPAposition(0, 0, 100), SPAposition(1, 1, 101), loose).ok());
        view.loose_face = first(FeaturePart::listed(loose, api_get_faces));
        manager.set_View(&view);
        manager.set_ToolTip(&view);
    }
    ~EntityGestures() override { api_del_entity(loose); }

    static ENTITY* first(const std::vector<ENTITY*>& list) { return list.empty() ? nullptr : list.front(); }
    void left(int kind, int x, int y = 7) { manager.ProcessMouseEvent(kind, {.point = {x, y}, .left = true}); }
    void right(int kind, int x) { manager.ProcessMouseEvent(kind, {.point = {x, 7}, .right = true}); }
    bool hover(int x) { return manager.ProcessMouseEvent(0, {.point = {x, 7}}); }
    bool pick(int x, int display = display_model) { return manager.PickAt(view.pick_input({x, 7}), display); }

    services::ScopedMessageRecorder messages;
    FeaturePart part;
    HandlePlate* plate = nullptr;
    bend_feature* bend = nullptr;
    BODY* loose = nullptr;
    PartView view;
    vm_qvl_tool_manager manager;
};

TEST_F(EntityGestures, ThePickFindsTheFeatureAndFlatBehindAFaceOrEdge)
{
    ASSERT_NE(view.plate_face, nullptr);
    ASSERT_NE(view.bend_face, nullptr);
    struct Case {
        int x;
        bool found;
        ENTITY* entity;
        entity_qvl* model_entity;
        flat_object* flat;
        int display = display_model;
    };
    const Case cases[] = {
        {110, true, view.plate_face, plate, plate->get_FlatObject()},
        // Plain edges are picked in the 2D view.
        {135, true, view.plate_edge, plate, plate->get_FlatObject(), display_flat_pattern},
        {310, true, view.bend_face, bend, bend->get_BendObject()},
        // A face no feature stands behind is picked, but found is nothing.
        {210, false, view.loose_face, nullptr, nullptr},
        {50, false, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(pick(c.x, c.display), c.found);
        EXPECT_EQ(manager.get_PickedEntity(), c.entity);
        EXPECT_EQ(manager.get_PickedModelEntity(), c.model_entity);
        EXPECT_EQ(manager.get_PickedFeature(), c.model_entity);
        EXPECT_EQ(manager.get_PickedFlatObject(), c.flat);
        EXPECT_EQ(manager.get_PickedDisplayObject(), nullptr);
    }
    // A widget in front is found as it is; the face behind stands for nothing.
    EXPECT_TRUE(pick(410));
    EXPECT_EQ(manager.get_PickedDisplayObject(), view.widget.get());
    EXPECT_EQ(manager.get_PickedModelEntity(), nullptr);
    // Suspended picking finds nothing and forgets the last pick.
    pick(110);
    manager.SuspendPicking(true);
    EXPECT_FALSE(pick(110));
    EXPECT_EQ(manager.get_PickedEntity(), nullptr);
    EXPECT_EQ(manager.get_PickedModelEntity(), nullptr);
    EXPECT_EQ(manager.get_PickedFlatObject(), nullptr);
}

TEST_F(EntityGestures, ADragOnTheFeatureGoesToItsWidgetCallsFromThePress)
{
    const int markers = tools_test::undo_markers();
    left(1, 100);
    left(0, 103);  // 3 pixels: not yet
    EXPECT_TRUE(plate->log.empty());
    left(0, 104);
    EXPECT_EQ(manager.gesture(), gesture_entity);
    left(0, 150, 9);  // off the plate: the drag goes on all the same
    left(2, 151, 9);
    EXPECT_EQ(plate->log, (std::vector<std::string>{"press 100,7", "release 104,7", "release 150,9", "release 151,9",
                                                    "drag 151,9"}));
    EXPECT_EQ(manager.gesture(), gesture_none);
    // The widget recorded no change: the drag leaves no step.
    EXPECT_EQ(tools_test::undo_markers(), markers);
    EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "camera 1 100"), 0);
    EXPECT_EQ(manager.get_LastClickedFlatObject(), nullptr) << "a drag is no click";
}

TEST_F(EntityGestures, TheDragEndsWithoutItsDragCallWhenTheLastReleaseIsRefused)
{
    plate->takes_release = false;
    left(1, 100);
    left(0, 110);
    left(2, 111);
    EXPECT_EQ(plate->log.back(), "release 111,7");
}

TEST_F(EntityGestures, ARefusedPressTurnsTheCamera)
{
    plate->takes_press = false;
    left(1, 100);
    left(0, 110);
    left(2, 112);
    EXPECT_EQ(plate->log, std::vector<std::string>{"press 100,7"});
    EXPECT_EQ(manager.gesture(), gesture_none);
    EXPECT_EQ(std::vector<std::string>(view.log.begin(), view.log.begin() + 1),
              std::vector<std::string>{"camera 1 100"});
    EXPECT_NE(std::find(view.log.begin(), view.log.end(), "camera 2 112"), view.log.end());
}

TEST_F(EntityGestures, AClickSelectsTheFeatureAndKeepsItsFlatAsTheLastClicked)
{
    left(1, 110);
    left(2, 112);
    EXPECT_EQ(plate->log, (std::vector<std::string>{"select 112,7", "hide", "show"}));
    EXPECT_EQ(view.selected, std::vector<ENTITY*>{plate});
    EXPECT_EQ(view.log, std::vector<std::string>{"redraw"});
    EXPECT_EQ(manager.get_LastClickedFlatObject(), plate->get_FlatObject());

    // The bend's flat replaces it; a click on empty space or on a face that
    // stands for nothing keeps it and lets go of everything.
    left(1, 310);
    left(2, 310);
    EXPECT_EQ(manager.get_LastClickedFlatObject(), bend->get_BendObject());
    for (int x : {50, 210}) {
        view.log.clear();
        left(1, x);
        left(2, x);
        EXPECT_EQ(view.log, std::vector<std::string>{"deselect"}) << x;
        EXPECT_EQ(manager.get_LastClickedFlatObject(), bend->get_BendObject()) << x;
    }
}

TEST_F(EntityGestures, AToolsClickStillKeepsTheFlatClicked)
{
    struct ClickTool : vm_qvl_tool {
        bool OnClick(ToolPoint) override { return true; }
    };
    manager.add_tool(tool_erase, std::make_unique<ClickTool>());
    manager.ActivateTool(tool_erase);
    left(1, 110);
    left(2, 110);
    EXPECT_TRUE(plate->log.empty()) << "the tool took the click";
    EXPECT_EQ(manager.get_LastClickedFlatObject(), plate->get_FlatObject());
}

TEST_F(EntityGestures, APressTheToolTakesLeavesNoFlatOfAnEarlierHover)
{
    struct PressTool : vm_qvl_tool {
        bool OnLeftButtonDown(ToolPoint) override { return true; }
    };
    manager.add_tool(tool_erase, std::make_unique<PressTool>());
    manager.ActivateTool(tool_erase);
    hover(110);
    ASSERT_EQ(manager.get_GestureEntity(), plate);
    left(1, 110);
    left(2, 110);
    EXPECT_EQ(manager.get_LastClickedFlatObject(), nullptr) << "the press itself found nothing";
    EXPECT_TRUE(plate->log.empty());
}

TEST_F(EntityGestures, HoverNamesTheFeatureOnlyWithoutATool)
{
    EXPECT_FALSE(hover(110));
    EXPECT_EQ(messages->status_text(), "Contour 1");
    EXPECT_EQ(view.cursor, 0);
    EXPECT_EQ(manager.get_GestureEntity(), plate);
    hover(310);
    EXPECT_EQ(messages->status_text(), "Bend Static 1");

    // With a tool, its cursor over the feature and the arrow over a face that
    // stands for nothing; the status bar is the tool's business.
    manager.add_tool(tool_erase, std::make_unique<PromptTool>());
    manager.ActivateTool(tool_erase);
    messages->clear();
    hover(110);
    EXPECT_EQ(view.cursor, 190);
    EXPECT_EQ(view.tip, "Pick a face");
    EXPECT_EQ(messages->status_text(), "");
    hover(210);
    EXPECT_EQ(view.cursor, 0);
}

TEST_F(EntityGestures, TheFeaturesMenuItemsComeFirstAndItsCommandsReachIt)
{
    right(1, 110);
    right(2, 110);
    EXPECT_EQ(view.selected, std::vector<ENTITY*>{plate});
    EXPECT_EQ(view.log.back(), "menu");
    const std::vector<ContextMenuItem> items = manager.context_menu_items({110, 7});
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].command, 40101);
    EXPECT_EQ(items[1].command, 0);
    EXPECT_EQ(items[2].command, 32778);
    EXPECT_TRUE(manager.OnCommand(40101));
    EXPECT_FALSE(manager.OnCommand(40102));
    EXPECT_EQ(plate->log, (std::vector<std::string>{"command 40101", "command 40102"}));
    // Over a face that stands for nothing the menu has no entity's items.
    right(1, 210);
    EXPECT_EQ(manager.context_menu_items({210, 7}).front().command, 32778);
}

// A popup reaches the view as one item holding its own, filled by every
// owner that names it; an empty popup is left out.
TEST_F(EntityGestures, TheFeaturesPopupsReachTheViewWithTheirItems)
{
    plate->with_popups = true;
    right(1, 110);
    right(2, 110);
    const std::vector<ContextMenuItem> items = manager.context_menu_items({110, 7});
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0].command, 40101);
    EXPECT_EQ(items[1].text, "Corners");
    EXPECT_EQ(items[1].command, 0);
    EXPECT_FALSE(items[1].is_separator());
    ASSERT_EQ(items[1].popup.size(), 2u);
    EXPECT_EQ(items[1].popup[0].text, "Round");
    EXPECT_EQ(items[1].popup[0].command, 40102);
    EXPECT_TRUE(items[1].popup[0].checked);
    EXPECT_EQ(items[1].popup[1].command, 40103);
    EXPECT_FALSE(items[1].popup[1].checked);
    EXPECT_TRUE(items[2].is_separator());
    EXPECT_EQ(items[3].command, 32778);
    // The popup's command comes back to the entity as any other.
    EXPECT_FALSE(manager.OnCommand(40103));
    EXPECT_EQ(plate->log.back(), "command 40103");
}

TEST_F(EntityGestures, AnErasedFeatureIsForgottenByThePickAndTheLastClick)
{
    left(1, 110);
    left(2, 110);
    ASSERT_EQ(manager.get_LastClickedFlatObject(), plate->get_FlatObject());
    ASSERT_EQ(manager.get_GestureEntity(), plate);
    ASSERT_TRUE(api_run([&] { plate->erase(); }).ok());
    EXPECT_EQ(manager.get_LastClickedFlatObject(), nullptr);
    EXPECT_EQ(manager.get_GestureEntity(), nullptr);
    EXPECT_EQ(manager.get_PickedModelEntity(), nullptr);
}

TEST_F(EntityGestures, SetPickedEntityStandsInForAPick)
{
    left(1, 110);
    EXPECT_EQ(manager.set_PickedEntity(plate->get_FlatObject()), plate->get_FlatObject());
    EXPECT_EQ(manager.get_GestureEntity(), nullptr) << "the gesture targets are let go";
    EXPECT_EQ(manager.get_PickedModelEntity(), plate->get_FlatObject());
    EXPECT_EQ(manager.set_PickedEntity(plate), nullptr);
    EXPECT_EQ(manager.get_PickedFeature(), plate);
    EXPECT_EQ(manager.set_PickedEntity(nullptr), nullptr);
    EXPECT_EQ(manager.get_PickedEntity(), nullptr);
}

}  // namespace

namespace {

// Every face and edge of the plate and the bend, put in as the pick: each
// kind answers it only when its type code says so.
TEST_F(EntityGestures, ThePickIsAnsweredByKindSideEdgeAndBendFace)
{
    int side_faces = 0, main_faces = 0;
    for (const flat_object* flat : {static_cast<const flat_object*>(plate->get_FlatObject()),
                                    static_cast<const flat_object*>(bend->get_BendObject())}) {
        for (ENTITY* face : FeaturePart::faces_of(flat)) {
            manager.set_PickedEntity(face);
            const int code = get_entity_type_code(face);
            EXPECT_EQ(manager.get_PickedEntity(0), face);
            if (code != 0) {
                EXPECT_EQ(manager.get_PickedEntity(code), face) << code;
            }
            EXPECT_EQ(manager.get_PickedEntity(code_plain_face), code == 0 || code == code_plain_face ? face : nullptr);
            EXPECT_EQ(manager.get_PickedEntity(code_plain_edge), nullptr);
            EXPECT_EQ(static_cast<ENTITY*>(manager.get_PickedBendFace()),
                      code == entity_type_codes::main_face ? face : nullptr);
            EDGE* edge = manager.get_PickedEdge();
            if (code == entity_type_codes::side_face) {
                // A plate's side faces all reach its outline; a bend's
                // need not (its bent vertices may not map back).
                const bool on_plate = flat == plate->get_FlatObject();
                side_faces += on_plate ? 1 : 0;
                if (on_plate) {
                    ASSERT_NE(edge, nullptr);
                }
                if (edge == nullptr)
                    continue;
                EXPECT_EQ(find_edgemap(edge)->get_Side3D(), 0);
                const std::vector<ENTITY*> own = FeaturePart::listed(face, api_get_edges);
                EXPECT_NE(std::ranges::find(own, static_cast<ENTITY*>(edge)), own.end())
                    << "an edge of the picked face";
            } else {
                EXPECT_EQ(edge, nullptr) << code;
            }
            main_faces += code == entity_type_codes::main_face ? 1 : 0;
        }
    }
    EXPECT_GT(side_faces, 0);
    EXPECT_GT(main_faces, 0);

    // An edge of a picked flat is the picked edge whatever its code.
    ENTITY* edge = view.plate_edge;
    ASSERT_NE(edge, nullptr);
    manager.set_PickedEntity(edge);
    EXPECT_EQ(manager.get_PickedEntity(code_plain_edge), edge);
    EXPECT_EQ(static_cast<ENTITY*>(manager.get_PickedEdge()), edge);
    EXPECT_EQ(manager.get_PickedBendFace(), nullptr);
    // A bend-line kind needs a bend line behind the entity.
    EXPECT_EQ(manager.get_PickedEntity(entity_type_codes::bend_line_body), nullptr);
    manager.set_PickedEntity(nullptr);
    EXPECT_EQ(manager.get_PickedEntity(code_plain_face), nullptr);
    EXPECT_EQ(manager.get_PickedEdge(), nullptr);
}

}  // namespace

namespace {

// An entity's own drag asks the manager what lies under the event: the flat
// behind the widget it drags (which sits under the cursor), and where the
// event's ray meets a plane; a ray along the plane meets it nowhere.
TEST_F(EntityGestures, AnEntitysDragFindsTheFlatBehindItsWidgetAndWhereTheRayMeetsAPlane)
{
    auto event = vm_make<RayEvent>();
    event->set_Position(410, 7);
    EXPECT_EQ(manager.PickFlatAt(event.get()), plate->get_FlatObject()) << "through the widget in front";
    event->set_Position(50, 7);
    EXPECT_EQ(manager.PickFlatAt(event.get()), nullptr);
    EXPECT_EQ(manager.PickFlatAt(nullptr), nullptr);

    event->ray = {{1.0, 2.0, 10.0}, {0.0, 0.6, -0.8}};
    SPAposition at;
    ASSERT_TRUE(manager.PickPointOnPlane(event.get(), SPAposition(0.0, 0.0, 2.0), SPAunit_vector(0.0, 0.0, 1.0), at));
    EXPECT_NEAR(at.x(), 1.0, 1e-12);
    EXPECT_NEAR(at.y(), 8.0, 1e-12) << "8 down is 6 along y";
    EXPECT_NEAR(at.z(), 2.0, 1e-12);
    event->ray = {{1.0, 2.0, 10.0}, {1.0, 0.0, 0.0}};
    EXPECT_FALSE(manager.PickPointOnPlane(event.get(), SPAposition(0.0, 0.0, 2.0), SPAunit_vector(0.0, 0.0, 1.0), at));
}

}  // namespace
