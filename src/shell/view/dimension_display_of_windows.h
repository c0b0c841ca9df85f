#pragma once
// The reference dimensions drawn into the program's windows. Each window
// keeps its own list of the dimensions it shows (CPlakenorView::HasDimension,
// saved with the window's configuration); the dimension manager asks these
// lists and hands a dimension's objects, with its end points' and plane's
// widgets, to the windows that list it and takes them out of the others.
// An intersection line's edge goes with its dimension in the same way. The
// windows counted are those of the active document, in the order they
// opened; none without an active document.

#include <vector>

#include "display/reference_dimension_display_object_maker.h"
#include "platform/vm/com/interface_ptr.h"

class CPlakenorApp;
class CPlakenorView;
struct IVMDisplayObject;
struct IVMDisplayObjectHost;

namespace shell {

class DimensionDisplayOfWindows : public display::ReferenceDimensionDisplayObjectMaker {
public:
    CPlakenorApp* app = nullptr;

    int view_count() override;
    bool view_lists_dimension(int view, ENTITY* dimension) override;
    void add_to_view(int view, ENTITY* owner) override;
    void remove_from_view(int view, ENTITY* owner) override;

private:
    CPlakenorView* window(int view) const;
    // What the window takes in or lets go for the entity: the objects drawn
    // for it that show, and a dimension's intersection-line edge where the
    // window's kind draws it.
    std::vector<InterfacePtr<IVMDisplayObject>> objects_for_window(CPlakenorView& window, ENTITY* owner) const;
    // Adds or removes (change) those objects in the window's view.
    void change_window(int view, ENTITY* owner, bool (IVMDisplayObjectHost::*change)(IVMDisplayObject*));
};

}  // namespace shell
