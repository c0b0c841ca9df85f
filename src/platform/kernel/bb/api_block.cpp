#include "platform/kernel/bb/api_block.h"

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
        // An exception that is not a standard one is passing through: roll
        // back, so that no transaction stays open behind it.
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
