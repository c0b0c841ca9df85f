#pragma once
// The faces of a parametric part that no sketch, flange bend or punch can
// express, made as the plain build makes them, so that the part still holds
// every face of the flat pattern: a developed bend that is no flange bend
// (its relief edges curved, say) becomes a bend feature, a flat whose
// outline is no profile a flat feature with its bend lines, and an opening
// neither a punch nor a cut-out sketch takes a flat that cuts. The loops'
// kernel edges are made for the one request and what no body took goes
// with it.

#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "unfold_workflow/attachment_edge.h"

class BODY;
class GePlaneSurface;
class feature;
class smpart;

namespace unfold_workflow {

// Hands back the kernel edges the surface's loops were made into: the
// splines forget the edges they made (a body took them or they go now), so
// making the loops again never deletes an edge twice, and every edge no
// body took is deleted.
void release_loop_edges(const GePlaneSurface& surface, std::vector<ENTITY_LIST>& loops);

// The kernel edges of a surface's loops (outer loop first) for one request,
// released (release_loop_edges) when it goes.
class SurfaceLoops {
public:
    explicit SurfaceLoops(const GePlaneSurface& surface);
    ~SurfaceLoops();
    SurfaceLoops(const SurfaceLoops&) = delete;
    SurfaceLoops& operator=(const SurfaceLoops&) = delete;

    // False when a loop could not be turned into edges.
    bool complete() const { return complete_; }
    const std::vector<ENTITY_LIST>& loops() const { return loops_; }

private:
    const GePlaneSurface& surface_;
    std::vector<ENTITY_LIST> loops_;
    bool complete_ = false;
};

// The references of the first two vertices of an outline body: where the
// openings of a face are tied to the object made for its outer loop. Both
// empty when the body has fewer than two vertices.
void first_two_references(const BODY* outline, VERTEX_REFERENCE& a, VERTEX_REFERENCE& b);

// The outer loop as a bend feature when the surface is a developed bend
// with somewhere to hang (the attachment, or for the first surface its own
// bend line), else as a flat feature that carries the surface's bend lines.
// Raises the kernel error of a failed creation.
feature* BuildPlainOuterLoop(smpart* part, const GePlaneSurface& surface, int index, const ENTITY_LIST& outer_loop,
                             Attachment attachment);

// A flat that cuts the opening's loop out of the plates, tied to the first
// two vertices of the reference body. Raises the kernel error of a failed
// creation.
feature* BuildCuttingFlat(smpart* part, const ENTITY_LIST& loop, const BODY* reference_body);

// The outline body of the object made for a surface's outer loop.
BODY* outline_body_of(feature* made);

}  // namespace unfold_workflow
