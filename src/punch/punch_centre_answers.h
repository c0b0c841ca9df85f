#pragma once

// The punch features' answers to the sketches' questions about punch
// centres (sketch/punch_centres.h): the centre a kind gives (a stretched
// punch's true centre, whatever its insertion point), from the measure
// origin's position found at the punch's last regeneration.

#include "sketch/punch_centres.h"

namespace punch {

class PunchCentreAnswers final : public PunchCentres {
public:
    bool is_punch(const feature* f) override;
    bool centre(feature* punch, SPAposition& local) override;
    bool placed_centre(feature* punch, SPAposition& model) override;
};

}  // namespace punch
