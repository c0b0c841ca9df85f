/*
 * Gives every outcome constructed with a nonzero error an error_info, made from the code if none
 * is passed, so message() can dereference it.
 */
#include "platform/kernel/bb/outcome.h"

outcome::outcome(err_mess_type error, error_info_ptr info) : error_(error), info_(std::move(info))
{
    if (error_ != 0 && !info_)
        info_ = std::make_shared<error_info>(error_);
}

std::string outcome::message() const { return ok() ? std::string() : info_->error_message(); }

outcome make_failure(err_mess_type code, const std::string& detail)
{
    return outcome(code, std::make_shared<error_info>(code, detail));
}
