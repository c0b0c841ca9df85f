// The main window's docked parameter panels: one shown at a time.

#include <QApplication>
#include <QDockWidget>

#include <algorithm>

#include <optional>

#include "dialogs/panels/chamfer_variables_bar.h"
#include "dialogs/panels/dimension_system_bar.h"
#include "dialogs/panels/fillet_variables_bar.h"
#include "dialogs/panels/measure_bar.h"
#include "dialogs/panels/bend_variables_bar.h"
#include "dialogs/panels/relief_bar.h"
#include "dialogs/panels/part_manager_bar.h"
#include "dialogs/panels/pattern_bars.h"
#include "dialogs/panels/punch_bar.h"
#include "dialogs/panels/punch_variables_bar.h"
#include "dialogs/panels/sketch_plane_bar.h"
#include "dialogs/panels/sketch_plane_definition_bar.h"
#include "dialogs/panels/sketch_variables_bar.h"
#include "dialogs/panels/variables_bar.h"
#include "dialogs/shell/window_position.h"
#include "shell/frame/corner_panels_of_main_frame.h"
#include "shell/frame/main_frame.h"

using namespace shell;

void CMainFrame::create_panels()
{
    // A panel acts in the document of the part it shows, and never hands
    // the focus to another document's window (panel_owners.h).
    panel_watch_ = new PanelWatch(*this);
    qApp->installEventFilter(panel_watch_);
    for (const PanelKind& kind : panel_kinds_in_dock_order()) {
        auto* dock = new QDockWidget(QString::fromUtf8(kind.caption), this);
        dock->setObjectName(QString::fromUtf8(kind.object_name));
        dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        // Every dock holds a panel, so that the history's reset reaches each
        // one. Each listed kind has a panel class of its own; the plain
        // CVariablesBar is only the fallback for a kind not named here.
        dialogs::CVariablesBar* panel = nullptr;
        if (kind.index == bar_part_manager) {
            auto* tree = new dialogs::CPartManagerBar(dock);
            // The tree's context menu offers the views' commands too.
            tree->run_command = [this](int id) { return run_command(id); };
            panel = tree;
        } else if (kind.index == bar_sketch_variables)
            panel = new dialogs::CSketchVariablesBar(dock);
        else if (kind.index == bar_sketch_plane)
            panel = new dialogs::CSketchPlaneBar(dock);
        else if (kind.index == bar_measure)
            panel = new dialogs::CMeasureBar(dock);
        else if (kind.index == bar_dimension_system)
            panel = new dialogs::CDimensionSystemBar(dock);
        else if (kind.index == bar_bend)
            panel = new dialogs::CBendVariablesBar(dock);
        else if (kind.index == bar_relief)
            panel = new dialogs::CReliefBar(dock);
        else if (kind.index == bar_sketch_plane_definition)
            panel = new dialogs::CSketchPlaneDefinitionBar(dock);
        else if (kind.index == bar_circular_pattern)
            panel = new dialogs::CCircularPatternBar(dock);
        else if (kind.index == bar_rectangular_pattern)
            panel = new dialogs::CRectangularPatternBar(dock);
        else if (kind.index == bar_punch)
            panel = new dialogs::CPunchBar(dock);
        else if (kind.index == bar_punch_variables)
            panel = new dialogs::CPunchVariablesBar(dock);
        else if (kind.index == bar_fillet) {
            auto* fillet = new dialogs::CFilletVariablesBar(dock);
            fillet->new_fillet = &new_fillet_of_active_document;
            panel = fillet;
        } else if (kind.index == bar_chamfer) {
            auto* chamfer = new dialogs::CChamferVariablesBar(dock);
            chamfer->new_chamfer = &new_chamfer_of_active_document;
            panel = chamfer;
        } else
            panel = new dialogs::CVariablesBar(dock);
        panel->Create();
        dock->setWidget(panel);
        addDockWidget(Qt::LeftDockWidgetArea, dock, Qt::Vertical);
        dock->setVisible(kind.index == bar_part_manager);
        panels_[static_cast<std::size_t>(kind.index)] = dock;
    }
    variables_bar_index_ = bar_part_manager;
}

dialogs::CVariablesBar* CMainFrame::GetVariablesPanel(int index) const
{
    const QDockWidget* dock = GetVariablesBar(index);
    return dock == nullptr ? nullptr : dynamic_cast<dialogs::CVariablesBar*>(dock->widget());
}

void CMainFrame::ReleasePanelEntities()
{
    for (int index = 1; index <= variables_bar_count; ++index)
        if (dialogs::CVariablesBar* panel = GetVariablesPanel(index))
            panel->release_entity();
}

dialogs::CPartManagerBar* CMainFrame::GetPartManagerBar() const
{
    return dynamic_cast<dialogs::CPartManagerBar*>(GetVariablesPanel(bar_part_manager));
}

void CMainFrame::RefreshPartManagerLater()
{
    if (dialogs::CPartManagerBar* tree = GetPartManagerBar())
        tree->RefreshLater();
}

void CMainFrame::RefreshPartManagerNow()
{
    if (dialogs::CPartManagerBar* tree = GetPartManagerBar(); tree != nullptr && !tree->Refresh())
        tree->DeleteAllItems();
}

void CMainFrame::SelectInPartManager(ENTITY* entity)
{
    if (dialogs::CPartManagerBar* tree = GetPartManagerBar())
        tree->SelectEntity(entity);
}

QDockWidget* CMainFrame::GetVariablesBar(int index) const
{
    return is_variables_bar(index) ? panels_[static_cast<std::size_t>(index)] : nullptr;
}

void CMainFrame::HoldShownPanel(bool held) { panel_holds_ = std::max(0, panel_holds_ + (held ? 1 : -1)); }

void CMainFrame::ShowVariablesBar(int index)
{
    if (panel_holds_ > 0)
        return;
    // A floating panel gives its place to the panel shown next.
    std::optional<QPoint> corner;
    if (const QDockWidget* previous = GetVariablesBar(variables_bar_index_); previous && previous->isFloating())
        corner = previous->pos();
    static constexpr int order[] = {bar_fillet,
                                    bar_chamfer,
                                    bar_punch_variables,
                                    bar_punch,
                                    bar_sketch_variables,
                                    bar_sketch_plane,
                                    bar_measure,
                                    bar_part_manager,
                                    bar_bend,
                                    bar_dimension_system,
                                    bar_relief,
                                    bar_circular_pattern,
                                    bar_rectangular_pattern,
                                    bar_sketch_plane_definition};
    // The others are hidden before the one is shown: two docks shown at once,
    // even for a moment, ask for both panels' heights together, and the
    // window grows to hold them and stays that tall. The index is the new
    // one already while they hide, so that a panel giving way can tell
    // whether the next shows its entity (panel_gone).
    variables_bar_index_ = index;
    for (int each : order)
        if (QDockWidget* panel = GetVariablesBar(each); panel != nullptr && each != index)
            panel->setVisible(false);
    QDockWidget* current = GetVariablesBar(index);
    if (current != nullptr)
        current->setVisible(true);
    if (current == nullptr || !corner)
        return;
    current->setFloating(true);
    current->move(dialogs::placed_position(corner->x(), corner->y(), current->size(), dialogs::available_desktop())
                      .value_or(*corner));
}
