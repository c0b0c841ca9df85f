#pragma once
// What a document window shows: the 3D model, the 2D flat patterns or the
// bend simulator. Display objects carry the display-type name of the kind of
// window they belong in; a window draws only the objects of its own kind.

namespace shell {

enum ViewDisplayType : int {
    view_flat_pattern = 2,
    view_model = 3,
    view_bend_simulator = 5,
};

// "Korvane_2D", "Korvane_3D" or "Korvane_VoraZuzulator"; any other kind
// counts as the model.
const char* view_display_type_name(int kind);
// The kind a display-type name stands for; 0 for other names.
int view_kind_of_name(const char* name);
// The window text the Flat Pattern and Model commands set; empty for the
// bend simulator, which never switches.
const char* view_window_text(int kind);

}  // namespace shell
