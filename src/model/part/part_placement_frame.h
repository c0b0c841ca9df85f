#pragma once

// The frame a part's coordinate system places the part in. The part keeps
// its coordinate system as a plain entity (the systems live above the part
// model), and reaches the frame through this mix-in.

#include "platform/kernel/math/spa_transf.h"

class ENTITY;

class part_placement_frame {
public:
    virtual ~part_placement_frame() = default;
    // Reads the positions the frame is snapped to again.
    virtual void update_Axes() = 0;
    // Local frame coordinates to model coordinates.
    virtual const SPAtransf& get_FrameTransform() const = 0;
};

inline part_placement_frame* as_part_placement_frame(ENTITY* e) { return dynamic_cast<part_placement_frame*>(e); }
