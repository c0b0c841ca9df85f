#pragma once
// Whether two faces of a flat pattern lie over one another. Faces that only
// share an edge or touch at a corner do not; an overlap must have some
// area. Only the outer outlines are compared: a face lying inside another
// face's hole counts as overlapping it.

class GePlaneSurface;

namespace unfold_workflow {

// tolerance: how far an outline may reach into the other before it counts.
bool flat_faces_overlap(const GePlaneSurface& a, const GePlaneSurface& b, double tolerance);

}  // namespace unfold_workflow
