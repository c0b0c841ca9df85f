#pragma once
// The lip and cutout tool (ToolId 23): the user picks a straight side of a
// sketched flat; the Create Lip/Cutout dialog asks for the length (a cutout
// with "Cut"), the dimensioning and the distances; OK changes the sketch's
// profile in one undo step and ends the tool. Cancel, or a refusal, leaves
// the tool active and the model as it was. The features' widgets
// (construction lines, sketch handles) of every part are off while the
// tool is active and after OK.

#include <array>
#include <optional>
#include <string>

#include "platform/vm/com/interface_ptr.h"
#include "tools/lip_cutout_creation.h"
#include "tools/lip_cutout_tool_preview.h"
#include "tools/tool.h"

class sketch_feature;
class LipCutoutToolDrawing;
class vm_qvl_dimension_display_object;
struct IVMView;
struct IVMDisplayObject;

class vm_qvl_lip_cutout_tool : public vm_qvl_tool {
public:
    vm_qvl_lip_cutout_tool();
    ~vm_qvl_lip_cutout_tool() override;
    vm_qvl_lip_cutout_tool(const vm_qvl_lip_cutout_tool&) = delete;
    vm_qvl_lip_cutout_tool& operator=(const vm_qvl_lip_cutout_tool&) = delete;

    void Activate() override;
    void Deactivate() override;
    int GetCursor() override;
    bool OnClick(ToolPoint point) override;
    bool OnMouseMove(ToolPoint point) override;
    bool GetPrompt(ToolPoint point, std::string& text) override;

    // The values the last dialog returned (kept for the next pick).
    const lip_cutout::Values& values() const { return values_; }

    // ---- the preview while the dialog is open -------------------------------------
    bool is_PreviewOn() const { return preview_on_; }
    // The new outline for the values the dialog shows now; none while off.
    std::optional<lip_cutout_preview::Preview> get_Preview() const;
    const IVMDisplayObject* get_Drawing() const;
    vm_qvl_dimension_display_object* get_Dimension(int index) const;
    // Places the two dimensions for the values shown, in the sketch for a
    // flat-pattern view and in the model for any other.
    void update_Dimensions(bool flat_pattern);
    // The same for the kind of the tool's own view (the preview shows there).
    void update_Dimensions();

private:
    IVMView* view() const;
    void show_preview(bool on);
    // The dialog's values as it checks them: the preview follows them.
    void preview_values(const lip_cutout::Values& values);
    // The corners values give on the picked side, judged with the side's
    // neighbours as OK's building judges them: the one answer to whether
    // they build, for the dialog's OK and the preview's colour alike.
    lip_cutout::Corners corners_of(const lip_cutout::Values& values) const;

    lip_cutout::Values values_;
    InterfacePtr<LipCutoutToolDrawing> drawing_;
    std::array<InterfacePtr<vm_qvl_dimension_display_object>, 2> dimensions_;
    IVMView* shown_in_ = nullptr;
    bool preview_on_ = false;
    SPAposition side_start_{0.0, 0.0, 0.0};
    SPAposition side_end_{0.0, 0.0, 0.0};
    lip_cutout::Neighbours neighbours_;
    lip_cutout_preview::Frame frame_;
    lip_cutout::Values shown_;
};
