#pragma once
// Rewrites applied to a file's text before it is read: the type names of
// records written by old model versions, and the unit of SAT files written
// in another unit than millimetres.

#include <optional>
#include <string>
#include <string_view>

// Model versions below 118 named some classes without the design layer, and
// below 144 the chains ended before "kvp". Only the records' type names are
// rewritten: names and other strings in the records (which SAT stores with
// their length) keep their bytes.
std::string rewrite_old_type_names(std::string_view text, int model_version);

// Millimetres per model unit stated by a SAT file's third line when it is a
// foreign unit (neither 1.0 nor the unset -1.0) and the file's save version
// is 200 or later; nothing otherwise. The reader applies it as a scale after
// the load so the part keeps its real size.
std::optional<double> foreign_sat_units(std::string_view text);
