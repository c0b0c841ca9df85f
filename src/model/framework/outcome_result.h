#pragma once

// Where a kernel `outcome` crosses into the layers above, it becomes the one
// result form they share. The model layer is the lowest that sees both the
// kernel and the services, so the bridge lives here and the services stay
// free of the kernel.

#include "platform/kernel/bb/outcome.h"
#include "platform/services/result.h"

namespace services {

// A failed outcome keeps its full message (the error text and its detail);
// its warnings stay with the outcome, for the caller to pass on if it wants.
inline Result from_outcome(const outcome& result)
{
    return result.ok() ? Result::success() : Result::failure(result.message());
}

}  // namespace services
