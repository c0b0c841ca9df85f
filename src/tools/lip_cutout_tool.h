#pragma once
// The lip and cutout tool (ToolId 23): the user picks a straight side of a
// sketched flat; the Create Lip/Cutout dialog asks for the length (a cutout
// with "Cut"), the dimensioning and the distances; OK changes the sketch's
// profile in one undo step and ends the tool. Cancel, or a refusal, leaves
// the tool active and the model as it was; Cancel answers the click with
// false, so that the manager takes it on to the single pick's select path.
// The features' widgets
// (construction lines, sketch handles) of every part are off while the
// tool is active and after OK. An edge of a flat that is no straight side
// of its sketch's profile (a curved side, an edge a punch or relief made,
// any edge of a flat not made by a sketch) is refused with a message.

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
struct IVMDisplayObjectHost;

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
    // Filed in the list of the sketch's document, so every window of the
    // document draws it: a flat-pattern window in the sketch's coordinates,
    // any other in the model's, each only while it shows the sketch's part.
    bool is_PreviewOn() const { return preview_on_; }
    // The new outline for the values the dialog shows now; none while off.
    std::optional<lip_cutout_preview::Preview> get_Preview() const;
    const IVMDisplayObject* get_Drawing() const;
    // The sketch whose side is picked; null before a pick.
    sketch_feature* get_Sketch() const { return sketch_; }
    // Dimension 0 or 1 as the windows of a kind show it (flat-pattern
    // windows in the sketch, the others in the model); without the kind, as
    // the tool's own window shows it.
    vm_qvl_dimension_display_object* get_Dimension(int index, bool flat_pattern) const;
    vm_qvl_dimension_display_object* get_Dimension(int index) const;
    // Places both kinds' dimensions for the values shown.
    void update_Dimensions();

private:
    IVMView* view() const;
    bool own_view_is_flat_pattern() const;
    void show_preview(bool on);
    void place_dimensions(bool flat_pattern);
    // The dialog's values as it checks them: the preview follows them.
    void preview_values(const lip_cutout::Values& values);
    // The corners values give on the picked side, judged on the sketch's
    // whole outline as OK's building judges them: the one answer to whether
    // they build, for the dialog's OK and the preview's colour alike.
    lip_cutout::Corners corners_of(const lip_cutout::Values& values) const;
    // A click on an edge that is no side of a sketched flat's profile.
    bool refuse_edge();

    lip_cutout::Values values_;
    InterfacePtr<LipCutoutToolDrawing> drawing_;
    // The model windows' two, then the flat-pattern windows' two.
    std::array<InterfacePtr<vm_qvl_dimension_display_object>, 4> dimensions_;
    InterfacePtr<IVMDisplayObjectHost> shown_in_;
    bool preview_on_ = false;
    sketch_feature* sketch_ = nullptr;
    lip_cutout::Outline outline_;
    lip_cutout_preview::Frame frame_;
    lip_cutout::Values shown_;
};
