#pragma once
// The walls over flange bends, as the sketches know them: the sketches'
// answer to the model's WallsOverBendsNeighbour, installed by the layers'
// start (when and why the model asks: model/objects/walls_over_bends_edit.h).
//
// A flange's rectangle hangs from its bend's far corner at the edge's end
// (its origin) and runs along the bend's far edge to the far corner at the
// edge's start; the bend carries it, in its flat's frame, wherever the far
// edge goes, and it keeps its height there. When the bend gets longer or
// shorter (a relief beside it set deeper or shallower by a radius, an angle,
// its depth or align mode, a later flange's relief; the bend's own width or
// reliefs), the rectangle kept its width and ran past the bend's other end
// or stopped short of it. Noted before such a change and fitted after it,
// it gets the length of its bend's far edge again: its far side (corners 1
// and 2) moves along its base by the difference, each point moved recorded
// (an arc between those corners goes along whole, an arc from one of them
// to corner 0 or 3 follows its ends, keeping its radius and its side); its
// height and its other side stay. A redo sets the recorded corners before
// its regeneration carries the outline into the frame the change gives the
// wall, so each move is recorded to where it stands in the frame noted.
// A wall on the edge of another wall follows that wall's new width in turn.
//
// Only rectangles whose base spanned their bend's far edge exactly when
// noted are fitted: a rectangle drawn or edited otherwise stays as it is.
//
// A wall can no longer stand over its bend when the bend is left no length
// under it (a relief set so deep beside it that it eats the bend's edge) or
// cannot be rebuilt, and a flange keeps no straight wall when its length
// line no longer reaches beyond its bend (a radius that takes the whole
// flange length): the fit answers why, for the edit to be refused.

#include <memory>

#include "model/neighbours/walls_over_bends_neighbour.h"

class WallsOverBendsAnswer : public WallsOverBendsNeighbour {
public:
    std::unique_ptr<NotedWalls> note_walls(smpart* part) override;
};
