#include "shell/document/document_unfold_sheet.h"

#include <cmath>

#include <QDockWidget>
#include <QEvent>
#include <QMdiArea>
#include <QPointer>

#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_sheet_host.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/services/messages.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "shell/frame/application.h"
#include "shell/frame/child_frame.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "shell/view/view_document_display.h"
#include "shell/frame/shell_seams.h"
#include "shell/document/unfold_view_aids.h"
#include "tools/tool_manager.h"
#include "tools/unfold_pick_tool.h"

namespace shell {

namespace {

CMainFrame* running_frame()
{
    CPlakenorApp* app = running_application();
    return app != nullptr ? app->main_frame() : nullptr;
}

// The close box of the dock is the sheet's close box.
class DockCloseFilter : public QObject {
public:
    DockCloseFilter(QObject* parent, dialogs::CUnfoldDialogSheet* sheet) : QObject(parent), sheet_(sheet) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && sheet_ != nullptr && sheet_->IsSheetVisible())
            sheet_->OnClose();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<dialogs::CUnfoldDialogSheet> sheet_;
};

// Snap points reach the pixels of the window the mouse events come from.
CUnfoldPickTool::ViewProjection window_projection(vm_qvl_tool_manager& tools)
{
    return [&tools](const vm_vec3& point, double& x, double& y) {
        auto* view = dynamic_cast<CPlakenorView*>(tools.get_View());
        if (view == nullptr)
            return false;
        const vm_view_point pixel = view->vis_view().project_to_view(point);
        x = pixel.x;
        y = pixel.y;
        return std::isfinite(x) && std::isfinite(y);
    };
}

}  // namespace

struct UnfoldSheetSlot::Parts : dialogs::UnfoldSheetHost {
    explicit Parts(CPlakenorDoc& d) : document(d) {}

    CPlakenorDoc& document;
    QPointer<QDockWidget> dock;
    QPointer<dialogs::CUnfoldDialogSheet> sheet;

    std::vector<CPlakenorView*> document_views() const { return document.display().views(); }

    // The active window's file name, as its frame shows it ("bracket.krv").
    std::optional<std::string> ActiveFrameTitle() override
    {
        CPlakenorApp* app = running_application();
        CPlakenorView* view = app != nullptr ? app->active_view() : nullptr;
        if (view == nullptr)
            return std::nullopt;
        const std::filesystem::path& path = view->document().path_name();
        return path.empty() ? view->document().title() : path.filename().string();
    }
    smpart_manager* ModelRoot() override { return document.root(); }
    void RedrawViews() override
    {
        for (CPlakenorView* view : document_views())
            if (vm_gl_widget* gl = view->gl_widget())
                gl->update();
    }
    void FocusMainView() override
    {
        CPlakenorApp* app = running_application();
        if (CPlakenorView* view = app != nullptr ? app->active_view() : nullptr)
            view->setFocus();
    }
    void ShowHelp(int) override { services::message_box("Help is not available in this version."); }
    // The direction arrow is the sheet's own body, in no part and never
    // saved. A map to no program entity makes the model windows draw it
    // among the model's objects (and pick it, for Flip); it leaves them
    // when hidden, and for good when the sheet deletes it.
    void ShowArrowBody(BODY* body, bool shown) override
    {
        if (body == nullptr)
            return;
        InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(body);
        IVMDisplayObjectHost& model_objects = document.display().model_objects();
        if (!shown) {
            if (object && model_objects.RemoveDisplayObject(object.get()))
                document.display().update_views();
            return;
        }
        if (find_entitymap(body) == nullptr)
            (void)api_qvl_create_entitymap(nullptr, body, nullptr);
        if (object)
            vm_refresh_entity(body);
        else
            object = vm_create_entity_display_object(body);
        if (object && model_objects.AddDisplayObject(object.get()))
            document.display().update_views();
    }
    // The new part is shown in every window of the document, and alone and
    // flat in a new 2D window that looks at it from above. With "AutoTile
    // Views after unfold" the window the user worked in takes the left two
    // thirds and every window is fitted to what it shows.
    void PartBuilt(smpart* part) override
    {
        // The build is recorded in the model's history, which marks the
        // document.
        document.display().rebuild_part(part);
        const std::vector<CPlakenorView*> views = document_views();
        CMainFrame* frame = running_frame();
        if (views.empty() || frame == nullptr)
            return;
        CChildFrame* worked_in = frame->active_child_frame();
        CPlakenorView* flat = frame->add_view(views.front()->shared_document(), view_flat_pattern);
        flat->ClearViewedParts();
        flat->AddViewedPart(part);
        flat->ClearDimensions();
        flat->SetDisplayType(view_flat_pattern);
        flat->show_document();
        const bool auto_tile = COptionsHolder::HasGeneral() && COptionsHolder::GetUnfolder().GetAutoTile() != 0;
        if (auto_tile && worked_in != nullptr) {
            frame->mdi_area()->setActiveSubWindow(worked_in);
            worked_in->OnTileLeft();
        }
        frame->UpdateDocumentTitles(document);
        frame->update_title();
    }
};

UnfoldSheetSlot::UnfoldSheetSlot(CPlakenorDoc& document) : parts_(std::make_unique<Parts>(document)) {}

UnfoldSheetSlot::~UnfoldSheetSlot()
{
    if (parts_->sheet != nullptr) {
        parts_->sheet->ResetUnfold();
        parts_->sheet->ShowSheet(false);
        parts_->sheet->AttachPickTool(nullptr);
        parts_->sheet->SetHost(nullptr);
    }
    delete parts_->dock.data();
    delete parts_->sheet.data();
}

dialogs::CUnfoldDialogSheet* UnfoldSheetSlot::sheet() const { return parts_->sheet.data(); }

dialogs::CUnfoldDialogSheet& UnfoldSheetSlot::GetUnfoldSheet(CMainFrame* frame)
{
    if (parts_->sheet != nullptr) {
        parts_->sheet->RestorePosition();
        return *parts_->sheet;
    }
    auto* sheet = new dialogs::CUnfoldDialogSheet(frame);
    sheet->SetHost(parts_.get());
    parts_->sheet = sheet;
    if (frame != nullptr) {
        auto* dock = new QDockWidget(sheet->windowTitle(), frame);
        dock->setObjectName("UnfoldSheet");
        dock->setWidget(sheet);
        dock->installEventFilter(new DockCloseFilter(dock, sheet));
        frame->addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->hide();
        parts_->dock = dock;
    }
    return *sheet;
}

bool activate_unfold_tool(CPlakenorView& view, CMainFrame* frame)
{
    vm_qvl_tool_manager& tools = view.tool_manager();
    if (tools.tool(tool_unfold_pick) == nullptr) {
        CPlakenorDoc* document = &view.document();
        auto tool = std::make_unique<CUnfoldPickTool>([document, frame] {
            return static_cast<UnfoldSheetForTool*>(&document->unfold_sheet_slot().GetUnfoldSheet(frame));
        });
        tool->SetViewProjection(window_projection(tools));
        // The tool's picture is drawn by the document's 3D windows.
        document->display().AddDisplayObject(make_unfold_view_aids(*tool).get());
        tools.add_tool(tool_unfold_pick, std::move(tool));
    }
    tools.ActivateTool(tool_unfold_pick);
    return true;
}

}  // namespace shell
