#pragma once
// The main window: menus, nine toolbars, the status bar, the fourteen docked
// parameter panels and the document windows. Menu commands go through the
// command chain of the active document window (command_routing.h).

#include <QList>
#include <QMainWindow>
#include <QRect>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "shell/frame/command_routing.h"
#include "shell/frame/frame_panels.h"
#include "shell/frame/panel_owners.h"
#include "shell/frame/frame_toolbars.h"
#include "shell/frame/recent_files.h"
#include "shell/frame/after_input_watch.h"
#include "model/neighbours/panels_neighbour.h"

class CChildFrame;
class CPlakenorDoc;
class smpart;
class smpart_manager;
class CPlakenorView;
class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
namespace dialogs {
class CPartManagerBar;
class CVariablesBar;
}  // namespace dialogs

// The program's name as its windows show it (the main window's title, the
// About box). The product id written into saved files is another thing and
// stays as files have always carried it (model/operations/entity_sat_save.h).
inline constexpr const char* program_title = "Korvane";

class CMainFrame : public QMainWindow, public shell::CommandTarget {
public:
    // application: the last target of every command chain.
    explicit CMainFrame(shell::CommandTarget* application, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Runs a command as its menu item would.
    bool run_command(int id);
    shell::CommandState state_of(int id);
    QAction* action(int id) const;

    // Adds a document window and makes it active. A window opens maximized
    // while "Maximize new views" is set; activating it later leaves its size.
    CPlakenorView* add_document(std::unique_ptr<CPlakenorDoc> document);
    // Another window of kind on a document already open; it becomes active.
    // The document's windows are numbered while it has more than one.
    CPlakenorView* add_view(std::shared_ptr<CPlakenorDoc> document, int kind);

    // Window commands (frame_window_commands.cpp). New Window: another window
    // of the active window's kind on its document; a flat pattern one looks
    // from the top. Automatic Setup: one flat pattern window per part and a
    // 3D window looking as the active one did, arranged by Tile Left.
    bool OnWindowNew();
    bool OnAutomaticSetup();
    // A 3D window on the active document that shows only the tool objects,
    // titled "Korvane Create Tools View": where the press-brake tool
    // builders draw their tools' pictures (frame_create_tools_view.cpp).
    // Null without an active window.
    CPlakenorView* OpenCreateToolsView();
    CPlakenorView* active_view() const;
    // The view of the window area's current window, whatever answers as the
    // active one meanwhile (FollowActiveDocument).
    CPlakenorView* window_view() const;
    CChildFrame* active_child_frame() const;
    // "Korvane - " and the active document window's title.
    void update_title();
    std::vector<CPlakenorView*> views() const;
    QMdiArea* mdi_area() const { return mdi_; }

    // Asks for the file a document is saved to; replaceable where no dialog may show.
    std::function<std::filesystem::path(const CPlakenorDoc&)> ask_save_path;

    // Closing a document (frame_document_close.cpp). A modified document asks
    // "Save changes to <title>?": Yes saves it (through Save As when it has no
    // file yet), No lets the changes go, Cancel keeps it; a save that fails
    // asks again. True when the document may close: it was not modified, was
    // saved, or No was chosen.
    bool SaveModified(CPlakenorDoc& document);
    // Saves the document to its file, or asks for one when ask is set or it
    // has none; true when the file was written. Every window's title follows.
    bool SaveDocument(CPlakenorDoc& document, bool ask);
    // File > Close: asks as above, then closes every window of the document.
    bool CloseDocument(CPlakenorDoc& document);
    // Whether window is the only window left on its document.
    bool IsLastWindowOf(const CPlakenorView& view) const;
    // Set while windows close after their documents were already asked for.
    bool closing_asked_windows() const { return closing_asked_windows_; }
    // Every window of the document shows its title, with "*" while modified.
    void UpdateDocumentTitles(CPlakenorDoc& document);

    // The File menu's recently used files; a saved or opened model joins it.
    shell::RecentFileList& recent_files() { return recent_files_; }

    // The status line's first pane, repainted at once.
    void SetStatusText(const QString& text);

    // Toolbars (frame_toolbar_layout.cpp).
    QToolBar* toolbar(shell::ToolbarBit bit) const;
    int visible_toolbars() const { return visible_toolbars_; }
    int created_toolbars() const { return created_toolbars_; }
    // Stores where every toolbar is; reset stores the default places instead.
    void SaveToolbarLayout(bool reset);
    void OnToolbarsReset();

    // Panels (frame_panel_docks.cpp): one shown at a time; an index outside
    // 1 to 14 hides them all. A floating panel hands its place on.
    QDockWidget* GetVariablesBar(int index) const;
    void ShowVariablesBar(int index);
    int GetVariablesBarIndex() const { return variables_bar_index_; }
    // The panel inside a dock; null outside 1 to 14.
    dialogs::CVariablesBar* GetVariablesPanel(int index) const;
    // Every panel lets go of the entity it shows (the history's reset).
    void ReleasePanelEntities();
    // The document holding the model root closes: every panel showing an
    // entity of it lets go (so does one whose entity belongs to no part it
    // can tell, which may be the closing document's), and a shown panel
    // that let go gives its place to the Part Manager (frame_panel_owners.cpp).
    void ReleasePanelsOf(const smpart_manager* root);
    // The model of the panel the input being handled went to (a click or a
    // key in its dock): the root of the part it shows, which the model's
    // changes are recorded in, whichever document window is active. None
    // when the input went elsewhere in the main window, or the panel shows
    // no part of an open document.
    smpart_manager* acting_panel_model() const;
    // The document of the window activated last. When a window of another
    // document becomes the active one, by any road (a click into it, the
    // Window menu, Ctrl+Tab or Ctrl+F6, a window opening or closing), the
    // document left behind winds down as it stands: its tool ends, the
    // handles and dimensions of its parts are hidden in its windows, the
    // panels showing its entities let go, and the Part Manager shows the
    // new one (frame_active_document.cpp).
    void FollowActiveDocument();
    // While held (a refused change being taken back) ShowVariablesBar
    // leaves the shown panel where it is, so the docks and the windows
    // beside them stay as they were; holds nest.
    void HoldShownPanel(bool held);
    // The shown panel shows its entity as the model stands, once the
    // running change is over, when the regenerated part is its own and its
    // document's history moved since the panel last looked (an edit, an
    // undo or redo, a change taken back), without a click. A regeneration
    // that changed nothing of its part (a save, Update model, an export,
    // another part's or document's change) leaves what was typed in it.
    void ReloadShownPanelLater(smpart* regenerated);
    // The Part Manager tree: rebuilt once the running model change is over,
    // at once on a window's activation (emptied when no model is active,
    // so that it never shows a closed document), and selecting the item of
    // an entity picked in a view.
    dialogs::CPartManagerBar* GetPartManagerBar() const;
    void RefreshPartManagerLater();
    void RefreshPartManagerNow();
    void SelectInPartManager(ENTITY* entity);
    // The toolbar buttons take their commands' states once the event loop
    // runs again (as they do after input, another window or a command).
    void RefreshToolbarStatesLater();

    // The right-click menu of the toolbar and dock areas (frame_panel_menu.cpp):
    // each panel's caption once, then the toolbars that have a caption.
    QMenu* createPopupMenu() override;

    // The preset-view drop-down shows the preset the active view took (1 to 10).
    void OnPresetViewChanged(int preset);
    QToolButton* preset_view_button() const { return preset_button_; }

    bool on_command(int id) override;
    std::optional<shell::CommandState> command_state(int id) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // A maximized document window would merge its title into the frame's;
    // the frame keeps its own rule.
    void changeEvent(QEvent* event) override;

private:
    // One function per menu, so each menu's items stay together.
    void build_menus();
    void build_file_menu();
    void build_edit_menu();
    void build_view_menu();
    void build_tools_menu();
    void build_window_menu();
    void build_help_menu();
    QAction* add_command(QMenu* menu, int id, const QString& text, const QKeySequence& shortcut = {});
    // The one action of a command, shared by its menu item and its button.
    QAction* command_action(int id, const QString& text);
    void refresh_states(QMenu* menu);
    void refresh_toolbar_states();
    void refresh_recent_files();
    void refresh_window_list(QMenu* menu);
    bool save_active(bool ask);
    enum class SaveAnswer { saved, cancelled, failed };
    SaveAnswer save_document(CPlakenorDoc& document, bool ask);
    // The windows not minimized, in the order they were last activated: the
    // active one first or last.
    QList<QMdiSubWindow*> shown_windows(bool active_first) const;
    // Each window to its place, out of maximized, raised in the list's order.

    void create_toolbars();
    QToolBar* make_toolbar(const shell::ToolbarKind& kind);
    void place_toolbars(const std::map<shell::ToolbarBit, shell::ToolbarLayout>& layouts);
    void dock_toolbar(QToolBar* bar, Qt::ToolBarArea area, bool line_break = false);
    void float_toolbar(QToolBar* bar, QPoint at);
    void set_toolbar_shown(shell::ToolbarBit bit, bool shown);
    void toggle_toolbar(const shell::ToolbarKind& kind);
    void create_panels();
    // One entry of the panels' menu: a caption, the panel it shows, whether
    // a panel of that caption is shown now.
    struct PanelMenuEntry {
        QString caption;
        int index = shell::bar_none;
        bool shown = false;
    };
    std::vector<PanelMenuEntry> panel_menu_entries() const;
    void keep_on_screen();
    // The document left behind by the activation of another's window.
    void leave_document(CPlakenorDoc& left);
    // A panel's dock hid: the handles and dimensions of what its panel
    // showed go with it, unless the panel shown now shows the same entity
    // (frame_panel_owners.cpp).
    void panel_gone(const QDockWidget& dock);
    // Every window on the model is drawn again.
    void redraw_windows_of(const smpart_manager* root);

    shell::CommandTarget* application_;
    QString title_ = QString::fromUtf8(program_title);
    QMdiArea* mdi_ = nullptr;
    std::map<int, QAction*> actions_;
    shell::RecentFileList recent_files_;
    std::map<shell::ToolbarBit, QToolBar*> toolbars_;
    int visible_toolbars_ = 0;
    int created_toolbars_ = 0;
    std::array<QDockWidget*, shell::variables_bar_count + 1> panels_{};
    int variables_bar_index_ = shell::bar_none;
    int panel_holds_ = 0;
    bool panel_reload_pending_ = false;
    // The parts regenerated since the shown panel last looked (compared,
    // never read: one may be gone by then).
    std::vector<const smpart*> regenerated_parts_;
    // Each open model's history as the panels last saw it.
    std::vector<std::pair<const smpart_manager*, shell::HistoryStamp>> histories_seen_;
    // Whether the regenerated parts hold the panel's own, changed since.
    bool panel_part_changed(const dialogs::CVariablesBar& panel) const;
    // Every open model's history now, as the panels' next look compares it.
    void note_histories_seen();
    // The dock of the panel the input being handled went to; null outside
    // the panels (frame_panel_owners.cpp).
    QDockWidget* acting_dock_ = nullptr;
    friend class shell::PanelWatch;
    // Gone before the frame's members: it may not hear of the docks'
    // hiding or of input while the frame is taken down.
    shell::PanelWatch* panel_watch_ = nullptr;
    // Children: the toolbar buttons' states after input and commands, the
    // model windows' pictures after input into panels and dialogs.
    shell::AfterInputWatch* toolbar_states_ = nullptr;
    shell::AfterInputWatch* views_after_panels_ = nullptr;
    QToolButton* preset_button_ = nullptr;
    bool closing_asked_windows_ = false;
    // The document of the window activated last.
    std::weak_ptr<CPlakenorDoc> active_document_;
    // While the document left behind winds down, one of its windows answers
    // as the active one, so that what its tool and parts do on the way
    // (hide their handles, redraw) happens in that document.
    CPlakenorView* standing_in_ = nullptr;
    // The Window menu's entries for the open windows, rebuilt as it opens.
    QList<QAction*> window_entries_;
};

// The running main window, or null.
CMainFrame* get_main_frame();

// The model asks the running main frame to show the Part Manager again and,
// before the history changes the model, its panels to let go of their
// entities.
struct PanelsOfMainFrame : PanelsNeighbour {
    void refresh_part_manager_bar() override;
    void show_part_manager_bar() override;
    void clear_feature_panels() override;
    // The Bend (5) and Relief (4) panels take a flange bend or a relief,
    // the Punch Variables panel (3) an older punch and the Punch panel (14)
    // a newer one, the Fillet (2) and Chamfer (12) panels their corners, the
    // Circular (10) and Rectangular (11) Pattern panels their patterns, the
    // Dimension System panel (9) a dimension system, the Sketch Plane
    // Definition panel (13) the part whose coordinate system it edits; a
    // feature of another kind, or another panel, answers false. The other
    // panels are shown by their own tools.
    bool show_feature_panel(int panel, ENTITY* feature) override;
    void set_panel_feature(int panel, ENTITY* feature) override;
    // The panel the main frame shows; none without a main frame.
    int shown_panel() override;
    void hold_shown_panel(bool held) override;
};
