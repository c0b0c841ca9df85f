#pragma once
// The loop completion of a circular cylinder, run after the curve stages of
// each pass. The cut at the start angle may run through the face: the part
// beyond it then lies at the end edge x = L and is moved back by L, so the
// face comes out in one piece; a face closing around the axis (a tube)
// keeps the cut and gets straight seam edges. Pass 1 measures the sweep,
// takes the K-factor and resizes the development; pass 2 joins lines the
// cut had split, mirrors the pattern for the inner skin and makes the bend
// data.

#include <functional>

#include "unfold/conical/conical_case.h"

CompletionResult complete_cylinder_loop(ConicalDevelopState& state);

// The same completion for any cylinder cut open along a generator, x the
// developed length around it: what differs between the circular and the
// elliptical section.
struct CutOpenRules {
    bool measures_sweep;           // pass 1 measures the developed angle
    const char* odd_seam_message;  // shown when a tube's seam points do not pair up
    bool odd_seam_fails;           // ... and the development stops
    bool (*end_of_pass1)(ConicalDevelopState&);
    void (*bend_data)(ConicalDevelopState&);
    void (*map_pair)(ConicalDevelopState&);
};
CompletionResult complete_cut_open_loop(ConicalDevelopState& state, const CutOpenRules& rules);

// End of pass 1: the K-factor of the bend (compensation, wanted values) and
// the developed length of pass 2, the pass-1 lists carried to it. False,
// with state.error and a message, for a K-factor that cannot be used.
bool apply_cylinder_compensation(ConicalDevelopState& state);

// Pass 2: the bending information of the developed face and the images of
// the caller's pair of points.
void make_cylinder_bend_data(ConicalDevelopState& state);
void map_cylinder_pair(ConicalDevelopState& state);

// Pass 2: each marked bend line of the surface that develop(index, q1, q2)
// lays flat is mirrored for the inner skin, trimmed to the pattern and added
// to bending with the given radius.
void add_surface_bend_lines(ConicalDevelopState& state, GeBendingInformation& bending, double radius,
                            const std::function<bool(int, GePoint4&, GePoint4&)>& develop);
