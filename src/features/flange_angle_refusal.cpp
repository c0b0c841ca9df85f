#include "features/flange_angle_refusal.h"

namespace {

// The angles a flange takes, as its bend's angle and the check of walls
// folded back past a half turn allow them.
constexpr const char* angles_taken =
    "A flange takes any angle below 180 degrees, and beyond 180 as far as its wall clears its bend and the plate "
    "(359.999 degrees at most).";

}  // namespace

std::string flange_half_turn_refusal()
{
    return std::string("A flange cannot be bent to 180 degrees: folded flat onto its plate, it would leave its "
                       "sketch no side of the bend line to stand on. ") +
           angles_taken;
}

std::string flange_half_turn_refusal(const std::string& bend, const std::string& sketch)
{
    return "The flange on the bend \"" + bend +
           "\" cannot be bent to 180 degrees: folded flat onto its plate, it would leave its sketch \"" + sketch +
           "\" no side of the bend line to stand on. " + angles_taken;
}
