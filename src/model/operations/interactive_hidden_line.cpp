#include "model/operations/interactive_hidden_line.h"

#include "platform/kernel/modeling/modeling_options.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"

HiddenLineKernelCalls kernel_hidden_line_calls()
{
    return {[] { return api_initialize_interactive_hidden_line(); },
            [] { return api_terminate_interactive_hidden_line(); }};
}

int initialize_interactive_hidden_line() { return initialize_interactive_hidden_line(kernel_hidden_line_calls()); }

int initialize_interactive_hidden_line(const HiddenLineKernelCalls& kernel)
{
    if (services::is_hidden_line_initialized())
        return 1;
    const bool started = kernel.start && kernel.start().ok();
    services::set_hidden_line_initialized(started);
    if (!started) {
        services::message_box("ACIS Error: api_initialize_interactive_hidden_line() failed.", "Korvane",
                              services::MessageButtons::ok);
        return 0;
    }
    return 1;
}

int terminate_interactive_hidden_line() { return terminate_interactive_hidden_line(kernel_hidden_line_calls()); }

int terminate_interactive_hidden_line(const HiddenLineKernelCalls& kernel)
{
    if (!services::is_hidden_line_initialized())
        return 1;
    // Cleared before the kernel is asked: a failed stop still leaves the
    // component stopped as far as the program is concerned, so a later
    // start asks the kernel again.
    services::set_hidden_line_initialized(false);
    return kernel.stop && kernel.stop().ok() ? 1 : 0;
}
