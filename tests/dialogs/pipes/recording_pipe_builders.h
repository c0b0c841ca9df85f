#pragma once
// A PipeBuilders that keeps every call and answers with a set result, so a
// test sees exactly which builder OK chose and what it was handed.

#include "dialogs/pipes/pipe_builder_call.h"

#include <vector>

namespace pipe_dialogs::testing {

class RecordingPipeBuilders final : public PipeBuilders {
public:
    bool build(const PipeBuilderCall& call) override {
        calls.push_back(call);
        return answer;
    }
    std::vector<PipeBuilderCall> calls;
    bool answer = true;
};

}  // namespace pipe_dialogs::testing
