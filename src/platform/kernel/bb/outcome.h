#pragma once

#include "platform/kernel/bb/kernel_errors.h"

#include <string>
#include <vector>

// The result of a kernel operation: error number 0 for success, otherwise
// the number and its error information. Warnings (for instance record types
// skipped while reading a file) travel with either result.
class outcome {
public:
    outcome(err_mess_type error = 0, error_info_ptr info = nullptr);

    bool ok() const { return error_ == 0; }
    err_mess_type error_number() const { return error_; }
    const error_info* get_error_info() const { return info_.get(); }
    const error_info_ptr& error_info_ref() const { return info_; }
    // The full message: the error text and its detail, or "" when ok.
    std::string message() const;

    const std::vector<std::string>& warnings() const { return warnings_; }
    void add_warning(std::string text) { warnings_.push_back(std::move(text)); }

private:
    err_mess_type error_;
    error_info_ptr info_;
    std::vector<std::string> warnings_;
};

// Builds a failed outcome with a detail text.
outcome make_failure(err_mess_type code, const std::string& detail);
