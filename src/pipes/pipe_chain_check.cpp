/*
 * Follows the segment chain of each pipe in a freshly read model and stops at the first fault. One
 * set of met segments serves all the pipes, so a last pass over the segments can tell which ones
 * no chain came to. The links are only read here and must be rebuilt beforehand.
 */
#include "pipes/pipe_chain_check.h"

#include "pipes/pipe_entities.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/sat/sat_file.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace pipes {

namespace {

outcome pipe_chain_refusal(const sat_restore_report& read, const ENTITY* at, const std::string& what)
{
    const int index = read.all.lookup(at);
    std::string text = "pipe segment chain: " + what;
    // An entity without a known line gets the bare message.
    if (index >= 0 && index < static_cast<int>(read.lines.size()))
        text = "line " + std::to_string(read.lines[static_cast<std::size_t>(index)]) + ": " + text;
    return make_failure(SAT_BAD_DATA, text);
}

}  // namespace

outcome check_restored_pipe_chains(const sat_restore_report& read)
{
    // One walk over the model picks out its pipes and segments (in file
    // order): a large model is far bigger than the caches, and each walk
    // over all it holds costs a fetch of every entity.
    std::vector<const pipe*> pipes;
    std::vector<const pipe_segment*> segments;
    for (const ENTITY* e : read.all) {
        if (is_pipe(e))
            pipes.push_back(static_cast<const pipe*>(e));
        else if (is_pipe_segment(e))
            segments.push_back(static_cast<const pipe_segment*>(e));
    }
    std::unordered_set<const ENTITY*> reached;
    reached.reserve(segments.size());
    for (const pipe* owner : pipes) {
        // With a body set, pipe::erase and get_Bodies do not look at the segments.
        if (owner->get_Body() != nullptr && owner->get_FirstSegment() != nullptr)
            return pipe_chain_refusal(read, owner, "the pipe has both a body and segments");
        const pipe_segment* before = nullptr;
        for (const pipe_segment* s = owner->get_FirstSegment(); s != nullptr; before = s, s = s->get_NextSegment()) {
            // Without this test the walk along a looping chain would not end.
            if (!reached.insert(s).second)
                return pipe_chain_refusal(read, s, "a segment is met twice");
            if (s->get_Owner() != owner)
                return pipe_chain_refusal(read, s, "a segment in the chain names another owner");
            if (s->get_PreviousSegment() != before)
                return pipe_chain_refusal(read, s, "a segment has a wrong back link");
        }
        // For an empty chain before is still null, so the tail must be null too.
        if (before != owner->get_LastSegment())
            return pipe_chain_refusal(read, owner, "the chain does not end at its tail");
    }
    for (const pipe_segment* s : segments) {
        if (s->get_Owner() == nullptr)
            return pipe_chain_refusal(read, s, "a segment has no owner");
        // Two segments linked in a ring have no null link, so neither tells its owner it is an
        // end: the pipe looks empty and the walk above misses them.
        if (reached.count(s) == 0)
            return pipe_chain_refusal(read, s, "a segment is not in its owner's chain (the chain loops)");
    }
    return outcome();
}

}  // namespace pipes
