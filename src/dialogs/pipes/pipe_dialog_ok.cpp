#include "dialogs/pipes/pipe_dialog_ok.h"

#include "platform/services/messages.h"

namespace pipe_dialogs {

PipeOkOutcome accept_pipe_values(const PipeValues& values, PipeBuilders& builders,
                                 services::DialogPosition window_position, const SaddleSmallestAngle& saddle_angle) {
    if (const auto failure = first_failed_check(values, saddle_angle)) {
        services::message_box(failure->message);
        return PipeOkOutcome::refused;
    }
    bool built = false;
    {
        const services::WaitCursor wait;
        built = builders.build(resolve_builder_call(values));
    }
    // The wait cursor is off before any message, so the box is not shown
    // under an hourglass.
    if (!built) {
        services::message_box(61697);
        return PipeOkOutcome::build_failed;
    }
    services::save_dialog_position(values.kind().position_name, window_position);
    save_pipe_values(values);
    return PipeOkOutcome::built;
}

}  // namespace pipe_dialogs
