/*
 * Creates pipes and pipe segments inside api_run, so that an error raised halfway comes back as a
 * failed outcome. Both functions clear the caller's pointer first and fill it only after success.
 * A segment needs an existing pipe, so the pipe is made first.
 */
#include "pipes/pipe_create_operations.h"

#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "pipes/pipe_entities.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"

namespace pipes {

outcome api_qvl_create_pipe(pipe** out)
{
    if (out == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no place for the new pipe");
    *out = nullptr;
    pipe* made = nullptr;
    const outcome result = api_run([&] { made = new pipe(); });
    if (!result.ok())
        return result;
    if (made == nullptr)
        return make_failure(API_FAILED, "the pipe could not be created");
    *out = made;
    return result;
}

outcome api_qvl_create_pipe_segment(pipe* owner, BODY* body, pipe_segment** out)
{
    if (out == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no place for the new pipe segment");
    *out = nullptr;
    if (owner == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "a pipe segment needs its pipe");
    pipe_segment* made = nullptr;
    const outcome result = api_run([&] {
        made = new pipe_segment(owner, body);
        // The body may be null; the segment then joins the chain without an entitymap.
        if (body != nullptr) {
            entitymap* map = nullptr;
            const outcome mapped = api_qvl_create_entitymap(&map, body, made);
            // Raised rather than returned, because a return would leave only the lambda and the
            // failure would be lost.
            if (!mapped.ok())
                sys_error(mapped.error_number(), mapped.error_info_ref());
        }
    });
    if (!result.ok())
        return result;
    *out = made;
    return result;
}

}  // namespace pipes
