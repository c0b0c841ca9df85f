#pragma once
// How the booleans of a form build are run: the kernel's boolean options
// set for one join or cut and put back as they were afterwards, whatever
// path the build leaves by.

#include <vector>

class BODY;

namespace punch::forms {

// What the build knows of the operands of one boolean.
struct form_operands {
    // The operands only touch along faces they share, whole or in part, and
    // never cross: pieces swept to meet along a common section. The engine
    // then joins them without intersecting every pair of their faces.
    bool touching_only = false;
    // Every operand was swept from a section the build has found to be a
    // simple loop, along a path that keeps it clear of itself: the kernel's
    // search of the operands for self-intersections, the dearest part of a
    // form's booleans, can find nothing and is left out.
    bool swept_from_simple_sections = false;
};

// api_unite_all and api_subtract run under the options the operands allow;
// true when the kernel reports success.
bool unite_form_pieces(const std::vector<BODY*>& pieces, BODY* blank, form_operands operands);
bool subtract_form_piece(BODY* tool, BODY* blank, form_operands operands);

}  // namespace punch::forms
