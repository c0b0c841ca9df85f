#pragma once

#include <optional>
#include <string>

// Lists in a STEP file nest a few levels deep (a B-spline's control points
// are a list of lists). The engine's parser follows nesting by recursion, so
// a damaged or hostile file nested many thousand deep runs it out of stack,
// which no handler can catch. The file is therefore measured first.
inline constexpr int deepest_step_list = 64;

// The refusal ("line N: lists nested deeper than 64") when a list in the
// STEP file at path nests deeper than deepest_step_list, or the file cannot
// be read; nothing when the file may go to the engine. Text in quotes and
// comments is passed over.
std::optional<std::string> step_nesting_fault(const std::string& path);
