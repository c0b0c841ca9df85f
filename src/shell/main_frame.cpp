/*
 * Builds the main window and sends its commands along a chain of targets: the active document
 * view, the frame itself, then the application. A triggered menu or toolbar action calls
 * run_command() with its id, and the frame's own share of the ids ends up in on_command(). Enabled
 * and checked states take the same chain through state_of(), asked when a menu is about to open.
 * Both start from active_view(), so the document window in front decides what a command acts on.
 */
#include "shell/main_frame.h"

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "platform/services/command_ids.h"
#include "shell/document.h"
#include "shell/document_view.h"
#include "shell/export_commands.h"

using namespace shell;
namespace ids = services::ids;

CMainFrame::CMainFrame(CommandTarget* application, QWidget* parent) : QMainWindow(parent), application_(application)
{
    setWindowTitle("Korvane for Windows");
    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);
    auto* parts = new QDockWidget("Part Manager", this);
    // Qt's saveState() and restoreState() tell docks and toolbars apart by object name, so a
    // changed name loses the saved place.
    parts->setObjectName("PartManager");
    addDockWidget(Qt::LeftDockWidgetArea, parts);
    statusBar()->showMessage("Ready");
    build_menus();
    // A cancelled dialog returns an empty string and so an empty path, which save_active() takes
    // as a cancel. A replacement for this function has to keep to that.
    ask_save_path = [this](const CPlakenorDoc& document) {
        const QString chosen =
            QFileDialog::getSaveFileName(this, "Save As", QString::fromStdString(document.path_name().string()),
                                         "Korvane Files (*.krv);;SAT Files (*.sat)");
        return std::filesystem::path(chosen.toStdString());
    };
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { update_title(); });
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::update_title()
{
    const CPlakenorView* view = active_view();
    setWindowTitle(view ? "Korvane for Windows - " + view->windowTitle() : "Korvane for Windows");
}

// Records the action under its id, which is how refresh_states(), action() and the toolbar find
// it. An id added twice keeps only the later action in the map, and the earlier one would no
// longer have its state refreshed.
QAction* CMainFrame::add_command(QMenu* menu, int id, const QString& text, const QKeySequence& shortcut)
{
    auto* action = menu->addAction(text);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, id] { run_command(id); });
    actions_[id] = action;
    return action;
}

void CMainFrame::build_menus()
{
    QMenu* file = menuBar()->addMenu("&File");
    add_command(file, ID_FILE_NEW, "&New", QKeySequence::New);
    add_command(file, ID_FILE_OPEN, "&Open...", QKeySequence::Open);
    add_command(file, ID_FILE_CLOSE, "&Close");
    add_command(file, ID_FILE_SAVE, "&Save", QKeySequence::Save);
    add_command(file, ID_FILE_SAVE_AS, "Save &As...");
    add_command(file, ids::ID_IMPORT, "&Import...");
    add_command(file, ids::ID_EXPORT_GEO, "Export &GEO...");
    // The model and view exports (export_commands.h).
    for (const shell::ExportMenuEntry& entry : shell::export_menu_entries())
        add_command(file, entry.id, entry.text);
    add_command(file, ids::ID_FILE_DOCUMENT_PROPERTIES, "Document &Properties...");
    file->addSeparator();
    add_command(file, ID_APP_EXIT, "E&xit");
    QMenu* edit = menuBar()->addMenu("&Edit");
    add_command(edit, ids::ID_UNDO, "&Undo", QKeySequence::Undo);
    add_command(edit, ids::ID_REDO, "&Redo", QKeySequence::Redo);
    QMenu* view = menuBar()->addMenu("&View");
    add_command(view, ids::ID_ZOOM_EXTENTS, "Zoom &Extents");
    QMenu* tools = menuBar()->addMenu("&Tools");
    add_command(tools, ID_OPTIONS, "&Options...");
    QMenu* window = menuBar()->addMenu("&Window");
    add_command(window, ID_WINDOW_CASCADE, "&Cascade");
    add_command(window, ID_WINDOW_TILE_HORZ, "&Tile");
    QMenu* help = menuBar()->addMenu("&Help");
    add_command(help, ID_TIP_OF_THE_DAY, "&Tip of the Day...");
    add_command(help, ID_APP_ABOUT, "&About Korvane...");
    // States are asked for only when a menu opens. Between openings an action keeps its last
    // state, on the toolbar too, since the toolbar shows the same QAction objects.
    for (QMenu* menu : {file, edit, view, tools, window, help})
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { refresh_states(menu); });

    QToolBar* standard = addToolBar("Standard");
    standard->setObjectName("Standard");
    // Needs the menus built first: an id not yet in actions_ would be inserted here with a null
    // action.
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, int(ids::ID_ZOOM_EXTENTS)})
        standard->addAction(actions_[id]);
}

void CMainFrame::refresh_states(QMenu* menu)
{
    // Separators are in the menu's list but not in actions_, so the inner loop passes them by.
    for (QAction* action : menu->actions())
        for (const auto& [id, known] : actions_)
            if (known == action) {
                const CommandState state = state_of(id);
                action->setEnabled(state.enabled);
                // An action is checkable only while it is checked, so a click on an ordinary
                // command never leaves a tick behind. Checkable is set first because a tick shows
                // only on a checkable action.
                action->setCheckable(state.checked);
                action->setChecked(state.checked);
            }
}

bool CMainFrame::run_command(int id)
{
    CPlakenorView* view = active_view();
    CommandTarget* const chain[] = {view, this, application_};
    const bool handled = route_command(chain, id);
    // The command may have closed, opened or switched windows, so the active view is looked up
    // again instead of using the pointer from before. The view renews its title first, because the
    // frame's title is made from it.
    if (CPlakenorView* after = active_view())
        after->update_title();
    update_title();
    return handled;
}

CommandState CMainFrame::state_of(int id)
{
    CommandTarget* const chain[] = {active_view(), this, application_};
    return routed_state(chain, id);
}

QAction* CMainFrame::action(int id) const
{
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

// The view takes over the document, and the sub-window takes over the view. Closing the window
// deletes it together with the view, so the returned pointer must not be kept beyond that.
CPlakenorView* CMainFrame::add_document(std::unique_ptr<CPlakenorDoc> document)
{
    auto* view = new CPlakenorView(std::move(document));
    QMdiSubWindow* window = mdi_->addSubWindow(view);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(640, 480);
    window->show();
    mdi_->setActiveSubWindow(window);
    return view;
}

// Qt reports no active sub-window while, for example, a window outside the MDI area is the active
// one. The last window in creation order then stands in: with A, B and C opened in turn and none
// active, C is taken. The result is null without windows, or when the window holds some other kind
// of widget.
CPlakenorView* CMainFrame::active_view() const
{
    QMdiSubWindow* window = mdi_->activeSubWindow();
    if (window == nullptr && !mdi_->subWindowList().isEmpty())
        window = mdi_->subWindowList().back();
    return window != nullptr ? dynamic_cast<CPlakenorView*>(window->widget()) : nullptr;
}

std::vector<CPlakenorView*> CMainFrame::views() const
{
    std::vector<CPlakenorView*> result;
    for (QMdiSubWindow* window : mdi_->subWindowList())
        if (auto* view = dynamic_cast<CPlakenorView*>(window->widget()))
            result.push_back(view);
    return result;
}

// The result says whether the command was handled, not whether a file was written: a cancelled
// dialog gives true as well, and only a missing view gives false.
bool CMainFrame::save_active(bool ask)
{
    CPlakenorView* view = active_view();
    if (view == nullptr)
        return false;
    std::filesystem::path path = view->document().path_name();
    // Plain Save also asks for a name when the document has no path yet or its file is no longer
    // on disk.
    if (ask || path.empty() || !std::filesystem::exists(path)) {
        path = ask_save_path(view->document());
        if (path.empty())
            return true;  // cancelled
    }
    view->document().OnSaveDocument(path);
    view->update_title();
    return true;
}

// False means that the id is not one of the frame's own, which is also the answer of save_active()
// when there is no view to save.
bool CMainFrame::on_command(int id)
{
    switch (id) {
    case ID_FILE_SAVE:
        return save_active(false);
    case ID_FILE_SAVE_AS:
        return save_active(true);
    case ID_FILE_CLOSE:
        if (QMdiSubWindow* window = mdi_->activeSubWindow())
            window->close();
        return true;
    case ID_WINDOW_CASCADE:
        mdi_->cascadeSubWindows();
        return true;
    case ID_WINDOW_TILE_HORZ:
        mdi_->tileSubWindows();
        return true;
    default:
        return false;
    }
}

// Lists the same ids as on_command(); a command added there needs its case here too, or the frame
// gives no state for it. An empty result means the frame has no say about the id, which differs
// from a disabled state.
std::optional<CommandState> CMainFrame::command_state(int id)
{
    switch (id) {
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_FILE_CLOSE:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
        return CommandState{.enabled = active_view() != nullptr, .checked = false};
    default:
        return std::nullopt;
    }
}
