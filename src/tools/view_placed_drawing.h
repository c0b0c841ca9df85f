#pragma once
// A tool's drawing that stands in one view at a time, the one the tool last
// drew in, and is never picked: clicks go through to the model under it.

#include "platform/vm/display/display_object.h"
#include "platform/vm/view/view_interface.h"

// Takes the drawing out of the view it was drawn in, if any, and puts it
// into view (none: nowhere); drawn_in follows where it stands.
void move_drawing_to_view(vm_display_object* drawing, IVMView*& drawn_in, IVMView* view);

class ViewPlacedDrawing : public vm_display_object {
public:
    // Puts the drawing into the view (out of any other it was in); null
    // takes it out.
    void place_in(IVMView* view);

    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }

private:
    IVMView* view_ = nullptr;
};
