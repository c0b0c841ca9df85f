/*
 * Builds, fills and tears down one window on a document, and answers its commands. The constructor
 * joins the window to the document's shared display and then runs initial_update, which wires
 * input, chooses the content and ends in show_document. What is shown lives in content_: adding or
 * removing parts and dimensions changes only that record, and UpdateDisplayedObjects later selects
 * from the document's objects by it. on_command and command_state are a pair whose switches cover
 * the same ids. The tool manager and the window list belong to the document's display, so the
 * destructor has to take this window out of both.
 */
#include "shell/view/document_view.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QOpenGLContext>
#include <QRect>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/gl/offscreen.h"
#include "platform/vm/input/camera_manipulator.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/view/view_camera.h"
#include "shell/view/view_document_display.h"
#include "shell/view/view_filter_packs.h"
#include "shell/view/view_tool_input.h"
#include "shell/view/view_tool_tip.h"
#include "shell/view/view_display_commands.h"
#include "shell/output/view_export_commands.h"
#include "shell/view/view_filter_window.h"
#include "tools/tool_manager.h"

namespace {

namespace ids = services::ids;

constexpr std::string_view options_view = "OptionsView";
// The main frame's preset-view button, and Exit of the context menu.
constexpr int id_preset_view_again = 2224;
constexpr int id_exit_tool = 32853;
constexpr long rotate_handler_id = 130;
// The window's tip: one tool over the client area (wider than any window
// will be), the welcome text until the tools write theirs.
constexpr int tip_tool_id = 9999;
constexpr QRect tip_area{QPoint(0, 0), QPoint(2209, 999)};
constexpr int tip_delay_ms = 200;
constexpr int welcome_string_id = 41610;

// Some platforms (the off-screen one of the tests) cannot show an OpenGL
// widget at all; asked once.
bool opengl_available()
{
    static const bool available = [] {
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

services::SettingsProfile& profile() { return services::SettingsProfile::current(); }

}  // namespace

CPlakenorView::CPlakenorView(std::shared_ptr<CPlakenorDoc> document, int kind, QWidget* parent)
    : QWidget(parent), document_(std::move(document))
{
    content_.kind = kind;
    tool_tip_ = new shell::CViewToolTip(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (opengl_available()) {
        gl_ = new vm_gl_widget(this);
        // The widget fills the window, so its events are filtered here and its focus is passed on
        // to the window, where the keys are handled.
        gl_->installEventFilter(this);
        gl_->setFocusProxy(this);
        layout->addWidget(gl_);
    } else {
        // detach hands over the reference that vm_make counted; the destructor gives it back with
        // Release.
        own_view_ = vm_make<vm_view>().detach();
        layout->addWidget(new QLabel("The model can not be shown: OpenGL is not available.", this));
    }
    setFocusPolicy(Qt::StrongFocus);
    // Closing the window deletes it, which gives up its share in the document.
    setAttribute(Qt::WA_DeleteOnClose);
    // Joined before the titles are made, since the numbers come from the display's list: a second
    // window turns "Part1" into "Part1:1" and becomes "Part1:2" itself.
    display().add_view(this);
    initial_update();
    retitle_document_windows();
}

CPlakenorView::CPlakenorView(std::unique_ptr<CPlakenorDoc> document, QWidget* parent)
    : CPlakenorView(std::shared_ptr<CPlakenorDoc>(std::move(document)), shell::view_model, parent)
{}

CPlakenorView::~CPlakenorView()
{
    // These are the values initial_update reads, so a window opened next starts from the look of
    // this one.
    profile().set_int(options_view, "m_intShadeType", shade_type_);
    profile().set_int(options_view, "m_blnEdges", edges_ ? 1 : 0);
    profile().set_int(options_view, "m_blnPerspective", perspective_ ? 1 : 0);
    // The tool manager outlives this window while others show the document, so a pointer to this
    // window or its tip must not stay behind; one that already names another window is left alone.
    if (tool_manager().get_View() == this)
        tool_manager().set_View(nullptr);
    if (tool_manager().get_ToolTip() == tool_tip_)
        tool_manager().set_ToolTip(nullptr);
    // Null when initial_update failed before making it.
    if (tool_input_)
        vis_view().RemoveInputHandler(tool_input_->get_Tag());
    vis_view().host().RemoveAllDisplayObjects();
    // Out of the list first, so that the remaining windows count without this one: of "Part1:1"
    // and "Part1:2" the survivor becomes plain "Part1".
    display().remove_view(this);
    retitle_document_windows();
    // Last, because vis_view() above still refers to it.
    if (own_view_ != nullptr)
        own_view_->Release();
}

shell::DocumentDisplay& CPlakenorView::display() { return document_->display(); }

vm_qvl_tool_manager& CPlakenorView::tool_manager() { return display().tool_manager(); }

vm_view& CPlakenorView::vis_view() { return gl_ != nullptr ? gl_->view() : *own_view_; }

void CPlakenorView::initial_update()
{
    try {
        vm_view& view = vis_view();
        view.camera().set_Perspective(false);
        rotate_handler_ = vm_create_instance<IVMInputEventHandler>(CLSID_vm_camera_manipulator);
        if (auto settings = rotate_handler_.query<IVMCameraManipulationSettings>()) {
            settings->set_Mode(vm_mode_rotate);
            settings->set_View(&view);
        }
        rotate_handler_->set_Tag(rotate_handler_id);
        hand_tools_this_window();
        tool_input_ = shell::make_tool_input(tool_manager(), *this);
        view.RegisterInputHandler(tool_input_.get());

        // Also turns the imported and pipe models off, so the two calls that show them have to
        // come after it.
        ClearViewedParts();
        if (smpart_manager* root = document_->root()) {
            // Starts from the far end of the chain, so parts A, B, C are listed as C, B, A.
            smpart* last = root->get_FirstSMPart();
            while (last != nullptr && last->get_NextSMPart() != nullptr)
                last = last->get_NextSMPart();
            for (smpart* part = last; part != nullptr; part = part->get_PreviousSMPart())
                AddViewedPart(part);
        }
        SetShowImportedModel(true);
        SetShowPipeModel(true);
        ClearDimensions();
        SetViewFlag(true);

        // Any stored value but 0 counts as 1, the two types the commands know.
        shade_type_ = profile().get_int(options_view, "m_intShadeType", 0) != 0 ? 1 : 0;
        edges_ = profile().get_int(options_view, "m_blnEdges", 1) != 0;
        perspective_ = profile().get_int(options_view, "m_blnPerspective", 1) != 0;
        // Every window starts with shaded mode opaque, and says so in the
        // settings the model material is made from; this also shades.
        SetShadedAsTransparency(false);
        SetEdges(edges_);
        SetPerspective(perspective_);
        tool_tip_->Create(services::find_string(welcome_string_id).value_or("Welcome to Korvane for Windows"),
                          tip_tool_id, tip_area, tip_delay_ms);
        tool_tip_->Activate(true);
        UpdateFilterPacks();
        // Comes last, because it fits the camera to the content chosen above.
        show_document();
    } catch (const std::exception& error) {
        // A window half set up would take events it cannot handle: say why
        // and close it once its frame holds it.
        failure_ = error.what();
        vm_debug_output(failure_);
        services::message_box("The window could not be opened: " + failure_, "Korvane", services::MessageButtons::ok,
                              services::MessageIcon::error);
        // The wait of 0 ms lets the constructor finish before anything is deleted, and with this
        // as context the call is dropped if the window is gone by then.
        QTimer::singleShot(0, this, [this] {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
                frame->close();
            else
                close();
        });
    }
}

void CPlakenorView::SetDisplayType(int kind)
{
    // The steps below all read the kind, so it changes first.
    content_.kind = kind;
    RegisterDisplayTypes();
    UpdateDisplayedObjects();
    UpdateFilterPacks();
}

void CPlakenorView::RegisterDisplayTypes()
{
    shell::register_display_types(*vis_view().get_FilterPackManager(), content_.kind);
}

void CPlakenorView::UpdateDisplayedObjects()
{
    vm_view& view = vis_view();
    // Emptied first so that objects no longer chosen disappear; the selection is then added in the
    // order it is returned.
    view.host().RemoveAllDisplayObjects();
    for (const auto& object : shell::select_displayed_objects(display().model_objects(), &display().extra_objects(),
                                                              content_, &display().system_objects()))
        view.host().AddDisplayObject(object.get());
    view.Invalidate();
}

bool CPlakenorView::HoldsItsDisplayedObjects()
{
    IVMDisplayObjectHost& held = vis_view().host();
    // Must ask with the same arguments as UpdateDisplayedObjects, or the two would disagree about
    // what belongs here. Extra objects in the view do not make the answer false.
    for (const auto& object : shell::select_displayed_objects(display().model_objects(), &display().extra_objects(),
                                                              content_, &display().system_objects()))
        if (!held.HasDisplayObject(object.get()))
            return false;
    return true;
}

void CPlakenorView::UpdateFilterPacks()
{
    shell::apply_filter_packs(vis_view(), content_.kind, shade_type_, gradient_);
    vis_view().Invalidate();
}

void CPlakenorView::ClearViewedParts()
{
    content_.viewed_parts.clear();
    content_.show_imported_model = false;
    content_.show_pipe_model = false;
}

void CPlakenorView::AddViewedPart(ENTITY* part)
{
    // Keeps the order of adding and ignores null and repeats; the view holds the same objects
    // until they are selected again.
    if (part != nullptr && !content_.is_part_viewed(part))
        content_.viewed_parts.push_back(part);
}

void CPlakenorView::RemoveViewedPart(ENTITY* part) { std::erase(content_.viewed_parts, part); }

void CPlakenorView::AddDimension(ENTITY* dimension)
{
    if (dimension != nullptr && !content_.has_dimension(dimension))
        content_.shown_dimensions.push_back(dimension);
}

void CPlakenorView::SetEdges(bool on)
{
    edges_ = on;
    shell::set_edges_shown(vis_view(), on);
    redraw();
}

void CPlakenorView::shade(int type)
{
    shade_type_ = type;
    profile().set_int(options_view, "m_intShadeType", type);
    // Type 1 or the transparency setting is enough: shade(0) with the setting on still picks the
    // transparency pack, and only both off picks the basic one.
    const bool transparency = type == 1 || shade_as_transparency_;
    vis_view().get_FilterPackManager()->set_CurrentPack(transparency ? vm_pack_transparency : vm_pack_basic);
    UpdateFilterPacks();
    redraw();
    SetEdges(edges_);
}

bool CPlakenorView::render_image(QSize size, QImage& image, std::string* why)
{
    vm_image picture;
    if (!vm_render_offscreen(vis_view(), size.width(), size.height(), picture, why))
        return false;
    // Assigned only after the drawing succeeded, so on false the caller's image is untouched; the
    // size is that of the finished picture.
    image = QImage(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            image.setPixel(x, y, picture.pixel(x, y));
    return true;
}

void CPlakenorView::show_document()
{
    // The first window of a document read from a file builds the parts'
    // bodies, which the file does not keep up to date.
    shell::DocumentDisplay& shown = display();
    if (shown.regenerate_on_draw) {
        // The flag is shared by the document's windows and cleared before the work, so the parts
        // are built once and not again for the next window.
        shown.regenerate_on_draw = false;
        if (smpart_manager* root = document_->root())
            root->regenerate(nullptr);
    }
    shown.rebuild_all();
    vm_view& view = vis_view();
    if (content_.kind == shell::view_flat_pattern) {
        // A flat pattern is read as a drawing: from above, without perspective.
        view.camera().set_Perspective(false);
        view.camera().set_PositionTargetUp({0, 0, 300}, {0, 0, 0}, {0, 1, 0});
    } else {
        view.camera().set_PositionTargetUp({200, -250, 180}, {0, 0, 0}, {0, 0, 1});
    }
    view.FitToAll();
    // Scales the field the fit has just set; before FitToAll it would be lost.
    view.camera().ScaleField(shell::zoom_extents_margin);
    view.Invalidate();
}

view_state CPlakenorView::current_view_state() const
{
    // Records what is shown, not how: camera, shading, edges and perspective are left out.
    view_state state;
    state.display_type = content_.kind;
    state.show_imported_model = content_.show_imported_model;
    state.viewed_parts = content_.viewed_parts;
    state.show_pipe_model = content_.show_pipe_model;
    state.view_flag = view_flag_;
    state.dimensions = content_.shown_dimensions;
    return state;
}

void CPlakenorView::apply_view_state(const view_state& state)
{
    ClearViewedParts();
    for (ENTITY* part : state.viewed_parts)
        if (part != nullptr)
            AddViewedPart(part);
    SetShowImportedModel(state.show_imported_model);
    SetShowPipeModel(state.show_pipe_model);
    SetViewFlag(state.view_flag);
    ClearDimensions();
    for (ENTITY* dimension : state.dimensions)
        if (dimension != nullptr)
            AddDimension(dimension);
    // A kind the windows do not have (a damaged file) shows the model.
    const int kind = state.display_type;
    // Follows the content steps, since it picks the objects by the lists and switches filled
    // above.
    SetDisplayType(kind == shell::view_flat_pattern || kind == shell::view_bend_simulator ? kind : shell::view_model);
    if (state.has_frame_title)
        setWindowTitle(QString::fromStdString(state.frame_title));
}

void CPlakenorView::update_title()
{
    // Number, then mark, as in "Part1:2*"; ViewExportSource::frame_title strips them from the end
    // in the opposite order, so the two have to change together.
    const int number = window_number();
    const QString numbered = number > 0 ? QString(":%1").arg(number) : QString();
    setWindowTitle(QString::fromStdString(document_->title()) + numbered + (document_->is_modified() ? "*" : ""));
}

int CPlakenorView::window_number() const
{
    const std::vector<CPlakenorView*>& windows = document_->display().views();
    if (windows.size() < 2)
        return 0;
    // A number is the place in the list plus one, so it drops when an earlier window closes: of
    // three, closing the first turns 2 and 3 into 1 and 2. A window not in the list gets 0, like
    // an only one.
    const auto found = std::find(windows.begin(), windows.end(), this);
    return found == windows.end() ? 0 : static_cast<int>(found - windows.begin()) + 1;
}

void CPlakenorView::retitle_document_windows()
{
    for (CPlakenorView* window : display().views())
        window->update_title();
}

void CPlakenorView::redraw()
{
    // The view asks its window for one paint, however often this is called
    // before the window gets to it.
    vis_view().Invalidate();
}

// Offers the id to one handler after another and stops at the first that takes it; false means
// this window has no use for the command. A tool command the tool manager declines goes on down
// the chain.
bool CPlakenorView::on_command(int id)
{
    // The tool manager sees the tool commands before anyone else.
    if (shell::is_tool_command(id) && tool_manager().OnCommand(id))
        return true;
    if (const shell::PresetView* preset = shell::preset_of_command(id)) {
        ApplyPreset(preset->number);
        return true;
    }
    // Exports, sending and printing (view_export_commands.h).
    if (shell::on_view_output_command(*this, id))
        return true;
    if (shell::on_view_display_command(*this, id))
        return true;
    switch (id) {
    case ids::ID_ZOOM_EXTENTS:
        OnZoomExtents();
        return true;
    case id_preset_view_again:
        ApplyPreset(preset_view_);
        return true;
    case ids::ID_PERSPECTIVE:
        SetPerspective(!perspective_);
        return true;
    case ids::ID_EDGES:
        SetEdges(!edges_);
        return true;
    case ids::ID_FILTER:
        shell::show_view_filter(*this);
        return true;
    case ids::ID_ZOOM:
    case ids::ID_PAN:
    case ids::ID_ZOOM_WINDOW:
        ToggleViewMode(id);
        return true;
    case ids::ID_SHADED:
        shade(0);
        return true;
    case ids::ID_SHADED_AND_TRANSPARENCY:
        shade(1);
        return true;
    case id_exit_tool:
        // Handed on as an Escape key press, so the tool manager decides what leaving a tool means.
        tool_manager().OnKeyDown(key_escape);
        return true;
    case ids::ID_FLAT_PATTERN:
    case ids::ID_MODEL:
        // A bend simulator window keeps its kind, yet the command counts as handled and goes no
        // further.
        if (content_.kind != shell::view_bend_simulator) {
            const int kind = id == ids::ID_FLAT_PATTERN ? shell::view_flat_pattern : shell::view_model;
            setWindowTitle(shell::view_window_text(kind));
            SetDisplayType(kind);
        }
        return true;
    default:
        return false;
    }
}

// Gives the enabled and checked marks for an id; no value means this window does not know it. An
// id added to on_command's switch needs its case here too.
std::optional<shell::CommandState> CPlakenorView::command_state(int id)
{
    // Exports, sending and printing (view_export_commands.h).
    if (auto output = shell::view_output_command_state(*this, id))
        return output;
    if (auto display = shell::view_display_command_state(*this, id))
        return display;
    auto state = [](bool enabled, bool checked) { return shell::CommandState{.enabled = enabled, .checked = checked}; };
    if (shell::preset_of_command(id) != nullptr)
        return state(true, false);
    switch (id) {
    case ids::ID_ZOOM_EXTENTS:
    case id_preset_view_again:
    case id_exit_tool:
        return state(true, false);
    case ids::ID_PERSPECTIVE:
        return state(true, perspective_);
    case ids::ID_EDGES:
        return state(true, edges_);
    case ids::ID_FILTER:
        return state(true, false);
    case ids::ID_ZOOM:
    case ids::ID_PAN:
    case ids::ID_ZOOM_WINDOW:
        return state(true, IsViewModeOn(id));
    case ids::ID_SHADED:
        return state(true, shade_type_ == 0);
    case ids::ID_SHADED_AND_TRANSPARENCY:
        return state(true, shade_type_ == 1);
    case ids::ID_FLAT_PATTERN:
        // Disabled in a bend simulator window, where on_command would ignore it.
        return state(content_.kind != shell::view_bend_simulator, content_.kind == shell::view_flat_pattern);
    case ids::ID_MODEL:
        return state(content_.kind != shell::view_bend_simulator, content_.kind == shell::view_model);
    default:
        return std::nullopt;
    }
}
