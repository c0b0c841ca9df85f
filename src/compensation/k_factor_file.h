#pragma once
// K-factor table files (".kkf"): leading comment lines beginning with ";", a
// header line of bend angles, one line per r/t ratio with its K-factors, and
// a closing line beginning with ";" after which everything is free text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compensation/file_error.h"
#include "compensation/k_factor_grid.h"

namespace compensation {

// At most this many bend angles are read from a header line.
inline constexpr std::size_t max_k_factor_columns = 80;

// The numbers of a line by the files' rule: a number begins after a blank or a
// tab (the line counts as starting after one) at a digit, "-" or "."; a "$"
// right after the blank is skipped; a number glued to the one before it is
// not seen. At most max_count numbers.
std::vector<double> parse_number_line(std::string_view line, std::size_t max_count);

// The table of a file's bytes. A file that lacks its header, its rows or its
// closing comment line, has a short row, a value of 1e9 or more in size, or
// angles or ratios that fall, is refused with the line at fault.
std::optional<KFactorGrid> read_k_factor_table(std::string_view bytes, FileError* error = nullptr);

// The file's bytes with its header and rows replaced by the grid's values
// ("  %g" per angle; "%.3f" per ratio and "  %.3f" per K-factor); the leading
// comments and everything from the closing comment line on are kept byte for
// byte. Nothing when the old file has no table to replace.
std::optional<std::string> rewrite_k_factor_table(std::string_view old_bytes, const KFactorGrid& grid,
                                                  FileError* error = nullptr);

}  // namespace compensation
