#pragma once
// What the Fillet and Chamfer Variables panels tell the user about a typed
// size: why a value is refused (not a number, 0 or below, beyond the size
// any typed field keeps), and, after the
// part was rebuilt, which corners could not take the size and what they
// took instead. An empty text: nothing to say.

#include <string>
#include <string_view>

class chamfer_feature;
class fillet_feature;

namespace dialogs {

// `what` names the field ("The fillet radius"). A size must be a number
// greater than 0 and at most dialogs::largest_typed_size; `read` false
// means the text was no number at all.
std::string refused_corner_size(std::string_view what, bool read, double value);
// The corners whose edges are too short for the feature's radius (or
// distances), each rounded (cut) with the largest they allow.
std::string reduced_fillet_corners(const fillet_feature& fillet);
// What an Apply that rebuilt nothing the user can see did: a fillet of no
// corner yet keeps the radius for the corners picked next; one whose radius
// was already the applied one changed nothing. Empty when the radius changed
// on corners, which the view shows.
std::string fillet_apply_without_visible_change(const fillet_feature& fillet, bool radius_changed);
std::string reduced_chamfer_corners(const chamfer_feature& chamfer);

}  // namespace dialogs
