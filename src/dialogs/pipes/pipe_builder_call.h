#pragma once
// One call of a pipe builder as data: which builder and its arguments in the
// builder's order, resolved from a dialog's values. The builders are reached
// through PipeBuilders, so a test can record the calls OK makes and the
// dialogs never name a kernel type.

#include "dialogs/pipes/pipe_values.h"

#include <variant>
#include <vector>

namespace pipe_dialogs {

// A double, an int, or a split array (one flag per mark, true where split).
using BuilderArgument = std::variant<double, int, std::vector<bool>>;

struct PipeBuilderCall {
    PipeBuilderId builder;
    std::vector<BuilderArgument> arguments;
};

// The builder OK calls for values and its arguments, after the checks passed.
PipeBuilderCall resolve_builder_call(const PipeValues& values);

class PipeBuilders {
public:
    virtual ~PipeBuilders() = default;
    // True when the builder made the pipe in the active model.
    virtual bool build(const PipeBuilderCall& call) = 0;
};

// The pipe body builders of the pipes library.
class KernelPipeBuilders final : public PipeBuilders {
public:
    bool build(const PipeBuilderCall& call) override;
};

}  // namespace pipe_dialogs
