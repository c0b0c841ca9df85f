#pragma once
// The first design of the program-as-a-process tests, as step files of real
// clicks and typing (src/shell/frame/ui_step_script.h): a plate through
// Sketch and a flange on its front edge.

namespace shell_test {

// Sketch > Rectangle 100 x 60, thickness 2: the plate's corner at the origin,
// its top face at z 2, drawn while the sketch runs. Close ends the sketch.
inline constexpr const char* plate_steps = "click Sketch\n"
                                           "click rectangle\n"
                                           "type length 100\n"
                                           "type width 60\n"
                                           "type thickness 2\n"
                                           "click OK\n"
                                           "expect-drawn 0 0 0 100 60 2\n"
                                           "click Close\n";

// Seen in the first 3D view, a flange picked on the plate's front edge,
// Length 30 typed, relief "None" and align "Outside" as they come: the
// relief sets the plate's front back by r + t = 4, and the flange stands up
// with its outer face on the picked edge (y 0 to 2).
inline constexpr const char* flange_steps = "click Flange\n"
                                            "hover 50 0 2\n"
                                            "pick 50 0 2\n"
                                            "type edit1853 30\n"
                                            "click Apply\n"
                                            "click Done\n"
                                            "expect-drawn 0 0 0 100 60 2\n"
                                            "expect-drawn 50 1 15\n"
                                            "expect-drawn 10 1 25\n";

}  // namespace shell_test
