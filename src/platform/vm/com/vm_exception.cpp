/*
 * Raises the layer's exception and sends debug lines to one process-wide sink, or to standard
 * error while none is set; a failed creation is reported the same way.
 */
#include "platform/vm/com/vm_exception.h"

#include <cstdio>

namespace {
void (*debug_sink)(std::string_view) = nullptr;
}

void vm_throw(int kind, const std::string& text) { throw vm_exception(kind, text); }

void vm_set_debug_output_sink(void (*sink)(std::string_view)) { debug_sink = sink; }

void vm_debug_output(std::string_view text)
{
    if (debug_sink) {
        debug_sink(text);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void OutputDebugStringCreateInstanceFailed(const vm_guid& clsid) { vm_debug_output(vm_guid_report_text(clsid)); }
