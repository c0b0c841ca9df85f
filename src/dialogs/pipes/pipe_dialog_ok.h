#pragma once
// What OK of a pipe dialog does once its fields are transferred: the checks
// in order with one message for the first failure, the builder under the wait
// cursor, and only after a built pipe the window position and the values in
// the profile. Kept apart from the window so the whole road is testable
// without one.

#include "dialogs/pipes/pipe_builder_call.h"
#include "dialogs/pipes/pipe_checks.h"
#include "platform/services/settings_profile.h"

namespace pipe_dialogs {

enum class PipeOkOutcome {
    refused,       // a check failed; its message was shown, nothing saved
    build_failed,  // the builder answered false; 61697 shown, nothing saved
    built          // values and position saved; the dialog may close
};

PipeOkOutcome accept_pipe_values(const PipeValues& values, PipeBuilders& builders,
                                 services::DialogPosition window_position,
                                 const SaddleSmallestAngle& saddle_angle = {});

}  // namespace pipe_dialogs
