#pragma once
// The unfold pick tool (tool 8): while it is active the document's unfold
// sheet is on screen and a face picked in a 3D view goes to the sheet. The
// tool knows the sheet only through UnfoldSheetForTool, so the tools stay
// free of widgets; the sheet knows the tool only through UnfoldPickToolLink.

#include <functional>
#include <string>
#include <vector>

#include "platform/vm/com/interface_ptr.h"
#include "platform/vm/math/vec3.h"
#include "tools/tool.h"

class ENTITY;
class UnfoldPickToolDrawing;
struct IVMDisplayObject;

// A point of the face being unfolded that the user may pick as the start
// point, with its snap kind (1 End, 2 Mid, 4 Qua, 8 On Curve, 16 On Face).
struct UnfoldSnapPoint {
    vm_vec3 position;
    int kind = 0;
};

// What the tool draws for the sheet in the 3D windows.
struct UnfoldToolDrawing {
    // Drawn as points; the one under the cursor in the highlight colour.
    std::vector<UnfoldSnapPoint> snap_points;
    // Pairs of end points: bend lines in the widget colour, and the start
    // line and reference edge in the highlight colour.
    std::vector<vm_vec3> lines;
    std::vector<vm_vec3> highlighted_lines;
    // The active page's Flip button is enabled.
    bool flip_available = false;
};

// What the sheet asks of the pick tool that shows it.
class UnfoldPickToolLink {
public:
    virtual ~UnfoldPickToolLink() = default;
    virtual vm_qvl_tool_manager* GetToolManager() = 0;
    // The faces the tool's selection shows (an empty list clears it).
    virtual void ShowSelection(const std::vector<ENTITY*>& faces) = 0;
    virtual const std::vector<ENTITY*>& GetSelection() const = 0;
};

// What the pick tool asks of the document's unfold sheet.
class UnfoldSheetForTool {
public:
    virtual ~UnfoldSheetForTool() = default;
    // Null detaches the tool.
    virtual void AttachPickTool(UnfoldPickToolLink* tool) = 0;
    virtual UnfoldPickToolLink* AttachedPickTool() const = 0;
    virtual void ShowSheet(bool show) = 0;
    virtual bool IsSheetVisible() const = 0;
    virtual void ClearPickFilter() = 0;
    virtual bool GetPickFilter() const = 0;
    virtual void ShowPage(int mode) = 0;
    virtual void AnalyseStructure(bool run) = 0;
    virtual void RestoreUnfoldFaces() = 0;
    virtual void ResetUnfold() = 0;
    // True when the sheet used the pick.
    virtual bool OnFacePicked(ENTITY* face) = 0;

    // The snap points the sheet offers; empty while it shows none.
    virtual std::vector<UnfoldSnapPoint> GetShownSnapPoints() const = 0;
    // The text naming a snap kind; empty for a kind without one.
    virtual std::string GetSnapKindText(int kind) const = 0;
    // A snap point picked as the start point of the closed unfold; false
    // when the start face has no ruling through it.
    virtual bool PickStartPoint(const vm_vec3& point) = 0;
    // What to draw now; nothing while the sheet is hidden.
    virtual UnfoldToolDrawing GetToolDrawing() const = 0;
};

class CUnfoldPickTool : public vm_qvl_tool, public UnfoldPickToolLink {
public:
    // The pick filter while the sheet asks for one: faces only.
    static constexpr unsigned face_pick_filter = 4104;
    // A model point in the window pixels of the view the events come from;
    // false when it cannot be shown there.
    using ViewProjection = std::function<bool(const vm_vec3& point, double& x, double& y)>;

    // sheet_of_document: the document's sheet, made on the first request;
    // null when the document can have none.
    explicit CUnfoldPickTool(std::function<UnfoldSheetForTool*()> sheet_of_document);
    ~CUnfoldPickTool() override;

    void Activate() override;
    void Deactivate() override;
    // A press on the snap point under the cursor makes it the start point;
    // the release and the moves of that press are the tool's too.
    bool OnLeftButtonDown(ToolPoint point) override;
    bool OnLeftButtonUp(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool OnDoubleClick(ToolPoint point) override;
    // A click hands the entity the view's pick chose to the sheet.
    bool OnClick(ToolPoint point) override;
    // Over a snap point: its kind's text, and the point is held for a press.
    bool GetPrompt(ToolPoint point, std::string& text) override;
    // How snap points reach window pixels (the shell gives the view's
    // projection); without one no snap point is ever under the cursor.
    void SetViewProjection(ViewProjection projection) { projection_ = std::move(projection); }
    // The snap point under the cursor at the last prompt; null when none.
    const UnfoldSnapPoint* HoveredSnapPoint() const { return hovered_ ? &hovered_point_ : nullptr; }
    // "Flip Direction" while the page's Flip is enabled, "Snap Settings"
    // while snap points are offered; only while the sheet is shown.
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;
    // The tool's picture, which the document's 3D windows draw.
    IVMDisplayObject* Drawing() const;
    // The pick itself, for a caller that already knows the entity.
    bool PickEntity(ENTITY* entity);
    // The filter the views pick with while this tool is active.
    unsigned PickFilter() const;

    vm_qvl_tool_manager* GetToolManager() override { return manager_; }
    void ShowSelection(const std::vector<ENTITY*>& faces) override { selection_ = faces; }
    const std::vector<ENTITY*>& GetSelection() const override { return selection_; }

    UnfoldSheetForTool* sheet() const { return sheet_; }

private:
    bool SheetShown() const { return sheet_ != nullptr && sheet_->IsSheetVisible(); }

    std::function<UnfoldSheetForTool*()> sheet_of_document_;
    UnfoldSheetForTool* sheet_ = nullptr;
    std::vector<ENTITY*> selection_;
    ViewProjection projection_;
    bool hovered_ = false;
    UnfoldSnapPoint hovered_point_;
    bool pressed_ = false;
    InterfacePtr<UnfoldPickToolDrawing> drawing_;
};
