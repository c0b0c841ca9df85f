/*
 * Connects the events of a 3D view to the document's unfold sheet. Activate fetches and attaches
 * the sheet; until then sheet_ is null and the handlers decline. GetPrompt records the snap point
 * under the cursor, and OnLeftButtonDown works from that record, not from its own point argument,
 * so a prompt has to come before a press. A press the sheet accepts sets pressed_, which claims
 * moves, double clicks and the release until the button is up.
 */
#include "tools/unfold_pick_tool.h"

#include <cmath>

#include "options/options_general.h"
#include "options/options_holder.h"
#include "tools/single_pick.h"
#include "platform/services/command_ids.h"
#include "platform/vm/com/com_object.h"
#include "tools/tool_manager.h"
#include "tools/unfold_pick_tool_drawing.h"

namespace {

// The snap radius is the General options' point size, in pixels.
int snap_point_size() { return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetPointSizeSlider() : 0; }

}  // namespace

CUnfoldPickTool::CUnfoldPickTool(std::function<UnfoldSheetForTool*()> sheet_of_document)
    : sheet_of_document_(std::move(sheet_of_document)), drawing_(vm_make<UnfoldPickToolDrawing>(this))
{}

CUnfoldPickTool::~CUnfoldPickTool()
{
    // The drawing holds a raw pointer to this tool and can be held by others through Drawing(), so
    // the pointer is cleared first; Draw then returns at once.
    drawing_->Detach();
    // Another window's tool may hold the document's sheet by now.
    if (sheet_ != nullptr && sheet_->AttachedPickTool() == this)
        sheet_->AttachPickTool(nullptr);
}

void CUnfoldPickTool::Activate()
{
    sheet_ = sheet_of_document_ ? sheet_of_document_() : nullptr;
    if (sheet_ == nullptr)
        return;
    sheet_->AttachPickTool(this);
    sheet_->ShowSheet(true);
    sheet_->ClearPickFilter();
    sheet_->ShowPage(0);
}

void CUnfoldPickTool::Deactivate()
{
    if (sheet_ == nullptr)
        return;
    // sheet_ and the attachment are kept: once the sheet is hidden, presses, prompts and picks are
    // declined by the visibility test, and the destructor does the detaching.
    sheet_->AnalyseStructure(false);
    sheet_->RestoreUnfoldFaces();
    sheet_->ResetUnfold();
    sheet_->ShowSheet(false);
    selection_.clear();
    hovered_ = false;
    pressed_ = false;
}

bool CUnfoldPickTool::OnLeftButtonDown(ToolPoint)
{
    // Faces and points are picked in 3D model windows only.
    if (manager_ != nullptr && manager_->get_View() != nullptr && manager_->get_View()->display_type() != display_model)
        return false;
    if (!SheetShown() || !hovered_)
        return false;
    // A point the start face has no ruling through goes on as a face pick.
    if (!sheet_->PickStartPoint(hovered_point_.position))
        return false;
    pressed_ = true;
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->redraw();
    return true;
}

bool CUnfoldPickTool::OnLeftButtonUp(ToolPoint)
{
    // Only the release of a press this tool took is claimed; any other is left to the caller.
    if (!pressed_)
        return false;
    pressed_ = false;
    return true;
}

bool CUnfoldPickTool::OnMouseMove(ToolPoint) { return pressed_; }

bool CUnfoldPickTool::OnDoubleClick(ToolPoint) { return pressed_; }

IVMDisplayObject* CUnfoldPickTool::Drawing() const { return drawing_.get(); }

bool CUnfoldPickTool::AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>& menu)
{
    if (!SheetShown())
        return false;
    const UnfoldToolDrawing drawing = sheet_->GetToolDrawing();
    const std::size_t before = menu.size();
    if (drawing.flip_available)
        menu.push_back({"Flip Direction", services::ids::ID_FLIP_DIRECTION});
    if (!drawing.snap_points.empty())
        menu.push_back({"Snap Settings", services::ids::ID_SNAP_SETTINGS});
    // True only when this call added an entry; entries already in the menu do not count.
    return menu.size() > before;
}

bool CUnfoldPickTool::GetPrompt(ToolPoint point, std::string& text)
{
    // Cleared before the early returns, so a hidden sheet or a missing projection cannot leave an
    // old point ready for a press.
    hovered_ = false;
    if (!SheetShown() || !projection_)
        return false;
    // With size 8, a point 3.9 pixels away gives 7.8 and is hit, while one 4 pixels away gives 8
    // and is not. Without options the size is 0 and no point is ever hit.
    const double size = snap_point_size();
    for (const UnfoldSnapPoint& snap : sheet_->GetShownSnapPoints()) {
        double x = 0.0, y = 0.0;
        if (!projection_(snap.position, x, y))
            continue;
        // Within half the point size, strictly: the point as it is drawn.
        if (2.0 * std::hypot(x - point.x, y - point.y) >= size)
            continue;
        std::string name = sheet_->GetSnapKindText(snap.kind);
        // A point whose kind has no text cannot be hovered, but a later one within reach still
        // can.
        if (name.empty())
            continue;
        text = std::move(name);
        hovered_ = true;
        hovered_point_ = snap;
        // The first match in the sheet's order wins, even if a later point lies nearer.
        break;
    }
    return hovered_;
}

bool CUnfoldPickTool::OnClick(ToolPoint)
{
    return single_pick_ != nullptr && PickEntity(single_pick_->get_PickedEntity());
}

bool CUnfoldPickTool::PickEntity(ENTITY* entity)
{
    if (sheet_ == nullptr || entity == nullptr || !sheet_->IsSheetVisible())
        return false;
    return sheet_->OnFacePicked(entity);
}

unsigned CUnfoldPickTool::PickFilter() const
{
    return sheet_ != nullptr && sheet_->GetPickFilter() ? face_pick_filter : 0u;
}
