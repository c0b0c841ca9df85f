#pragma once

// The unfold's question "which pipe made this body, and how thick?",
// answered from the pipe entities through the body's entity map. Installed
// by start_layers().

#include "unfold/engine/opposite_face_thickness.h"

namespace session {

class PipeThicknessOfLayers final : public PipeBodyThickness {
public:
    std::optional<double> pipe_thickness_of_body(const BODY* body) override;
};

}  // namespace session
