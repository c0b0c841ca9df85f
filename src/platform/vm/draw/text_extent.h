#pragma once

// The size a text takes on the screen when a view draws it (IVMDraw3D::Text
// and Text2D): in view pixels from its anchor, the left end of its base
// line. Picks use it to tell whether the pointer is over a drawn text.

#include <string_view>

#include "platform/vm/props/props_interfaces.h"

struct vm_text_extent {
    double width = 0.0;    // along the base line, to the right of the anchor
    double ascent = 0.0;   // above the base line
    double descent = 0.0;  // below it
};

// The extent of text in font, measured as the renderer lays it out; all
// zero for an empty text or without a running application to measure with.
vm_text_extent vm_measure_text(const vm_font& font, std::string_view text);
