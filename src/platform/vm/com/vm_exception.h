#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/vm/com/guid.h"

// Kinds of the layer's exception that callers test.
enum vm_error_kind : int {
    vm_error_general = 0,
    vm_error_missing_interface = 6,  // a needed interface is not answered
    vm_error_create_failed = 7,      // the class factory could not make a component
};

class vm_exception : public std::runtime_error {
public:
    vm_exception(int kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
    int kind() const { return kind_; }

private:
    int kind_;
};

// Raises the layer's exception.
[[noreturn]] void vm_throw(int kind, const std::string& text);

// Writes a line to the debugger output (standard error unless a sink is set).
void vm_debug_output(std::string_view text);
// Routes the debugger output, e.g. into a test's capture; an empty sink restores stderr.
void vm_set_debug_output_sink(void (*sink)(std::string_view text));

// Reports a failed creation by writing the class id as "GUID = 0x%08lx, ...".
void OutputDebugStringCreateInstanceFailed(const vm_guid& clsid);
