// The main frame's panels and the parts they show: a closing document takes
// its panels' entities with it, a panel's Apply acts in the panel's own
// document, a panel reloads only after its own part changed, a hidden panel
// never hands the keyboard focus (and with it the activation) to another
// document's window, and what a panel showed stops showing its handles and
// dimensions when the panel goes.

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QTimer>

#include <algorithm>

#include "dialogs/panels/variables_bar.h"
#include "model/history/event_qvl.h"
#include "model/framework/entity_qvl.h"
#include "model/history/history_manager.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/frame/after_input_watch.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/panel_owners.h"
#include "shell/view/document_view.h"

namespace shell {

namespace {

std::size_t events_from(const event_qvl* newest)
{
    std::size_t count = 0;
    for (const event_qvl* e = newest; e != nullptr; e = e->get_OlderEvent())
        ++count;
    return count;
}

// The dock among the frame's panels that holds the widget; null for none.
QDockWidget* panel_dock_holding(const CMainFrame& frame, const QWidget* widget)
{
    for (int index = 1; index <= variables_bar_count; ++index)
        if (QDockWidget* dock = frame.GetVariablesBar(index);
            dock != nullptr && (dock == widget || dock->isAncestorOf(widget)))
            return dock;
    return nullptr;
}

// Whether a document open in the frame's windows holds the root.
bool is_open_model(const CMainFrame& frame, const smpart_manager* root)
{
    if (root == nullptr)
        return false;
    for (CPlakenorView* view : frame.views())
        if (view->document().root() == root)
            return true;
    return false;
}

}  // namespace

HistoryStamp history_stamp_of(const smpart_manager* root)
{
    const history_manager* history = root != nullptr ? root->get_HistoryManager() : nullptr;
    if (history == nullptr)
        return {};
    return {history, history->get_LastAddedUndoEvent(), history->get_LastAddedRedoEvent(),
            events_from(history->get_LastAddedUndoEvent()), events_from(history->get_LastAddedRedoEvent())};
}

PanelWatch::PanelWatch(CMainFrame& frame) : QObject(&frame), frame_(frame) {}

bool PanelWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    const auto& widget = *static_cast<const QWidget*>(watched);
    if (is_user_input(*event))
        note_input(widget);
    else if (event->type() == QEvent::Hide && qobject_cast<const QDockWidget*>(&widget) != nullptr &&
             panel_dock_holding(frame_, &widget) == &widget) {
        keep_focus_off(widget);
        // Hidden by itself (another panel shown, its Close, its dock's
        // close button), not with the main window (minimized).
        if (!event->spontaneous() && widget.isHidden())
            frame_.panel_gone(*static_cast<const QDockWidget*>(&widget));
    }
    return false;
}

void PanelWatch::note_input(const QWidget& widget)
{
    if (QDockWidget* dock = panel_dock_holding(frame_, &widget))
        frame_.acting_dock_ = dock;
    else if (widget.window() == &frame_)
        frame_.acting_dock_ = nullptr;
}

void PanelWatch::keep_focus_off(const QWidget& hidden_dock)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || (focus != &hidden_dock && !hidden_dock.isAncestorOf(focus)))
        return;
    // The window the user works in: not one that stands in for a document
    // winding down, which the focus would activate again.
    if (CPlakenorView* view = frame_.window_view())
        view->setFocus(Qt::OtherFocusReason);
    else
        focus->clearFocus();
}

}  // namespace shell

using namespace shell;

void CMainFrame::ReleasePanelsOf(const smpart_manager* root)
{
    if (root == nullptr)
        return;
    bool shown_released = false;
    for (int index = 1; index <= variables_bar_count; ++index) {
        dialogs::CVariablesBar* panel = GetVariablesPanel(index);
        if (panel == nullptr || panel->shown_entity() == nullptr)
            continue;
        const smpart_manager* model = panel->shown_model();
        if (model != nullptr && model != root)
            continue;
        panel->release_entity();
        shown_released = shown_released || index == variables_bar_index_;
    }
    histories_seen_.erase(std::remove_if(histories_seen_.begin(), histories_seen_.end(),
                                         [root](const auto& seen) { return seen.first == root; }),
                          histories_seen_.end());
    if (shown_released && variables_bar_index_ != bar_part_manager)
        ShowVariablesBar(bar_part_manager);
}

void CMainFrame::panel_gone(const QDockWidget& dock)
{
    const auto* panel = dynamic_cast<const dialogs::CVariablesBar*>(dock.widget());
    ENTITY* drawn = panel != nullptr ? panel->drawn_entity() : nullptr;
    if (drawn == nullptr || !is_entity_qvl(drawn))
        return;
    // The panel taking its place may put the same entity on show (the Part
    // Manager's selected sketch, then its Sketch Variables): it stays then.
    if (const dialogs::CVariablesBar* now = GetVariablesPanel(variables_bar_index_);
        now != nullptr && now != panel && now->drawn_entity() == drawn)
        return;
    (void)static_cast<entity_qvl*>(drawn)->set_ShowDisplayObjects(false);
    // Every window that drew it: the entity's document may have several.
    for (CPlakenorView* view : views())
        view->vis_view().Invalidate();
}

smpart_manager* CMainFrame::acting_panel_model() const
{
    const auto* panel =
        acting_dock_ != nullptr ? dynamic_cast<dialogs::CVariablesBar*>(acting_dock_->widget()) : nullptr;
    smpart_manager* model = panel != nullptr ? panel->shown_model() : nullptr;
    // A panel still showing an entity of a model no window holds acts
    // nowhere: nothing of it may reach a document.
    return is_open_model(*this, model) ? model : nullptr;
}

bool CMainFrame::panel_part_changed(const dialogs::CVariablesBar& panel) const
{
    const smpart* own = panel.shown_part();
    // A panel of no part (the Part Manager, a measured edge) cannot tell:
    // it reads the model again as it always did.
    if (own == nullptr)
        return true;
    if (std::find(regenerated_parts_.begin(), regenerated_parts_.end(), own) == regenerated_parts_.end())
        return false;
    const smpart_manager* model = own->get_SMPartManager();
    const auto seen = std::find_if(histories_seen_.begin(), histories_seen_.end(),
                                   [model](const auto& entry) { return entry.first == model; });
    return seen == histories_seen_.end() || !(seen->second == history_stamp_of(model));
}

void CMainFrame::note_histories_seen()
{
    histories_seen_.clear();
    for (CPlakenorView* view : views())
        if (const smpart_manager* root = view->document().root();
            root != nullptr && std::none_of(histories_seen_.begin(), histories_seen_.end(),
                                            [root](const auto& seen) { return seen.first == root; }))
            histories_seen_.emplace_back(root, history_stamp_of(root));
}

void CMainFrame::ReloadShownPanelLater(smpart* regenerated)
{
    if (regenerated != nullptr &&
        std::find(regenerated_parts_.begin(), regenerated_parts_.end(), regenerated) == regenerated_parts_.end())
        regenerated_parts_.push_back(regenerated);
    if (panel_reload_pending_)
        return;
    panel_reload_pending_ = true;
    // After the change: a regeneration may run inside a panel's own Apply
    // or in the middle of a tool's step, which records its change after.
    QTimer::singleShot(0, this, [this] {
        panel_reload_pending_ = false;
        dialogs::CVariablesBar* panel = GetVariablesPanel(variables_bar_index_);
        const bool reload = panel != nullptr && panel_part_changed(*panel);
        regenerated_parts_.clear();
        note_histories_seen();
        if (reload)
            panel->reload_from_model();
    });
}
