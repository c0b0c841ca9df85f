#include "platform/kernel/bb/api_block.h"

#include <Standard_DomainError.hxx>
#include <Standard_Failure.hxx>
#include <Standard_RangeError.hxx>

#include <cxxabi.h>

void push_warning_sink(std::vector<std::string>* sink);
void pop_warning_sink();

api_block::api_block() : logging_was_on_(logging_opt_on())
{
    set_global_error_info(nullptr);
    api_bb_begin(true);
    saved_mark_.begin();  // the enclosing mark, put back when the block is gone
    error_begin();
    get_error_mark().buffer_init = true;
    push_warning_sink(&warnings_);
}

api_block::~api_block()
{
    if (!ended_) {
        // Something passes through that the block must not stop (a thread's
        // forced unwinding): roll back, so that no transaction stays open
        // behind it.
        pop_warning_sink();
        api_bb_end(outcome(API_FAILED));
        error_end();
    }
}

outcome api_block::caught(const acis_exception& e)
{
    set_global_error_info(e.info());
    return outcome(e.error_number(), e.info());
}

outcome api_block::caught(const std::exception& e)
{
    auto info = std::make_shared<error_info>(KERN_INTERNAL_ERROR, e.what());
    set_global_error_info(info);
    return outcome(KERN_INTERNAL_ERROR, info);
}

namespace {

// The geometry engine's failure in the kernel's words. Its range errors are
// faults of the algorithm; its other domain errors (a zero direction, an
// impossible construction) come from the values it was given.
error_info_ptr engine_failure_info(const Standard_Failure& f)
{
    const char* text = f.GetMessageString();
    std::string detail = "the geometry engine failed";
    if (text != nullptr && *text != '\0')
        detail += std::string(": ") + text;
    const bool bad_values =
        f.IsKind(STANDARD_TYPE(Standard_DomainError)) && !f.IsKind(STANDARD_TYPE(Standard_RangeError));
    return std::make_shared<error_info>(bad_values ? KERN_BAD_ARGUMENT : KERN_INTERNAL_ERROR, detail);
}

}  // namespace

outcome api_block::caught_current()
{
    error_info_ptr info;
    try {
        throw;
    } catch (const Standard_Failure& f) {
        info = engine_failure_info(f);
    } catch (abi::__forced_unwind&) {
        throw;  // a cancelled thread must go on unwinding
    } catch (...) {
        info = std::make_shared<error_info>(KERN_INTERNAL_ERROR, "an exception of an unknown type");
    }
    set_global_error_info(info);
    return outcome(info->error_number(), info);
}

void api_block::end(outcome& result)
{
    ended_ = true;
    pop_warning_sink();
    for (std::string& w : warnings_)
        result.add_warning(std::move(w));
    api_bb_end(result, true, !logging_was_on_);
    set_logging(logging_was_on_);
    error_end();
    if (acis_interrupted() && bb_depth() > 0)
        sys_error(result.error_number(), result.error_info_ref());
}
