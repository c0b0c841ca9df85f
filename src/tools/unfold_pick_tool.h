#pragma once
// The unfold pick tool (tool 8): while it is active the document's unfold
// sheet is on screen and a face picked in a 3D view goes to the sheet. The
// tool knows the sheet only through UnfoldSheetForTool, so the tools stay
// free of widgets; the sheet knows the tool only through UnfoldPickToolLink.

#include <functional>
#include <vector>

#include "tools/tool.h"

class ENTITY;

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
};

class CUnfoldPickTool : public vm_qvl_tool, public UnfoldPickToolLink {
public:
    // The pick filter while the sheet asks for one: faces only.
    static constexpr unsigned face_pick_filter = 4104;

    // sheet_of_document: the document's sheet, made on the first request;
    // null when the document can have none.
    explicit CUnfoldPickTool(std::function<UnfoldSheetForTool*()> sheet_of_document);
    ~CUnfoldPickTool() override;

    void Activate() override;
    void Deactivate() override;
    // A click hands the entity the view's pick chose to the sheet.
    bool OnClick(ToolPoint point) override;
    // The pick itself, for a caller that already knows the entity.
    bool PickEntity(ENTITY* entity);
    // The filter the views pick with while this tool is active.
    unsigned PickFilter() const;

    vm_qvl_tool_manager* GetToolManager() override { return manager_; }
    void ShowSelection(const std::vector<ENTITY*>& faces) override { selection_ = faces; }
    const std::vector<ENTITY*>& GetSelection() const override { return selection_; }

    UnfoldSheetForTool* sheet() const { return sheet_; }

private:
    std::function<UnfoldSheetForTool*()> sheet_of_document_;
    UnfoldSheetForTool* sheet_ = nullptr;
    std::vector<ENTITY*> selection_;
};
