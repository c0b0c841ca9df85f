#include "shell/view/view_filter_window.h"

#include "dialogs/shell/dialog_view_filter.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"

namespace shell {
namespace {

// The dialog edits a list of parts; the window keeps its own. The list is
// taken from the window whenever the dialog asks for it and handed back when
// the dialog asks the window to redraw.
class ViewFilterSource : public dialogs::ViewFilterView {
public:
    explicit ViewFilterSource(CPlakenorView& view) : view_(view) {}

    ENTITY_LIST& ViewedParts() override
    {
        parts_.clear();
        for (ENTITY* part : view_.GetViewedParts())
            parts_.add(part);
        return parts_;
    }
    smpart_manager* ModelRoot() override { return view_.document().root(); }
    bool GetShowImportedModel() const override { return view_.GetShowImportedModel(); }
    void SetShowImportedModel(bool show) override { view_.SetShowImportedModel(show); }
    bool GetShowPipeModel() const override { return view_.GetShowPipeModel(); }
    void SetShowPipeModel(bool show) override { view_.SetShowPipeModel(show); }
    bool HasPipeBodies() const override { return !view_.document().GetPipeBodies().empty(); }
    void UpdateDisplayedObjects() override
    {
        for (ENTITY* part : view_.GetViewedParts())
            if (!parts_.contains(part))
                view_.RemoveViewedPart(part);
        for (ENTITY* part : parts_)
            if (!view_.IsPartViewed(part))
                view_.AddViewedPart(part);
        view_.UpdateDisplayedObjects();
    }

private:
    CPlakenorView& view_;
    ENTITY_LIST parts_;
};

// The dialog with the source it edits through, owned by the window.
class ViewFilterWindow : public dialogs::CDialogViewFilter {
public:
    explicit ViewFilterWindow(CPlakenorView& view) : dialogs::CDialogViewFilter(&view), source_(view)
    {
        SetView(&source_);
    }

private:
    ViewFilterSource source_;
};

}  // namespace

void show_view_filter(CPlakenorView& view)
{
    auto* window = view.findChild<ViewFilterWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr)
        window = new ViewFilterWindow(view);
    window->Refresh();
    window->show();
    window->raise();
}

}  // namespace shell
