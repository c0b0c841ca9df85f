/*
 * Builds the main window and runs its commands, and gives the rest of the program a way to its
 * panels. A menu item or toolbar button is an action kept under its command id; triggering it
 * enters run_command, which offers the id to the active view, its document, this frame and the
 * application in turn. The enabled and checked states are asked along the same chain, when a menu
 * opens or after user input. Documents appear as child windows of one window area, and the active
 * view decides what commands and title refer to. Code outside reaches the frame through one global
 * pointer, set at the end of construction and cleared on destruction.
 */
#include "shell/frame/main_frame.h"
#include "shell/frame/window_arrangement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "dialogs/panels/chamfer_variables_bar.h"
#include "dialogs/panels/fillet_variables_bar.h"
#include "dialogs/panels/punch_bar.h"
#include "dialogs/panels/punch_variables_bar.h"
#include "dialogs/panels/bend_variables_bar.h"
#include "dialogs/panels/feature_parameters_bar.h"
#include "dialogs/panels/dimension_system_bar.h"
#include "dialogs/panels/sketch_plane_definition_bar.h"
#include "dialogs/panels/sketch_variables_bar.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dialogs/panels/relief_bar.h"
#include "model/design/feature.h"
#include "dialogs/shell/view_direction_menu.h"
#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "features/flange_bend_feature.h"
#include "features/relief_feature.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_base.h"
#include "sketch/sketch_feature.h"
#include "dialogs/shell/window_position.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/part/smpart.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/vm/view/view.h"
#include "shell/frame/child_frame.h"
#include "shell/document/document.h"
#include "shell/document/document_commands.h"
#include "shell/view/document_view.h"
#include "shell/output/export_commands.h"
#include "shell/frame/frame_tiling.h"
#include "shell/output/print_view.h"

using namespace shell;
namespace ids = services::ids;

namespace {

// Null before the constructor's last line and after the destructor, so callers of get_main_frame
// have to allow for having no frame.
CMainFrame* running_frame = nullptr;

constexpr int id_status_bar = 59393;
constexpr int id_window_tile_vertical = 57652;

// HasGeneral is asked first, so the options are read only once they exist; without them new
// windows open at normal size.
bool maximize_views() { return COptionsHolder::HasGeneral() && COptionsHolder::GetGeneral().GetMaximizeViews() != 0; }

}  // namespace

CMainFrame* get_main_frame() { return running_frame; }

void PanelsOfMainFrame::refresh_part_manager_bar()
{
    if (CMainFrame* frame = get_main_frame()) {
        frame->RefreshPartManagerLater();
        // The modelling buttons want a part: a part made or taken away
        // without a click (a file read, a script) enables or disables them.
        frame->RefreshToolbarStatesLater();
    }
}

void PanelsOfMainFrame::show_part_manager_bar()
{
    if (CMainFrame* frame = get_main_frame())
        frame->ShowVariablesBar(bar_part_manager);
}

void PanelsOfMainFrame::clear_feature_panels()
{
    if (CMainFrame* frame = get_main_frame())
        frame->ReleasePanelEntities();
}

namespace {

// Hands the feature to its kind's panel (Bend, Relief, Fillet, Chamfer,
// either Punch panel, Sketch Variables); false for another panel, a feature of another kind,
// or no main frame.
bool give_feature_panel(int panel, ENTITY* feature)
{
    // In the branches below a null feature passes the kind test and empties the panel. For any
    // other feature the test has to come before the static_cast, which checks nothing itself. The
    // dynamic_cast gives null when the frame has no such panel, and the result is then false.
    CMainFrame* frame = get_main_frame();
    if (frame == nullptr)
        return false;
    if (panel == bar_bend && (feature == nullptr || is_flange_bend_feature(feature))) {
        auto* bar = dynamic_cast<dialogs::CBendVariablesBar*>(frame->GetVariablesPanel(bar_bend));
        if (bar != nullptr)
            bar->SetFeature(static_cast<flange_bend_feature*>(feature));
        return bar != nullptr;
    }
    if (panel == bar_relief && (feature == nullptr || is_relief_feature(feature))) {
        auto* bar = dynamic_cast<dialogs::CReliefBar*>(frame->GetVariablesPanel(bar_relief));
        if (bar != nullptr)
            bar->SetFeature(static_cast<relief_feature*>(feature));
        return bar != nullptr;
    }
    // Unlike the other branches this one hands the feature over first and then asks the panel what
    // it kept. A feature the panel does not take leaves GetFeature different from it, and the
    // result is false.
    if (panel == bar_circular_pattern || panel == bar_rectangular_pattern) {
        // Each of these panels takes only its own kind of feature.
        auto* bar = dynamic_cast<dialogs::CFeatureParametersBar*>(frame->GetVariablesPanel(panel));
        if (bar == nullptr)
            return false;
        // The leading :: is needed because the parameter named feature hides the type of the same
        // name.
        bar->SetFeature(is_feature(feature) ? static_cast<::feature*>(feature) : nullptr);
        return feature == nullptr || bar->GetFeature() == feature;
    }
    if (panel == bar_dimension_system && (feature == nullptr || dimensions::is_dimension_system3d(feature))) {
        auto* bar = dynamic_cast<dialogs::CDimensionSystemBar*>(frame->GetVariablesPanel(bar_dimension_system));
        if (bar != nullptr)
            bar->SetDimensionSystem(static_cast<dimensions::dimension_system3d*>(feature));
        return bar != nullptr;
    }
    if (panel == bar_sketch_plane_definition && (feature == nullptr || is_smpart(feature))) {
        auto* bar =
            dynamic_cast<dialogs::CSketchPlaneDefinitionBar*>(frame->GetVariablesPanel(bar_sketch_plane_definition));
        // Given the part it already shows, the panel keeps what the user
        // typed and has not applied yet.
        if (bar != nullptr && (feature == nullptr || bar->part_shown() != feature))
            bar->SetPart(static_cast<smpart*>(feature));
        // True also when the part was already shown and nothing was set, so show_feature_panel
        // still brings the panel up.
        return bar != nullptr;
    }
    // The two punch panels take different classes: this one punch_feature, the next
    // punch_feature_ver2. A punch sent to the panel of the other class matches neither branch and
    // ends at the false below.
    if (panel == bar_punch_variables && (feature == nullptr || is_punch_feature(feature))) {
        auto* bar = dynamic_cast<dialogs::CPunchVariablesBar*>(frame->GetVariablesPanel(bar_punch_variables));
        if (bar != nullptr)
            bar->SetFeature(static_cast<punch_feature*>(feature));
        return bar != nullptr;
    }
    if (panel == bar_punch && (feature == nullptr || is_punch_feature_ver2(feature))) {
        auto* bar = dynamic_cast<dialogs::CPunchBar*>(frame->GetVariablesPanel(bar_punch));
        if (bar != nullptr)
            bar->SetFeature(static_cast<punch_feature_ver2*>(feature));
        return bar != nullptr;
    }
    if (panel == bar_sketch_variables && (feature == nullptr || is_sketch_feature(feature))) {
        // A sketch selected in a view or pressed on one of its handles shows
        // its points here; the same sketch again keeps the vertex the panel
        // edits.
        auto* bar = dynamic_cast<dialogs::CSketchVariablesBar*>(frame->GetVariablesPanel(bar_sketch_variables));
        if (bar != nullptr)
            bar->SetSketch(static_cast<sketch_feature*>(feature));
        return bar != nullptr;
    }
    if (panel == bar_fillet && (feature == nullptr || is_fillet_feature(feature))) {
        auto* bar = dynamic_cast<dialogs::CFilletVariablesBar*>(frame->GetVariablesPanel(bar_fillet));
        if (bar != nullptr)
            bar->SetFeature(static_cast<fillet_feature*>(feature));
        return bar != nullptr;
    }
    if (panel == bar_chamfer && (feature == nullptr || is_chamfer_feature(feature))) {
        auto* bar = dynamic_cast<dialogs::CChamferVariablesBar*>(frame->GetVariablesPanel(bar_chamfer));
        if (bar != nullptr)
            bar->SetFeature(static_cast<chamfer_feature*>(feature));
        return bar != nullptr;
    }
    // Reached for a panel without a branch here and for a feature whose kind does not suit the
    // panel asked for.
    return false;
}

}  // namespace

// The panel is filled before it is shown, and it stays as it was when the feature does not suit
// it. After a successful give_feature_panel the frame is known to exist, so it is not tested
// again.
bool PanelsOfMainFrame::show_feature_panel(int panel, ENTITY* feature)
{
    if (!give_feature_panel(panel, feature))
        return false;
    get_main_frame()->ShowVariablesBar(panel);
    return true;
}

// Fills the panel without bringing it up; a feature that does not fit is passed over silently.
void PanelsOfMainFrame::set_panel_feature(int panel, ENTITY* feature) { (void)give_feature_panel(panel, feature); }

int PanelsOfMainFrame::shown_panel()
{
    const CMainFrame* frame = get_main_frame();
    return frame != nullptr ? frame->GetVariablesBarIndex() : bar_none;
}

void PanelsOfMainFrame::hold_shown_panel(bool held)
{
    if (CMainFrame* frame = get_main_frame())
        frame->HoldShownPanel(held);
}

CMainFrame::CMainFrame(CommandTarget* application, QWidget* parent) : QMainWindow(parent), application_(application)
{
    setWindowTitle(QString::fromUtf8(program_title));
    setDockNestingEnabled(true);
    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);
    statusBar()->showMessage("Ready");
    for (const char* pane : {"CAP", "NUM", "SCRL"})
        statusBar()->addPermanentWidget(new QLabel(pane, statusBar()));
    build_menus();
    create_toolbars();
    create_panels();
    resize(1024, 768);
    keep_on_screen();
    // From the second start on every toolbar comes back where it was left.
    if (QLayout* frame_layout = layout())
        frame_layout->activate();
    SaveToolbarLayout(false);

    // Cancelling the dialog gives an empty string and so an empty path, which the caller has to
    // take as no choice. The document's present path is offered as the starting point.
    ask_save_path = [this](const CPlakenorDoc& document) {
        const QString chosen =
            QFileDialog::getSaveFileName(this, "Save As", QString::fromStdString(document.path_name().string()),
                                         "Korvane Files (*.krv);;SAT Files (*.sat)");
        return std::filesystem::path(chosen.toStdString());
    };
    // Toolbar buttons follow their commands' states as menus do when opened:
    // after input, another window and commands, never on a clock.
    toolbar_states_ = new shell::AfterInputWatch(
        this,
        [](const QObject&, const QEvent& event) {
            return shell::is_user_input(event) || event.type() == QEvent::WindowActivate;
        },
        [this] { refresh_toolbar_states(); });
    // A tool's preview and a feature's handles read what is typed or chosen
    // in its panel or settings window: the windows draw once more after it.
    views_after_panels_ = new shell::AfterInputWatch(
        this,
        [](const QObject& receiver, const QEvent& event) {
            return shell::is_user_input(event) && shell::is_in_panel_or_dialog(receiver);
        },
        [this] {
            for (CPlakenorView* view : views())
                view->vis_view().Invalidate();
        });
    // Activating a window (a click into it, the Window menu) leaves its size
    // alone: "Maximize new views" is for a window as it opens (add_view).
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        update_title();
        FollowActiveDocument();
        RefreshPartManagerNow();
        toolbar_states_->run_soon();
    });
    // Set last, so that panel calls arriving during construction find no frame.
    // RefreshToolbarStatesLater, for one, uses toolbar_states_ without a test, and that is made
    // only shortly before this.
    running_frame = this;
}

CMainFrame::~CMainFrame()
{
    // The window area and its windows tell of windows closing and being
    // retitled while the base class takes them down, when this frame's
    // members are gone. A window closed but not yet deleted is out of the
    // area's list, not out of its children.
    disconnect(mdi_, nullptr, this, nullptr);
    for (QMdiSubWindow* window : mdi_->findChildren<QMdiSubWindow*>())
        disconnect(window, nullptr, this, nullptr);
    delete panel_watch_;
    // The pointer is cleared only if it still names this frame; a frame made later keeps its own
    // entry.
    if (running_frame == this)
        running_frame = nullptr;
}

// Shrinks the window to the desktop and moves it inside. On a desktop of 1000 by 700, a window of
// 1024 by 768 is placed as 1000 by 700 and then resized to fit. With no known desktop it is left
// alone.
void CMainFrame::keep_on_screen()
{
    const QRect desktop = dialogs::available_desktop();
    if (desktop.isEmpty())
        return;
    QRect wanted = frameGeometry();
    wanted.setSize(wanted.size().boundedTo(desktop.size()));
    // The position is worked out with the reduced size, since the full one might fit nowhere;
    // failing that, the desktop's top left corner serves.
    move(dialogs::placed_position(wanted.x(), wanted.y(), wanted.size(), desktop).value_or(desktop.topLeft()));
    resize(size().boundedTo(desktop.size()));
}

void CMainFrame::update_title()
{
    const CPlakenorView* view = active_view();
    const QString program = QString::fromUtf8(program_title);
    // title_ is set before the window's title because changeEvent compares the two; in the other
    // order it would put the old title back.
    title_ = view ? program + " - " + view->windowTitle() : program;
    setWindowTitle(title_);
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Qt retitles the main window itself when a child window is maximized, and this puts the
    // frame's own title back. The call raises the same event once more, but then the titles are
    // equal and it stops there.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != title_)
        setWindowTitle(title_);
}

void CMainFrame::SetStatusText(const QString& text)
{
    statusBar()->showMessage(text);
    // Paints at once instead of waiting for the event loop, so the text appears even if the caller
    // goes straight on with long work.
    statusBar()->repaint();
}

// Keeps one action for each id, owned by the frame and shared by menus and toolbars, so enabling
// it once reaches every place it appears. The text counts only when the action is new.
QAction* CMainFrame::command_action(int id, const QString& text)
{
    if (QAction* known = action(id))
        return known;
    auto* created = new QAction(text, this);
    connect(created, &QAction::triggered, this, [this, id] { run_command(id); });
    actions_[id] = created;
    return created;
}

QAction* CMainFrame::add_command(QMenu* menu, int id, const QString& text, const QKeySequence& shortcut)
{
    QAction* command = command_action(id, text);
    // An action that already exists keeps its old text in command_action, so the menu's wording is
    // set here. An empty shortcut leaves an existing one in place.
    command->setText(text);
    if (!shortcut.isEmpty())
        command->setShortcut(shortcut);
    menu->addAction(command);
    return command;
}

void CMainFrame::build_menus()
{
    build_file_menu();
    build_edit_menu();
    build_view_menu();
    build_tools_menu();
    build_window_menu();
    build_help_menu();
}

void CMainFrame::build_file_menu()
{
    QMenu* file = menuBar()->addMenu("&File");
    add_command(file, ID_FILE_NEW, "&New", QKeySequence::New);
    add_command(file, ID_FILE_OPEN, "&Open...", QKeySequence::Open);
    add_command(file, ID_FILE_CLOSE, "&Close");
    add_command(file, ID_FILE_SAVE, "&Save", QKeySequence::Save);
    add_command(file, ID_FILE_SAVE_AS, "Save &As...", QKeySequence(Qt::Key_F12));
    add_command(file, ids::ID_IMPORT, "&Import...");
    add_command(file, ids::ID_EXPORT_GEO, "Export &GEO...");
    // The model and view exports (export_commands.h).
    for (const shell::ExportMenuEntry& entry : shell::export_menu_entries())
        add_command(file, entry.id, entry.text);
    // The view's flat-pattern exports and printing (view_export_commands.h, print_view.h).
    add_command(file, ids::ID_EXPORT_DXF, "Export &DXF...");
    add_command(file, ids::ID_EXPORT_TO_WELVARN, "Export to Welvarn");
    add_command(file, ID_FILE_PRINT, "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P));
    add_command(file, ID_FILE_PRINT_PREVIEW, "Print Pre&view");
    add_command(file, ids::ID_FILE_DOCUMENT_PROPERTIES, "Document &Properties...");
    file->addSeparator();
    // The slots take consecutive ids from ID_FILE_MRU_FILE1 and start without text;
    // refresh_recent_files fills or hides them each time the menu opens. It expects all of them to
    // exist.
    for (int i = 0; i < recent_file_count; ++i)
        add_command(file, ID_FILE_MRU_FILE1 + i, "");
    file->addSeparator();
    add_command(file, ID_APP_EXIT, "E&xit");
    connect(file, &QMenu::aboutToShow, this, [this, file] {
        refresh_recent_files();
        refresh_states(file);
    });
}

void CMainFrame::build_edit_menu()
{
    QMenu* edit = menuBar()->addMenu("&Edit");
    add_command(edit, ids::ID_UNDO, "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    add_command(edit, ids::ID_REDO, "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(edit, &QMenu::aboutToShow, this, [this, edit] { refresh_states(edit); });
}

void CMainFrame::build_view_menu()
{
    QMenu* view = menuBar()->addMenu("&View");
    QMenu* toolbars = view->addMenu("&Toolbars");
    add_command(toolbars, ids::ID_TOOLBAR_STANDARD, "&Main");
    add_command(toolbars, ids::ID_TOOLBAR_IMPORT_EXPORT, "&Import/Export");
    add_command(toolbars, ids::ID_TOOLBAR_VIEW, "View");
    add_command(toolbars, ids::ID_TOOLBAR_PRESET_VIEWS, "Preset Views 1");
    add_command(toolbars, ids::ID_TOOLBAR_PRESET_VIEWS_DROP_DOWN, "Preset Views 2");
    add_command(toolbars, ids::ID_TOOLBAR_PIPE_TOOLS, "Pipe Tools");
    add_command(toolbars, ids::ID_TOOLBAR_UNFOLDER, "Unfolder Tools");
    add_command(toolbars, ids::ID_TOOLBAR_DESIGNER, "DesignerTools");
    add_command(toolbars, ids::ID_TOOLBAR_CONSTRUCTION_LINES, "&Construction Lines");
    toolbars->addSeparator();
    add_command(toolbars, ids::ID_TOOLBARS_RESET, "Reset");
    add_command(view, id_status_bar, "&Status Bar");
    view->addSeparator();
    add_command(view, ids::ID_ZOOM_EXTENTS, "Zoom &Extents");
    add_command(view, ids::ID_SNAP_POINT_FILTER, "Snap Point Filter...");
    connect(view, &QMenu::aboutToShow, this, [this, view] { refresh_states(view); });
    // The submenu needs a connection of its own, because refresh_states covers only the actions
    // directly in the menu it is given.
    connect(toolbars, &QMenu::aboutToShow, this, [this, toolbars] { refresh_states(toolbars); });
}

void CMainFrame::build_tools_menu()
{
    QMenu* tools = menuBar()->addMenu("&Tools");
    add_command(tools, ID_OPTIONS, "&Options...");
    add_command(tools, ID_TOOL_LIBRARY, "Tool Library...");
    add_command(tools, ids::ID_CREATE_PIPE, "Create pipe");
    add_command(tools, ids::ID_TRIM_OBJECTS, "Trim objects...");
    connect(tools, &QMenu::aboutToShow, this, [this, tools] { refresh_states(tools); });
}

void CMainFrame::build_window_menu()
{
    QMenu* window = menuBar()->addMenu("&Window");
    add_command(window, ids::ID_WINDOW_NEW, "&New Window", QKeySequence(Qt::ALT | Qt::Key_N));
    add_command(window, ids::ID_AUTOMATIC_SETUP, "Automatic Setup");
    add_command(window, ID_WINDOW_CASCADE, "&Cascade");
    add_command(window, ID_WINDOW_TILE_HORZ, "Tile &Horizontal", QKeySequence(Qt::CTRL | Qt::Key_H));
    add_command(window, id_window_tile_vertical, "Tile &Vertical", QKeySequence(Qt::CTRL | Qt::Key_V));
    add_command(window, ids::ID_TILE_LEFT, "Tile &Left", QKeySequence(Qt::CTRL | Qt::Key_L));
    add_command(window, ids::ID_TILE_TOP, "Tile Top", QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(window, &QMenu::aboutToShow, this, [this, window] {
        // This passes over the window entries, which are not in actions_; refresh_window_list
        // makes them anew with their own check marks.
        refresh_states(window);
        refresh_window_list(window);
    });
}

void CMainFrame::refresh_window_list(QMenu* menu)
{
    // Deleting an action also takes it out of the menu, so the old entries and their separator are
    // gone before new ones are added. Clearing the list afterwards keeps no pointers to them.
    for (QAction* entry : window_entries_)
        delete entry;
    window_entries_.clear();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty())
        return;
    window_entries_.push_back(menu->addSeparator());
    // Numbered as the user picks them by key; the active one checked.
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // The first nine get a key, so the window at index 0 reads "&1 " and its title; the tenth
        // reads "10 " without one, as a single key cannot name it.
        const QString number = i < 9 ? QString("&%1 ").arg(i + 1) : QString("%1 ").arg(i + 1);
        auto* entry = menu->addAction(number + window->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(window == mdi_->currentSubWindow());
        // The guarded pointer turns null if the window is deleted while its menu entry still
        // stands, and the entry then does nothing.
        connect(entry, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(window)] {
            if (target != nullptr)
                mdi_->setActiveSubWindow(target);
        });
        window_entries_.push_back(entry);
    }
}

void CMainFrame::build_help_menu()
{
    QMenu* help = menuBar()->addMenu("&Help");
    add_command(help, ID_TIP_OF_THE_DAY, "&Tip of the Day...");
    add_command(help, ID_APP_ABOUT, "&About Korvane...");
    connect(help, &QMenu::aboutToShow, this, [this, help] { refresh_states(help); });
}

void CMainFrame::refresh_states(QMenu* menu)
{
    // Actions do not carry their command id, so it is found by searching actions_ for the pointer.
    // Separators, submenus and window entries have no match and stay untouched.
    for (QAction* action : menu->actions())
        for (const auto& [id, known] : actions_)
            if (known == action) {
                const CommandState state = state_of(id);
                action->setEnabled(state.enabled);
                // Checkable follows checked, so an item that is off looks like an ordinary item
                // and has no empty check box.
                action->setCheckable(state.checked);
                action->setChecked(state.checked);
            }
}

void CMainFrame::refresh_recent_files()
{
    const std::vector<std::filesystem::path>& files = recent_files_.files();
    for (std::size_t i = 0; i < recent_file_count; ++i) {
        QAction* entry = action(ID_FILE_MRU_FILE1 + static_cast<int>(i));
        // With two files known, slots 0 and 1 are shown and the rest hidden; a hidden slot keeps
        // its old text until it is used again.
        entry->setVisible(i < files.size());
        if (i < files.size()) {
            entry->setText(QString::fromStdString(RecentFileList::menu_text(i, files[i])));
            entry->setToolTip(QString::fromStdString(files[i].string()));
        }
    }
}

void CMainFrame::RefreshToolbarStatesLater() { toolbar_states_->run_soon(); }

// Sets only the enabled state, and only on bars not hidden. A bar shown by a command catches up
// because run_command asks for another refresh at its end. The preset drop-down is a widget with
// no entry in actions_, so it is passed over.
void CMainFrame::refresh_toolbar_states()
{
    for (const auto& [bit, bar] : toolbars_) {
        if (bar->isHidden())
            continue;
        for (QAction* action : bar->actions())
            for (const auto& [id, known] : actions_)
                if (known == action)
                    action->setEnabled(state_of(id).enabled);
    }
}

// The view comes first in the chain and the application last, so the target nearest to the user's
// work gets the command before the more general ones. Without a window the view entry is null.
bool CMainFrame::run_command(int id)
{
    CPlakenorView* view = active_view();
    DocumentCommands document(view);
    CommandTarget* const chain[] = {view, &document, this, application_};
    const bool handled = route_command(chain, id);
    // A command may have changed or saved the document: all its windows follow.
    if (CPlakenorView* after = active_view())
        UpdateDocumentTitles(after->document());
    update_title();
    toolbar_states_->run_soon();
    return handled;
}

// The chain has to list the same targets in the same order as in run_command; otherwise a button
// could show the state of a target other than the one that carries out its command.
CommandState CMainFrame::state_of(int id)
{
    CPlakenorView* view = active_view();
    DocumentCommands document(view);
    CommandTarget* const chain[] = {view, &document, this, application_};
    return routed_state(chain, id);
}

QAction* CMainFrame::action(int id) const
{
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

CPlakenorView* CMainFrame::add_document(std::unique_ptr<CPlakenorDoc> document)
{
    // Ownership becomes shared here because further windows, such as those of New Window, hold the
    // same document. The first window shows the model.
    return add_view(std::shared_ptr<CPlakenorDoc>(std::move(document)), view_model);
}

CPlakenorView* CMainFrame::add_view(std::shared_ptr<CPlakenorDoc> document, int kind)
{
    auto* view = new CPlakenorView(std::move(document), kind);
    // The frame joins the area before it takes the view: an OpenGL view moved
    // into another top-level window has its context made anew.
    auto* window = new CChildFrame;
    mdi_->addSubWindow(window);
    window->setWidget(view);
    // Windows are renumbered as others of the document open and close.
    connect(window, &QWidget::windowTitleChanged, this, &CMainFrame::update_title);
    // This is the size the window has unless it is maximized, so it is set before showing.
    window->resize(640, 480);
    if (maximize_views())
        window->showMaximized();
    else
        window->show();
    // Makes the new window the current one, so active_view gives the new view to the commands that
    // follow.
    mdi_->setActiveSubWindow(window);
    return view;
}

// While standing_in_ is set it takes the place of the window's view for commands, states and the
// title alike.
CPlakenorView* CMainFrame::active_view() const { return standing_in_ != nullptr ? standing_in_ : window_view(); }

CPlakenorView* CMainFrame::window_view() const
{
    // The current window stays the one last activated while the main window
    // itself is not active (a floating panel, a dialog or another program has
    // the focus); the active one would be none then.
    QMdiSubWindow* window = mdi_->currentSubWindow();
    // If no window has been current yet, the last in the area's list is taken, so null is left for
    // an empty area or a window that holds no such view.
    if (window == nullptr && !mdi_->subWindowList().isEmpty())
        window = mdi_->subWindowList().back();
    return window != nullptr ? dynamic_cast<CPlakenorView*>(window->widget()) : nullptr;
}

CChildFrame* CMainFrame::active_child_frame() const
{
    CPlakenorView* view = active_view();
    return view != nullptr ? child_frame_of(view) : nullptr;
}

std::vector<CPlakenorView*> CMainFrame::views() const
{
    std::vector<CPlakenorView*> result;
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (auto* view = dynamic_cast<CPlakenorView*>(window->widget()))
            result.push_back(view);
    return result;
}

// The result says that the command was handled, not that a file was written; without a view it is
// false and the command goes on along the chain.
bool CMainFrame::save_active(bool ask)
{
    CPlakenorView* view = active_view();
    if (view == nullptr)
        return false;
    SaveDocument(view->document(), ask);
    return true;
}

// The area lists windows in the order they were activated, the latest last. With A, B and then C
// activated, false gives A, B, C and true gives C, B, A. Minimized windows are left out, so they
// take up no place in an arrangement.
QList<QMdiSubWindow*> CMainFrame::shown_windows(bool active_first) const
{
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (!window->isMinimized()) {
            if (active_first)
                shown.prepend(window);
            else
                shown.append(window);
        }
    return shown;
}

bool CMainFrame::on_command(int id)
{
    // Toolbar toggles are recognised from the toolbar table and not from the switch, so a toolbar
    // added there needs no case here.
    if (const ToolbarKind* kind = toolbar_toggled_by(id)) {
        toggle_toolbar(*kind);
        return true;
    }
    CChildFrame* child = active_child_frame();
    switch (id) {
    case ID_FILE_SAVE:
        return save_active(false);
    case ID_FILE_SAVE_AS:
        return save_active(true);
    case ID_FILE_CLOSE:
        if (CPlakenorView* view = active_view())
            CloseDocument(view->document());
        return true;
    case ID_WINDOW_CASCADE: {
        // The area's own cascade sizes each window by its size hint, which
        // for a 3D view is a bare title bar.
        const QList<QMdiSubWindow*> shown = shown_windows(false);
        // Each step is one title bar high, measured from the current style.
        const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        const int count = static_cast<int>(shown.size());
        // The rectangles are worked out from the size the arrangement passes in. Count and step
        // are captured by value, so the function does not lean on this block's variables.
        WindowArrangement::of(*mdi_).arrange(
            shown, [count, step](QSize area) { return cascade_rectangles(area.width(), area.height(), count, step); });
        if (child != nullptr)
            child->ZoomAllViews(false);
        return true;
    }
    case ID_WINDOW_TILE_HORZ:
    case id_window_tile_vertical: {
        // Here the active window comes first and gets the first tile.
        const QList<QMdiSubWindow*> shown = shown_windows(true);
        const bool horizontal = id == ID_WINDOW_TILE_HORZ;
        const int count = static_cast<int>(shown.size());
        WindowArrangement::of(*mdi_).arrange(shown, [horizontal, count](QSize area) {
            return even_tile_rectangles(horizontal, area.width(), area.height(), count);
        });
        // The views are zoomed after the arrangement, once the windows have their new sizes.
        if (child != nullptr)
            child->ZoomAllViews(false);
        return true;
    }
    case ids::ID_TILE_LEFT:
    case ids::ID_TILE_TOP:
        if (child != nullptr) {
            if (id == ids::ID_TILE_LEFT)
                child->OnTileLeft();
            else
                child->OnTileTop();
        }
        // Without a child window nothing is tiled, yet the command counts as handled and goes no
        // further.
        return true;
    case ids::ID_TOOLBARS_RESET:
        OnToolbarsReset();
        return true;
    case ids::ID_WINDOW_NEW:
        return OnWindowNew();
    case ids::ID_AUTOMATIC_SETUP:
        return OnAutomaticSetup();
    case id_status_bar:
        statusBar()->setVisible(statusBar()->isHidden());
        return true;
    default:
        // Leaves the command to the next target in the chain, the application.
        return false;
    }
}

// Answers for the same commands that on_command carries out, so a case added there needs one here
// too. An empty result means that the frame does not know the command and the next target is to be
// asked.
std::optional<CommandState> CMainFrame::command_state(int id)
{
    if (const ToolbarKind* kind = toolbar_toggled_by(id)) {
        const QToolBar* bar = toolbar(kind->bit);
        // A toolbar that was not created leaves its menu item disabled; the check mark follows the
        // bar itself, not the bits in visible_toolbars_.
        return CommandState{.enabled = (created_toolbars_ & kind->bit) != 0,
                            .checked = bar != nullptr && !bar->isHidden()};
    }
    switch (id) {
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_CLOSE:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case id_window_tile_vertical:
    case ids::ID_TILE_LEFT:
    case ids::ID_TILE_TOP:
    case ids::ID_WINDOW_NEW:
    case ids::ID_AUTOMATIC_SETUP:
        // These commands all work on a document window, so they are enabled only while there is a
        // view.
        return CommandState{.enabled = active_view() != nullptr, .checked = false};
    case ids::ID_TOOLBARS_RESET:
        return CommandState{};
    case id_status_bar:
        return CommandState{.enabled = true, .checked = !statusBar()->isHidden()};
    default:
        return std::nullopt;
    }
}

void CMainFrame::OnPresetViewChanged(int preset)
{
    // The button is null until make_toolbar has built the drop-down toolbar, and a preset of 0
    // changes nothing.
    if (preset == 0 || preset_button_ == nullptr)
        return;
    // Presets count from 1 and the table from 0, so preset 3 takes the text of entry 2. A number
    // above 10 or below 0 leaves the text as it is and only repaints the button.
    if (preset >= 1 && preset <= 10)
        preset_button_->setText(QString::fromUtf8(dialogs::view_direction_items[preset - 1].text));
    preset_button_->update();
}
