#pragma once
// The flange tool (ToolId 1): the user picks a straight edge of a flat or
// of a bend zone; the Create Flange Settings dialog shows the flange's
// settings while the view previews the new flat's two outlines and three
// dimensions, in every window of the part's document (flat-pattern windows
// leave it out); the dialog's Apply builds the flange in one undo step.
// Every value comes from the dialog: the tool keeps only the picked edge's
// frame.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/vm/com/interface_ptr.h"
#include "tools/flange_creation.h"
#include "tools/flange_tool_preview.h"
#include "tools/flange_tool_seams.h"
#include "tools/tool.h"

class EDGE;
class ENTITY;
struct IVMDisplayObject;
struct IVMDisplayObjectHost;
struct IVMView;
class FlangeToolDrawing;
class vm_qvl_dimension_display_object;

class vm_qvl_flange_tool : public vm_qvl_tool, public FlangeApplier {
public:
    static constexpr int command_create_flange = 32946;

    vm_qvl_flange_tool();
    ~vm_qvl_flange_tool() override;
    vm_qvl_flange_tool(const vm_qvl_flange_tool&) = delete;
    vm_qvl_flange_tool& operator=(const vm_qvl_flange_tool&) = delete;

    // ---- vm_qvl_tool -----------------------------------------------------------
    void Activate() override;
    void Deactivate() override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool OnCommand(int id) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;
    int GetCursor() override;
    bool AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu) override;

    // ---- the dialog's Apply ---------------------------------------------------------
    bool ApplyFlange() override;

    // ---- what the preview shows ---------------------------------------------------------
    bool is_PreviewShown() const { return preview_shown_; }
    // The preview as the dialog's values place it now; none without an edge.
    std::optional<flange_preview::Preview> get_Preview() const;
    // Apply's button state decides the outline's colour.
    bool is_PreviewValid() const { return settings_ != nullptr && settings_->IsApplyEnabled(); }
    FlangeSettingsSource* get_Settings() const { return settings_.get(); }
    EDGE* get_PickedEdge() const { return edge_; }
    const IVMDisplayObject* get_Drawing() const;
    // The three dimensions (first, second, length) as last placed.
    vm_qvl_dimension_display_object* get_Dimension(int index) const;
    // Places the dimensions for the current values (the drawing calls it
    // before each frame, so a changed value shows at once).
    void update_Dimensions();
    // The origin under the cursor or picked, and its offsets from the
    // picked edge's start (along the flat, along its normal).
    ENTITY* get_Origin() const { return origin_; }
    SPAposition get_OriginPosition() const { return origin_position_; }
    SPAposition get_OriginOffsets() const;

private:
    IVMView* view() const;
    bool pick_edge(EDGE* edge);
    // Picks the edge point under the cursor as origin; false for none.
    bool pick_origin_at(ToolPoint point);
    void show_preview(bool on);
    // What Apply hands the build, read from the dialog.
    flange_creation::Request make_request() const;

    std::unique_ptr<FlangeSettingsSource> settings_;
    InterfacePtr<FlangeToolDrawing> drawing_;
    std::array<InterfacePtr<vm_qvl_dimension_display_object>, 3> dimensions_;
    InterfacePtr<IVMDisplayObjectHost> shown_in_;
    bool preview_shown_ = false;
    EDGE* edge_ = nullptr;
    ENTITY* origin_ = nullptr;
    SPAposition origin_position_{0.0, 0.0, 0.0};
    flange_preview::EdgeFrame frame_;
    bool edge_on_bend_ = false;
};
