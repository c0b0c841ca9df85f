#pragma once

// The journalled creation of the pipe entities. Each runs in its own kernel
// transaction (nested in a builder's when called from one) and records no
// history event: the pipes keep their own undo.

#include "platform/kernel/bb/outcome.h"

class BODY;

namespace pipes {

class pipe;
class pipe_segment;

// A new empty pipe (side 1, thickness 0, flag false, no body, no segments).
// A failure is reported as one: out stays null.
outcome api_qvl_create_pipe(pipe** out);

// A new segment at the tail of the owner's chain holding the body, which
// gets an entitymap naming the segment.
outcome api_qvl_create_pipe_segment(pipe* owner, BODY* body, pipe_segment** out);

}  // namespace pipes
