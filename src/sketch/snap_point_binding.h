#pragma once

// Binding an edited sketch element to the snap point it was snapped to:
// the element's old snap points go (join corners aside, which belong to
// the join), undoably, and a copy of the one used, if any, is attached so
// that the element follows that point from then on.

class ENTITY;
class feature;
class snap_point;

// The copy attached to owner, or null when nothing was used or the kind
// cannot be copied.
snap_point* rebind_snap_point(ENTITY* owner, snap_point* used, feature* sketch);
