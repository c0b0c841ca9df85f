#pragma once
// Starting and stopping the kernel's interactive hidden-line component. It
// must run before hidden-line views are computed and be stopped before the
// kernel shuts down; one program-wide flag (services::is_hidden_line_initialized)
// keeps it from being started twice or stopped when it never ran.

#include <functional>

#include "platform/kernel/bb/outcome.h"

// The two kernel calls behind the operations; tests hand in their own to see
// how often the kernel is asked and to make a start fail.
struct HiddenLineKernelCalls {
    std::function<outcome()> start;
    std::function<outcome()> stop;
};

// The kernel's own calls.
HiddenLineKernelCalls kernel_hidden_line_calls();

// 1 when the component runs afterwards; 0 when the kernel could not start it
// (the user has been told by a message box).
int initialize_interactive_hidden_line();
int initialize_interactive_hidden_line(const HiddenLineKernelCalls& kernel);

// 1 when the component was not running or stopped; 0 when the kernel's stop
// failed. Either way the component counts as stopped afterwards.
int terminate_interactive_hidden_line();
int terminate_interactive_hidden_line(const HiddenLineKernelCalls& kernel);
