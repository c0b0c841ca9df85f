/*
 * Turns a dialog's values into one builder call held as data. The kind lists its possible
 * builders; chosen_builder picks one by index, and resolve then converts that builder's argument
 * specs one by one, in their listed order.
 */
#include "dialogs/pipes/pipe_builder_call.h"

namespace pipe_dialogs {
namespace {

// The result is an index into the kind's builders, so their order in the kind table must match the
// cases here.
std::size_t chosen_builder(const PipeValues& v) {
    switch (v.kind().choice) {
    case BuilderChoice::only: return 0;
    case BuilderChoice::round_or_elliptic:
        // Exactly 1 means round; any other ratio, however close, is elliptic.
        return v.real("m_dblPipeNo05MajorMinor") == 1.0 ? 0 : 1;
    case BuilderChoice::full_round_or_not: {
        const double lb = v.real("m_dblPipeRecRecLengthBot");
        const double wb = v.real("m_dblPipeRecRecWidthBot");
        const double rb = v.real("m_dblPipeRecRecRadiusBot");
        const double lt = v.real("m_dblPipeRecRecLengthTop");
        const double wt = v.real("m_dblPipeRecRecWidthTop");
        const double rt = v.real("m_dblPipeRecRecRadiusTop");
        // Both ends must qualify. Radius 10, width 20 and length 50 do; length 20 does not, since
        // the length must be greater.
        const bool full_round = wb == 2.0 * rb && wt == 2.0 * rt && lb > 2.0 * rb && lt > 2.0 * rt;
        return full_round ? 1 : 0;
    }
    }
    return 0;
}

BuilderArgument resolve(const PipeValues& v, const BuilderArgumentSpec& spec) {
    switch (spec.form) {
    case ArgumentForm::value: {
        const PipeValueSpec* value = find_value(v.kind(), spec.value);
        // The role decides between int and double in the variant; a value without a spec is read
        // as real.
        if (value && value->role != ValueRole::real) return v.integer(spec.value);
        return v.real(spec.value);
    }
    // A value of 4 gives 0.25; zero must have been ruled out beforehand.
    case ArgumentForm::reciprocal: return 1.0 / v.real(spec.value);
    case ArgumentForm::real_constant: return spec.constant;
    case ArgumentForm::int_constant: return static_cast<int>(spec.constant);
    case ArgumentForm::split_array: {
        std::vector<bool> flags;
        flags.reserve(spec.flags.size());
        for (std::string_view flag : spec.flags) flags.push_back(v.integer(flag) != 0);
        return flags;
    }
    }
    return 0.0;
}

}  // namespace

PipeBuilderCall resolve_builder_call(const PipeValues& values) {
    // at throws if the kind has no builder at the chosen index.
    const BuilderSpec& spec = values.kind().builders.at(chosen_builder(values));
    PipeBuilderCall call{spec.builder, {}};
    call.arguments.reserve(spec.arguments.size());
    for (const BuilderArgumentSpec& argument : spec.arguments) call.arguments.push_back(resolve(values, argument));
    return call;
}

}  // namespace pipe_dialogs
