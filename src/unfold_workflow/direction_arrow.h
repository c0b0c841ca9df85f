#pragma once
// The double-headed arrow that shows the unfold direction of a face: a
// kernel body of its own, made on first use and placed on the face. It
// belongs to no part and goes through no journalled operation, so it is
// never saved with the model and never appears in the undo history; the
// sheet shows it as a display object only.

#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

class BODY;
class ENTITY;
class FACE;

namespace unfold_workflow {

class DirectionArrow {
public:
    DirectionArrow() = default;
    ~DirectionArrow();
    DirectionArrow(const DirectionArrow&) = delete;
    DirectionArrow& operator=(const DirectionArrow&) = delete;

    // Stands the arrow at the origin, pointing along the direction (both
    // heads point that way), scale long per unit of its own two-unit shaft.
    // False when the body cannot be made or the direction is zero.
    bool Place(const SPAposition& origin, const SPAvector& direction, double scale);
    // Shrinks the arrow to nothing at the model origin (it stays pickable
    // by no one); the body is kept for the next Place.
    void Hide();
    bool IsShown() const { return shown_; }

    // Null until the first Place.
    BODY* Body() const { return body_; }
    const std::vector<FACE*>& Faces() const { return faces_; }
    bool Owns(const ENTITY* face) const;
    // The placement of the last Place (identity before).
    const SPAtransf& Placement() const { return placement_; }

private:
    bool Make();
    void Apply(const SPAtransf& placement);

    BODY* body_ = nullptr;
    std::vector<FACE*> faces_;
    SPAtransf placement_;
    bool shown_ = false;
};

// The arrow's size: for kinds 1 and 2 the view's extent times the Unfolder
// direction size in percent, else 1.
double GetDirectionArrowScale(int kind, double camera_extent, int direction_size);

}  // namespace unfold_workflow
