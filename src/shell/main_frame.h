#pragma once
// The main window: menus, the Standard toolbar, the status bar, the left
// dock area and the document windows. Menu commands go through the command
// chain of the active document window (command_routing.h).

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "shell/command_routing.h"

class CPlakenorDoc;
class CPlakenorView;
class QAction;
class QMdiArea;
class QMenu;

class CMainFrame : public QMainWindow, public shell::CommandTarget {
public:
    // application: the last target of every command chain.
    explicit CMainFrame(shell::CommandTarget* application, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Runs a command as its menu item would.
    bool run_command(int id);
    shell::CommandState state_of(int id);
    QAction* action(int id) const;

    // Adds a document window and makes it active.
    CPlakenorView* add_document(std::unique_ptr<CPlakenorDoc> document);
    CPlakenorView* active_view() const;
    // "Korvane for Windows - " and the active document window's title.
    void update_title();
    std::vector<CPlakenorView*> views() const;
    QMdiArea* mdi_area() const { return mdi_; }

    // Asks for the file a document is saved to; replaceable where no dialog may show.
    std::function<std::filesystem::path(const CPlakenorDoc&)> ask_save_path;

    bool on_command(int id) override;
    std::optional<shell::CommandState> command_state(int id) override;

private:
    void build_menus();
    QAction* add_command(QMenu* menu, int id, const QString& text, const QKeySequence& shortcut = {});
    void refresh_states(QMenu* menu);
    bool save_active(bool ask);

    shell::CommandTarget* application_;
    QMdiArea* mdi_ = nullptr;
    std::map<int, QAction*> actions_;
};
