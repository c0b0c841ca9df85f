#pragma once
// Finding an open window by what it shows (model, flat pattern, ...), as the
// road tests look for the flat-pattern window after an unfold.

#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"

namespace shell_test {

// The first open window of the display kind (shell::view_...), if any.
inline CPlakenorView* first_window_of_kind(const CMainFrame& frame, int kind)
{
    for (CPlakenorView* view : frame.views())
        if (view->GetDisplayType() == kind)
            return view;
    return nullptr;
}

}  // namespace shell_test
