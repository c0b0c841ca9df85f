#pragma once

#include "platform/kernel/bb/kernel_errors.h"

#include <string>

// The operations refuse what they cannot build from with one error code and a
// detail that names what is wrong.
[[noreturn]] inline void bad_argument(const std::string& what) { sys_error(KERN_BAD_ARGUMENT, what); }
