// The main window's toolbars: making them, putting them where the settings
// say, showing and hiding them, and writing their places back.

#include <QLayout>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <tuple>

#include "dialogs/shell/view_direction_menu.h"
#include "dialogs/shell/window_position.h"
#include "shell/frame/main_frame.h"

using namespace shell;

namespace {

// Designer and construction-line tools sit left of the panels by default.
Qt::ToolBarArea default_area(ToolbarBit bit)
{
    return bit == toolbar_designer || bit == toolbar_sketch_plane ? Qt::LeftToolBarArea : Qt::TopToolBarArea;
}

// Reads a stored side back; dock_bar_of is its inverse for the four sides. The default branch also
// takes dock_bar_floating, so a style of 0 arriving here would dock at the top.
Qt::ToolBarArea area_of_dock_bar(int style)
{
    switch (style) {
    case dock_bar_bottom:
        return Qt::BottomToolBarArea;
    case dock_bar_left:
        return Qt::LeftToolBarArea;
    case dock_bar_right:
        return Qt::RightToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

// Gives the style that SaveToolbarLayout stores. A toolbar in no area yields dock_bar_floating;
// with the floating flag off, load_toolbar_layout turns that pair down and uses the default
// placement.
int dock_bar_of(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::TopToolBarArea:
        return dock_bar_top;
    case Qt::BottomToolBarArea:
        return dock_bar_bottom;
    case Qt::LeftToolBarArea:
        return dock_bar_left;
    case Qt::RightToolBarArea:
        return dock_bar_right;
    default:
        return dock_bar_floating;
    }
}

bool is_vertical(Qt::ToolBarArea area) { return area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea; }

}  // namespace

QToolBar* CMainFrame::toolbar(ToolbarBit bit) const
{
    const auto found = toolbars_.find(bit);
    return found == toolbars_.end() ? nullptr : found->second;
}

// Walks the kind's ids in order and enters the finished bar in toolbars_. command_action hands
// back the action a menu already made for an id, so button and menu item share one state and the
// menu's text; button_text names only ids new to the frame.
QToolBar* CMainFrame::make_toolbar(const ToolbarKind& kind)
{
    auto* bar = new QToolBar(QString::fromUtf8(kind.caption), this);
    bar->setObjectName(QString::fromUtf8(kind.word));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setIconSize(QSize(16, 16));
    for (int id : kind.buttons) {
        if (id == 0) {
            bar->addSeparator();
        } else if (id == preset_view_drop_down_command) {
            // The view directions drop down from one button; the chosen one
            // goes to the active view like its own button would.
            preset_button_ = new QToolButton(bar);
            preset_button_->setText(QString::fromStdString(button_text(id)));
            preset_button_->setPopupMode(QToolButton::InstantPopup);
            preset_button_->setMenu(new dialogs::CBitmapMenu([this](int command) { run_command(command); }, bar));
            bar->addWidget(preset_button_);
        } else {
            bar->addAction(command_action(id, QString::fromStdString(button_text(id))));
        }
    }
    toolbars_[kind.bit] = bar;
    return bar;
}

// Each bar exists and each layout is loaded before the first is placed, because place_toolbars
// looks up every kind without allowing for a missing one.
void CMainFrame::create_toolbars()
{
    std::map<ToolbarBit, ToolbarLayout> layouts;
    visible_toolbars_ = 0;
    created_toolbars_ = 0;
    for (const ToolbarKind& kind : toolbar_kinds()) {
        layouts[kind.bit] = load_toolbar_layout(kind.bit);
        make_toolbar(kind);
        created_toolbars_ |= kind.bit;
    }
    place_toolbars(layouts);
}

void CMainFrame::dock_toolbar(QToolBar* bar, Qt::ToolBarArea area, bool line_break)
{
    // isHidden tells the explicit choice even before the main window is shown, when isVisible
    // would still be false. It is kept because changing the window flags below hides the bar.
    const bool shown = !bar->isHidden();
    if (bar->isWindow())
        bar->setWindowFlags(Qt::Widget);
    // The break goes in first: it ends the side's current line, so the bar added next begins a new
    // one.
    if (line_break)
        addToolBarBreak(area);
    addToolBar(area, bar);
    bar->setVisible(shown);
}

void CMainFrame::float_toolbar(QToolBar* bar, QPoint at)
{
    const bool shown = !bar->isHidden();
    // A floating toolbar stays in the window's layout, which passes over it
    // while it is a window of its own.
    if (toolBarArea(bar) == Qt::NoToolBarArea)
        addToolBar(Qt::TopToolBarArea, bar);
    bar->setOrientation(Qt::Horizontal);
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    // The size must be settled before placed_position uses it; if that finds no position, the bar
    // goes to (100, 100).
    bar->adjustSize();
    const QPoint placed =
        dialogs::placed_position(at.x(), at.y(), bar->size(), dialogs::available_desktop()).value_or(QPoint(100, 100));
    bar->move(placed);
    bar->setVisible(shown);
}

void CMainFrame::place_toolbars(const std::map<ToolbarBit, ToolbarLayout>& layouts)
{
    // Docked toolbars go in line by line, each line in order along its side;
    // those placed by the default rule lead, in creation order.
    struct Docked {
        QToolBar* bar;
        Qt::ToolBarArea area;
        int line;
        int along;
    };
    std::vector<Docked> docked;
    std::vector<std::pair<QToolBar*, QPoint>> floating;
    int order = 0;
    for (const ToolbarKind& kind : toolbar_kinds()) {
        const ToolbarLayout& layout = layouts.at(kind.bit);
        QToolBar* bar = toolbar(kind.bit);
        bar->setVisible(layout.show);
        if (layout.show)
            visible_toolbars_ |= kind.bit;
        // INT_MIN sorts ahead of any coordinate the loader accepts and is the same for all default
        // toolbars, so those of one side share a line.
        if (layout.use_default) {
            docked.push_back({bar, default_area(kind.bit), INT_MIN, order++});
        } else if (layout.floating) {
            floating.emplace_back(bar, QPoint(layout.x, layout.y));
        } else {
            // Stored places are screen coordinates. Along the top or bottom, y names the line and
            // x the place in it; at the left or right the two swap.
            const Qt::ToolBarArea area = area_of_dock_bar(layout.style);
            docked.push_back(
                {bar, area, is_vertical(area) ? layout.x : layout.y, is_vertical(area) ? layout.y : layout.x});
        }
    }
    // Sorting by side first makes the toolbars of one side neighbours, which the comparison with
    // the predecessor below relies on.
    std::stable_sort(docked.begin(), docked.end(), [](const Docked& a, const Docked& b) {
        return std::tie(a.area, a.line, a.along) < std::tie(b.area, b.line, b.along);
    });
    for (std::size_t i = 0; i < docked.size(); ++i) {
        // Top toolbars at (0, 60), (300, 60) and (0, 90) sort in that order; only the third
        // differs in line from its predecessor, so it alone gets a break.
        const bool new_line = i > 0 && docked[i].area == docked[i - 1].area && docked[i].line != docked[i - 1].line;
        dock_toolbar(docked[i].bar, docked[i].area, new_line);
    }
    for (const auto& [bar, at] : floating)
        float_toolbar(bar, at);
}

void CMainFrame::set_toolbar_shown(ToolbarBit bit, bool shown)
{
    QToolBar* bar = toolbar(bit);
    if (bar == nullptr || (created_toolbars_ & bit) == 0)
        return;
    bar->setVisible(shown);
    if (shown)
        visible_toolbars_ |= bit;
    else
        visible_toolbars_ &= ~bit;
}

void CMainFrame::toggle_toolbar(const ToolbarKind& kind)
{
    if (QToolBar* bar = toolbar(kind.bit))
        set_toolbar_shown(kind.bit, bar->isHidden());
}

void CMainFrame::SaveToolbarLayout(bool reset)
{
    if (reset) {
        store_default_toolbar_layouts();
        return;
    }
    for (const ToolbarKind& kind : toolbar_kinds()) {
        QToolBar* bar = toolbar(kind.bit);
        if (bar == nullptr || (created_toolbars_ & kind.bit) == 0)
            continue;
        ToolbarLayout layout;
        layout.show = !bar->isHidden();
        // With this flag off, place_toolbars goes by style, x and y at the next start instead of
        // the default rule.
        layout.use_default = false;
        layout.floating = bar->isFloating();
        layout.style = layout.floating ? dock_bar_floating : dock_bar_of(toolBarArea(bar));
        // A floating bar's pos() is already a screen position; a docked bar's is relative to the
        // main window, so its corner is mapped.
        const QPoint at = layout.floating ? bar->pos() : bar->mapToGlobal(QPoint(0, 0));
        layout.x = at.x();
        layout.y = at.y();
        store_toolbar_layout(kind.bit, layout);
    }
}

void CMainFrame::OnToolbarsReset()
{
    SaveToolbarLayout(true);
    for (const auto& [bit, bar] : toolbars_) {
        removeToolBar(bar);
        bar->hide();
    }
    visible_toolbars_ = 0;
    std::map<ToolbarBit, ToolbarLayout> layouts;
    for (const ToolbarKind& kind : toolbar_kinds())
        layouts[kind.bit] = default_toolbar_layout(kind.bit);
    place_toolbars(layouts);
    // The layout has to run now, because the save below measures the bars and would otherwise read
    // stale geometry. The measured places then replace the defaults stored at the start.
    if (QLayout* frame_layout = layout())
        frame_layout->activate();
    SaveToolbarLayout(false);
}
