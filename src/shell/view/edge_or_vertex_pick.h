#pragma once
// The model edge or vertex under a pixel of a window, for a drag that drops
// a point onto the model (a flange offset line's origin): the edges the
// window draws are picked within the window's pick aperture, the nearest
// first (at one depth, the one nearest the cursor); the pick becomes that
// edge's end vertex when the vertex lies within the aperture too.

class ENTITY;
class SPAposition;
class vm_view;

namespace shell {

// The edge or vertex under (x, y) and the picked point on it in model
// coordinates: for an edge its point nearest the line of sight, for a
// vertex the vertex itself. Null, and the position untouched, when no
// edge is under the pixel.
ENTITY* edge_or_vertex_at(vm_view& view, int x, int y, SPAposition& position);

}  // namespace shell
