/*
 * Runs the program's tools without a window, so that a test can act as the user and look at the
 * result. The constructor starts the layers, makes a model root, a view and a tool manager, and
 * puts its own objects into the neighbour slots through which the layers reach the application.
 * Mouse, key and command calls then go to the tool manager, which picks through HarnessView and
 * leaves its tips and menus there for the test to read. The destructor takes everything down in an
 * order that leaves no slot pointing at a destroyed object.
 */
#include "tool_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "display/display_ids.h"
#include "display/display_seams.h"
#include "display/entity_display_interface.h"
#include "display/register_display_classes.h"
#include "display/sketch_display_object_maker.h"
#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/neighbours/tools_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/application_globals.h"
#include "platform/services/neighbour_slot.h"
#include "model/part/smpart.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/display/filter_pack.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "platform/vm/input/input_event.h"
#include "session/active_root.h"
#include "session/start_layers.h"

namespace tool_harness {

HarnessView::HarnessView(int display_type, int width, int height)
    : display_type_(display_type), view_(vm_make<vm_view>())
{
    view_->set_Size(width, height);
    // Only the objects of the view's own kind are drawn, as in a real window.
    auto pack = view_->packs().AddPack("Harness", vm_render_mode::shaded);
    pack->IncludeName(display_type == display_flat_pattern ? display_type_flat : display_type_model);
    view_->packs().set_CurrentPack("Harness");
}

HarnessView::~HarnessView() { view_->host().RemoveAllDisplayObjects(); }

IVMView* HarnessView::visualization_view() { return view_.get(); }

// Gathers what lies under a pixel from two sources: the display objects, asked one by one, and the
// faces and edges that the view itself picks. The same aperture serves both, so neither reaches
// further than the other.
PickInput HarnessView::pick_input(ToolPoint point)
{
    constexpr int aperture = 8;
    PickInput input;
    const InterfacePtr<IVMInputPosition> position =
        vm_make_input_event(view_.get(), point.x, point.y, vm_button_none, 0, false, false);
    for (std::size_t i = 0; i < view_->host().get_Count(); ++i) {
        auto object = view_->host().get_DisplayObject(i).query<EntityDisplayObject>();
        if (!object)
            continue;
        // An entry is made for every object that offers this interface, even when the pixel misses
        // it; whoever reads the input has to look at the hit.
        WidgetHit widget{.object = object};
        widget.hit = object->HitTest(position.get(), InterfacePtr<IVMView>(view_.get()), display_type_, aperture,
                                     widget.distance);
        widget.over_text = object->HitTestText(position.get(), display_type_, aperture);
        input.widgets.push_back(std::move(widget));
    }
    vm_pick_filter filter;
    // The display objects have been tested above, so they are switched off for this pick.
    filter.objects = false;
    for (const vm_hit& hit : view_->Pick(point.x, point.y, aperture, filter)) {
        PickHit pick;
        pick.entity = hit.entity;
        pick.is_edge = hit.kind == vm_hit_kind::edge;
        pick.depth = hit.depth;
        pick.body = hit.top_entity;
        input.hits.push_back(pick);
    }
    return input;
}

// What the harness puts in place of the shell for the layers: its view's
// list for every display object, the sketch display objects, and its tool
// manager as the active one.
struct ToolHarness::Installed {
    struct Lists : display::DocumentLists {
        IVMDisplayObjectHost* host = nullptr;
        IVMDisplayObjectHost* display_list_of(ENTITY*) override { return host; }
    } lists;
    struct SketchDisplay : display::SketchDisplayObjectMaker {
        int display_type = display_model;
        int active_view_display_type() override { return display_type; }
    } sketch_display;
    struct Accessors : services::ApplicationAccessors {
        IQVLToolManager* manager = nullptr;
        int display_type = display_model;
        IQVLToolManager* active_tool_manager() override { return manager; }
        int active_view_display_type() override { return display_type; }
    } accessors;
    // The history ends the running tool before it changes the model, as
    // the application's does.
    struct Tools : ToolsNeighbour {
        // Null until the constructor has made the tool manager, hence the check before use.
        vm_qvl_tool_manager* manager = nullptr;
        void activate_pick_tool() override
        {
            if (manager != nullptr)
                manager->ExitTool();
        }
    } tools;
    PartRegeneration regeneration;
    std::filesystem::path folder;
    // Held by pointer because it can only be made once the model root exists, and has to go before
    // the layers stop.
    std::unique_ptr<session::ActiveModelRoot> active;
};

ToolHarness::ToolHarness(HarnessOptions options) : installed_(std::make_unique<Installed>())
{
    // The layers start as a program without windows does, on a settings
    // profile of their own.
    installed_->folder = std::filesystem::temp_directory_path() /
                         ("korvane_tool_harness_" + std::to_string(::getpid()) + "_" +
                          std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // The process id in the name keeps test programs running side by side apart, and the object's
    // address does the same for two harnesses alive in one program.
    std::filesystem::create_directories(installed_->folder);
    // The temporary stream is closed at the end of this statement, so the settings are on disk
    // before the layers start with them.
    std::ofstream(installed_->folder / "Harness.ini") << "[Setup]\nUnitsTypeFirstRun=1\n";
    session::StartOptions start;
    start.settings_profile = installed_->folder / "Harness.ini";
    EXPECT_TRUE(session::start_layers(start).ok());
    register_display_object_classes();

    EXPECT_TRUE(api_qvl_create_smpart_manager(&root_).ok());
    installed_->active = std::make_unique<session::ActiveModelRoot>(root_);

    window_ = std::make_unique<HarnessView>(options.display_type, options.width, options.height);
    vm_camera& camera = window_->view().camera();
    // A parallel view straight down the z axis: x runs right, y runs up, and a point's height does
    // not change its pixel.
    camera.set_Perspective(false);
    camera.set_PositionTargetUp({options.cx, options.cy, 1000}, {options.cx, options.cy, 0}, {0, 1, 0});
    // The field's height follows from the window's proportions, so a pixel measures the same both
    // ways. A field of 200 in a window of 800 by 600 is 200 by 150, or 0.25 per pixel.
    camera.set_Field(options.field, options.field * options.height / options.width);
    // Seen from z = 1000, these distances take in heights from 999 down to -4000.
    camera.set_clip_range(1, 5000);

    tools_ = std::make_unique<vm_qvl_tool_manager>();
    // The same window serves as view and as tooltip, which is why prompt_at and context_menu read
    // their answers from it.
    tools_->set_View(window_.get());
    tools_->set_ToolTip(window_.get());

    installed_->lists.host = &window_->view().host();
    installed_->sketch_display.display_type = options.display_type;
    installed_->accessors.manager = tools_.get();
    installed_->accessors.display_type = options.display_type;
    // The slots are given plain addresses of members of installed_, so that object has to outlive
    // their use and the destructor empties them again.
    NeighbourSlot<display::DocumentLists>::install(&installed_->lists);
    NeighbourSlot<SketchDisplayObjects>::install(&installed_->sketch_display);
    NeighbourSlot<services::ApplicationAccessors>::install(&installed_->accessors);
    installed_->tools.manager = tools_.get();
    NeighbourSlot<ToolsNeighbour>::install(&installed_->tools);
    NeighbourSlot<RegenerationNeighbour>::install(&installed_->regeneration);
}

ToolHarness::~ToolHarness()
{
    // The tool lets go of what it holds while the model still exists.
    tools_->ActivateTool(tool_none, false);
    tools_->single_pick().Reset();
    // The slots are emptied only after the tool has ended, so that it can still reach its
    // neighbours while leaving, and before the objects behind them go.
    NeighbourSlot<RegenerationNeighbour>::install(nullptr);
    NeighbourSlot<ToolsNeighbour>::install(nullptr);
    NeighbourSlot<services::ApplicationAccessors>::install(nullptr);
    NeighbourSlot<SketchDisplayObjects>::install(nullptr);
    NeighbourSlot<display::DocumentLists>::install(nullptr);
    // The tool manager goes before the window it was given as its view and tooltip.
    tools_.reset();
    window_.reset();
    installed_->active.reset();
    session::stop_layers();
    // With an error code, remove_all reports a failed deletion without throwing; an exception
    // leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(installed_->folder, ignored);
}

// Only displays the body; it is not added to the model. It gets the model display type even in a
// flat-pattern view, whereas show_part_bodies chooses the type by the view.
bool ToolHarness::show_body(BODY* body)
{
    // The kernel's faceter makes the body's faces and edges, as in the program.
    vm_provide_kernel_mesh();
    InterfacePtr<IVMDisplayObject> object = vm_create_entity_display_object(body);
    if (!object)
        return false;
    object->set_DisplayType(vm_register_display_type(display_type_model));
    window_->view().host().AddDisplayObject(object.get());
    return true;
}

history_manager* ToolHarness::history() const { return get_active_history_manager(); }

// Rounding to the nearest pixel moves the point by up to half a pixel each way, so a click meant
// for exact coordinates can land that far beside them.
ToolPoint ToolHarness::pixel_of(double x, double y, double z)
{
    const vm_view_point p = window_->view().project_to_view({x, y, z});
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
}

namespace {

// The manager makes the view's own event of the point when a display
// object needs one.
ToolMouse mouse_at(ToolPoint at, bool left, bool right) { return ToolMouse{.point = at, .left = left, .right = right}; }

}  // namespace

void ToolHarness::move(ToolPoint at) { tools_->ProcessMouseEvent(0, mouse_at(at, false, false)); }

// The button state is set before the event, so the manager already sees the button down while it
// handles the press.
void ToolHarness::press(ToolPoint at)
{
    tools_->set_ButtonState(1);
    tools_->ProcessMouseEvent(1, mouse_at(at, true, false));
}

// The event still names the left button, and the state is cleared only afterwards, so the tool can
// tell which button was let go.
void ToolHarness::release(ToolPoint at)
{
    tools_->ProcessMouseEvent(2, mouse_at(at, true, false));
    tools_->set_ButtonState(0);
}

void ToolHarness::click(ToolPoint at)
{
    // The hover comes first, as with a real mouse, so the tool has seen the point before it is
    // pressed.
    move(at);
    press(at);
    release(at);
}

void ToolHarness::drag(ToolPoint from, ToolPoint to)
{
    move(from);
    press(from);
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the integer steps even and makes the last one exactly
        // the target: from 10 to 20 they are 12, 15, 17 and 20.
        const ToolPoint step{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        move_held(step);
    }
    release(to);
}

void ToolHarness::move_held(ToolPoint at) { tools_->ProcessMouseEvent(0, mouse_at(at, true, false)); }

std::vector<ContextMenuItem> ToolHarness::context_menu(ToolPoint at)
{
    // Cleared first, so that a click which opens no menu returns an empty list and not the
    // previous menu.
    window_->menu.clear();
    tools_->set_ButtonState(4);
    tools_->ProcessMouseEvent(1, mouse_at(at, false, true));
    tools_->ProcessMouseEvent(2, mouse_at(at, false, true));
    tools_->set_ButtonState(0);
    return window_->menu;
}

std::vector<std::string> ToolHarness::context_menu_texts(ToolPoint at)
{
    std::vector<std::string> texts;
    // A separator becomes "-", so the texts keep the same positions as the menu's items.
    for (const ContextMenuItem& item : context_menu(at))
        texts.push_back(item.is_separator() ? "-" : item.text);
    return texts;
}

bool ToolHarness::key(int key) { return tools_->OnKeyDown(key); }
bool ToolHarness::command(int id) { return tools_->OnCommand(id); }

std::string ToolHarness::prompt_at(ToolPoint at)
{
    move(at);
    return window_->tip;
}

std::vector<vm_recorded_primitive> ToolHarness::draw()
{
    // The recorder gets the view's own camera and size, so the primitives are those of the view as
    // it stands now. Each call renders afresh.
    vm_view& view = window_->view();
    vm_draw_recorder recorder(view.camera(), view.get_Width(), view.get_Height());
    view.Render(recorder);
    return recorder.take_primitives();
}

std::vector<std::string> ToolHarness::message_box_texts() const
{
    std::vector<std::string> texts;
    for (const services::RecordedMessage& box : messages_.recorder().message_boxes())
        texts.push_back(box.text);
    return texts;
}

std::size_t ToolHarness::beeps() const { return messages_.recorder().beep_count(); }

int ToolHarness::undo_markers() const
{
    int count = 0;
    const history_manager* h = history();
    // Walks from the newest undo event to older ones and counts the delta states among them.
    // Without a history the walk starts at null and the count is 0.
    for (event_qvl* e = h == nullptr ? nullptr : h->get_LastAddedUndoEvent(); e != nullptr; e = e->get_OlderEvent())
        count += is_delta_state_event(e) ? 1 : 0;
    return count;
}

// False also when no history is active, so a test can simply assert the result.
bool ToolHarness::undo() { return history() != nullptr && history()->undo_last_group(); }
bool ToolHarness::redo() { return history() != nullptr && history()->redo_last_group(); }

std::string ToolHarness::model_text() const
{
    ENTITY_LIST list;
    list.add(root_);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    // The header's second line holds the save date.
    const std::size_t first_end = text.find('\n');
    const std::size_t second_end = first_end == std::string::npos ? first_end : text.find('\n', first_end + 1);
    // The whole second line goes, with its line break, so that texts saved at different times can
    // be compared. In "A\nB\nC" the breaks are at 1 and 3, and erasing 2 characters from index 2
    // leaves "A\nC". A text with fewer than two breaks stays as it is.
    if (second_end != std::string::npos)
        text.erase(first_end + 1, second_end - first_end);
    return text;
}

void ToolHarness::show_part_bodies()
{
    const bool flat_view = window_->display_type() == display_flat_pattern;
    const int type = vm_register_display_type(flat_view ? display_type_flat : display_type_model);
    // The kernel's meshes, as the visualization layer's start-up provides them.
    vm_provide_kernel_mesh();
    for (smpart* part = root_->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
        for (ENTITY* entity : flat_view ? part->get_Bodies2D() : part->get_Bodies3D()) {
            auto* body = dynamic_cast<BODY*>(entity);
            if (body == nullptr)
                continue;
            // A body that already has a display object keeps it and is only refreshed, so this
            // method can be called again after the model has changed.
            InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(body);
            if (object)
                vm_refresh_entity(body);
            else
                object = vm_create_entity_display_object(body);
            if (!object)
                continue;
            object->set_DisplayType(type);
            window_->view().host().AddDisplayObject(object.get());
        }
}

}  // namespace tool_harness
