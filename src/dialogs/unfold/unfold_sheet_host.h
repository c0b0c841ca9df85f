#pragma once
// What the unfold sheet needs of the application around it: the active
// view's title and model, redrawing, the keyboard focus of the main view,
// help, and where the sheet's window lives (the main frame docks it). The
// shell installs one per sheet; without one each answer is "none" and each
// request does nothing, so the sheet runs headless in tests.

#include <optional>
#include <string>

class BODY;
class smpart;
class smpart_manager;

namespace dialogs {

class UnfoldSheetHost {
public:
    virtual ~UnfoldSheetHost() = default;
    // The title of the active view's frame window; nothing without an active view.
    virtual std::optional<std::string> ActiveFrameTitle() = 0;
    // The model root of the sheet's document; null when it has none.
    virtual smpart_manager* ModelRoot() = 0;
    virtual void RedrawViews() = 0;
    virtual void FocusMainView() = 0;
    virtual void ShowHelp(int context) = 0;
    // A run built a new part: the shell shows its flat pattern.
    virtual void PartBuilt(smpart* part) = 0;
    // The direction arrow's body, which belongs to no part: shown in the
    // document's 3D windows as a display object only, or taken out of
    // them again (before the sheet deletes it).
    virtual void ShowArrowBody(BODY* /*body*/, bool /*shown*/) {}
};

}  // namespace dialogs
