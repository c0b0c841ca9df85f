#pragma once

// The Reference Dimension dialog's rules that need no window: which plane
// kind and offset a dimension gets, which type changes an existing dimension
// takes, and which location controls are open for a type.

namespace dialogs {

// The plane kind a dimension of the type gets: radius and diameter measure
// in the circle's plane, the face types across the intersection line, every
// other type in the chosen location (the flat pattern view only knows XY).
int reference_plane_kind(int type, int location, bool flat_pattern_view);

// Whether an existing dimension may turn from one type into another: only
// within the linear types (not away from horizontal or vertical while a
// dimension system drives through it), within radius and diameter, and
// never from an angle or an intersection line.
bool is_compatible_type_change(int from, int to, bool linked_to_system);

// The enabling of the dialog's left half.
struct LocationControls {
    bool xy = true, yz = true, xz = true, defined = true;
    bool offset_label = true, offset_edit = true, offset_spin = true, offset_pick = true;
    bool show_plane = true;
    bool plane_pick = false;
    bool text = true;           // the text edit
    bool start_and_end = true;  // the "Start and end point" check
};
LocationControls location_controls(int type, int location, bool flat_pattern_view, bool dimension_shown);

}  // namespace dialogs
