#pragma once

// Clean-up of bodies that come from outside the feature modelling: the
// colours imported models carry, and faces the kernel can merge. With the
// redraw flag set a changed body is drawn again through the shell.

class BODY;
class PART;

// Removes the first RGB and the first colour-index attribute of every lump
// and face of every body of the kernel part.
void remove_part_colour_attributes(PART* part, bool redraw);
void remove_body_colour_attributes(BODY* body, bool redraw);
// Merges the faces that lie on one surface and the edges that then run on in
// one curve; false (nothing redrawn) when the kernel refuses.
bool merge_body_faces(BODY* body, bool redraw);
