#pragma once

// Gives a document's tool manager the trim tool (tool 26) with its Trim
// objects dialog, made on the first activation, and its own source and
// cutter highlight materials.

class vm_qvl_tool_manager;

namespace shell {

class DocumentDisplay;

void add_trim_tool(DocumentDisplay& display, vm_qvl_tool_manager& tools);

}  // namespace shell
