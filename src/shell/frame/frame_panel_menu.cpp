// The menu the main window opens on a right click on its toolbars or panel
// docks: the panels, each caption once, then the toolbars that have a
// caption. A panel chosen there is shown as the tools show one (the others
// give it their place); a toolbar is shown or hidden as its View menu item
// does it, so that the frame's count of shown toolbars stays right.

#include <QDockWidget>
#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <vector>

#include "shell/frame/frame_toolbars.h"
#include "shell/frame/main_frame.h"

using namespace shell;

std::vector<CMainFrame::PanelMenuEntry> CMainFrame::panel_menu_entries() const
{
    std::vector<PanelMenuEntry> entries;
    for (const PanelKind& kind : panel_kinds_in_dock_order()) {
        const QDockWidget* dock = GetVariablesBar(kind.index);
        if (dock == nullptr)
            continue;
        const QString caption = dock->windowTitle();
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const PanelMenuEntry& entry) { return entry.caption == caption; });
        if (same == entries.end()) {
            entries.push_back({caption, kind.index, dock->isVisible()});
            continue;
        }
        // Two panels of one caption: the entry stands for the one shown, or
        // else for the one the frame showed last.
        if (dock->isVisible() || (!same->shown && kind.index == variables_bar_index_))
            same->index = kind.index;
        same->shown = same->shown || dock->isVisible();
    }
    return entries;
}

QMenu* CMainFrame::createPopupMenu()
{
    auto* menu = new QMenu(this);
    for (const PanelMenuEntry& entry : panel_menu_entries()) {
        QAction* item = menu->addAction(entry.caption);
        item->setCheckable(true);
        item->setChecked(entry.shown);
        const int index = entry.index;
        connect(item, &QAction::triggered, this, [this, index](bool show) {
            if (show)
                ShowVariablesBar(index);
            else if (QDockWidget* dock = GetVariablesBar(index))
                dock->hide();
        });
    }
    menu->addSeparator();
    for (const ToolbarKind& kind : toolbar_kinds()) {
        const QToolBar* bar = toolbar(kind.bit);
        if (bar == nullptr || *kind.caption == '\0')
            continue;
        QAction* item = menu->addAction(QString::fromUtf8(kind.caption));
        item->setCheckable(true);
        item->setChecked(!bar->isHidden());
        connect(item, &QAction::triggered, this, [this, &kind] { toggle_toolbar(kind); });
    }
    return menu;
}
