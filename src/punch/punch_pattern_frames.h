#pragma once
// The punches' answer to the circular pattern's question where its rings
// turn: the older punch and the version-2 punches give their sketch plane,
// measure origin and distances.

#include "features/pattern_source_frames.h"

class PunchPatternFrames : public PatternSourceFrames {
public:
    bool frame_of(const feature* source, PatternSourceFrame& frame) override;
};

// Installs the punches' answer (or, with remove, takes it away again).
void install_punch_pattern_frames(bool remove = false);
