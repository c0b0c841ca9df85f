#pragma once
// The punches' answers to the patterns: where a circular pattern's rings
// turn (the punch's sketch plane, measure origin and distances) and the
// outline a suppressed pattern shows at its instances. Installed by
// session::start_layers.

#include "features/pattern_source_frames.h"

class PunchPatternFrames : public PatternSourceFrames {
public:
    bool frame_of(const feature* source, PatternSourceFrame& frame) override;
    bool outline_of(feature* source, PatternSourceOutline& outline) override;
    bool extent_of(const feature* source, double degrees, double& along_x, double& along_y) override;
    bool flat_bodies_of(feature* source, ENTITY_LIST& copies) override;
};
