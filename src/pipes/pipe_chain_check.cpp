#include "pipes/pipe_chain_check.h"

#include "pipes/pipe_entities.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/sat/sat_file.h"

#include <string>
#include <unordered_set>

namespace pipes {

namespace {

outcome pipe_chain_refusal(const sat_restore_report& read, const ENTITY* at, const std::string& what)
{
    const int index = read.all.lookup(at);
    std::string text = "pipe segment chain: " + what;
    if (index >= 0 && index < static_cast<int>(read.lines.size()))
        text = "line " + std::to_string(read.lines[static_cast<std::size_t>(index)]) + ": " + text;
    return make_failure(SAT_BAD_DATA, text);
}

}  // namespace

outcome check_restored_pipe_chains(const sat_restore_report& read)
{
    std::unordered_set<const ENTITY*> reached;
    for (ENTITY* e : read.all) {
        if (!is_pipe(e))
            continue;
        const auto* owner = static_cast<const pipe*>(e);
        if (owner->get_Body() != nullptr && owner->get_FirstSegment() != nullptr)
            return pipe_chain_refusal(read, owner, "the pipe has both a body and segments");
        const pipe_segment* before = nullptr;
        for (const pipe_segment* s = owner->get_FirstSegment(); s != nullptr; before = s, s = s->get_NextSegment()) {
            if (!reached.insert(s).second)
                return pipe_chain_refusal(read, s, "a segment is met twice");
            if (s->get_Owner() != owner)
                return pipe_chain_refusal(read, s, "a segment in the chain names another owner");
            if (s->get_PreviousSegment() != before)
                return pipe_chain_refusal(read, s, "a segment has a wrong back link");
        }
        if (before != owner->get_LastSegment())
            return pipe_chain_refusal(read, owner, "the chain does not end at its tail");
    }
    for (ENTITY* e : read.all) {
        if (!is_pipe_segment(e))
            continue;
        const auto* s = static_cast<const pipe_segment*>(e);
        if (s->get_Owner() == nullptr)
            return pipe_chain_refusal(read, s, "a segment has no owner");
        if (reached.count(s) == 0)
            return pipe_chain_refusal(read, s, "a segment is not in its owner's chain (the chain loops)");
    }
    return outcome();
}

}  // namespace pipes
