#pragma once
// The checks OK runs on a pipe dialog's values, taken in the order of the
// kind's table; the first that fails is the one the user is told about.

#include "dialogs/pipes/pipe_values.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pipe_dialogs {

struct PipeCheckFailure {
    std::string_view value;  // the value the check is about
    int message_id = 0;      // 0 when the message is a text of its own
    std::string message;     // the text to show
};

// The saddle's smallest side angle in radians for the bottom and top
// diameters and the top's height, or nothing when there is none.
using SaddleSmallestAngle = std::function<std::optional<double>(double, double, double)>;

// The first failing check of values' kind, or nothing when all pass.
// saddle_angle answers the saddle's range check; without it the pipe
// builders' own computation is used.
std::optional<PipeCheckFailure> first_failed_check(const PipeValues& values,
                                                   const SaddleSmallestAngle& saddle_angle = {});

// The modelling kernel's absolute tolerance, which the saddle's height is
// compared with.
inline constexpr double modelling_tolerance = 1e-6;

}  // namespace pipe_dialogs
