#pragma once
// The formed bodies of the punch kinds that form an elongated region of the
// sheet: the obround dimple, the closed-end and the open-end louvres. Built in the form frame
// of the revolved kinds (revolved_forms.h), the long side along x, centred
// and unturned; with pop_down clear the mirror image in the mid-plane
// z = -t/2. A refused input leaves out untouched (callers preset it to
// null); a failing kernel step sets out to null and leaves nothing behind.

class BODY;

namespace punch::forms {

// A channel of circular section, depth h and width W, along x over the
// straight length L; with ends set it is closed by two half-turned ends
// (overall length L + W). A depth of half the width or more is built just
// short of a half circle.
void build_dimple_obround_form(double length, double width, double depth, double thickness, bool ends, bool pop_down,
                               BODY*& out);
// A tongue pressed down inside a D-shaped region X by Y, cut free along
// its straight front edge y = -Y/2 and deepest there, rising to the rim in
// a circular arc; the depth is taken into [t, Y].
void build_louver_1_form(double length, double width, double depth, double thickness, bool pop_down, BODY*& out);
// A flat tongue of size X by Y hinged along y = Y/2 and bent down until its
// free edge reaches the depth h; each end of the free edge moves in by
// Y tan(A) (A in degrees).
void build_louver_2_form(double length, double width, double angle_degrees, double depth, double thickness,
                         bool pop_down, BODY*& out);

}  // namespace punch::forms
