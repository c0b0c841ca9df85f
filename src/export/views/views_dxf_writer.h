#pragma once

#include "platform/kernel/entity/entity_list.h"

#include <string>

// The views drawing as DXF Release 12 text: the flat-pattern writer's header
// and line-type table in its views mode, then one LINE, ARC or CIRCLE per
// drawing element (IHL_SEGMENT, ihl_arc, ihl_circle; others are passed over),
// all on layer "0", CONTINUOUS when visible and HIDDEN when hidden. Hidden
// elements are left out, taking no handle, unless hidden_lines is set;
// handles count from 1 in every file. Line ends are CR LF, numbers "%.16f"
// in the C locale.
std::string HiddenLineDxfText(const ENTITY_LIST& elements, bool hidden_lines);

// Writes that text to path in one go: the file appears complete or not at
// all, and an existing file is left as it was when writing fails. False for
// an empty list, an empty path or a failed write. The list and its entities
// are left unchanged.
bool WriteHiddenLineDxf(const ENTITY_LIST& elements, std::string path, bool hidden_lines);
