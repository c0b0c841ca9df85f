#pragma once

// The one result form of every operation above the kernel that can fail or
// be cancelled: opening a file, unfolding, building a part, exporting. The
// kernel keeps its own `outcome`; a caller that gets one turns it into a
// Result with from_outcome() (model/framework/outcome_result.h) at the layer
// boundary.
//
// A failed or cancelled operation leaves what it worked on as it was; the
// message is the text the user is shown, complete in itself.

#include <functional>
#include <string>
#include <utility>

namespace services {

class Result {
public:
    static Result success() { return Result(State::ok, {}); }
    static Result failure(std::string message) { return Result(State::failed, std::move(message)); }
    // The user stopped the operation; nothing was changed and nothing is to
    // be reported.
    static Result cancelled() { return Result(State::cancelled, {}); }

    bool ok() const { return state_ == State::ok; }
    bool was_cancelled() const { return state_ == State::cancelled; }
    bool failed() const { return state_ == State::failed; }
    // The failure's text; empty when ok or cancelled.
    const std::string& message() const { return message_; }

private:
    enum class State { ok, failed, cancelled };
    Result(State state, std::string message) : state_(state), message_(std::move(message)) {}
    State state_;
    std::string message_;
};

// One step of a long operation: its stage as the user reads it ("Analysis",
// "Flat pattern", "Writing") and how far it is. The callback answers false
// to cancel; the operation then stops at its next step and returns
// Result::cancelled().
struct ProgressStep {
    std::string stage;
    int done = 0;
    int total = 0;
};
using ProgressCallback = std::function<bool(const ProgressStep&)>;

}  // namespace services
