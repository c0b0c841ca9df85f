#pragma once
// Number conversions that always use the C locale ("." as decimal point),
// whatever locale the process or Qt has set: settings and files must read the
// same on every machine.

#include <string>
#include <string_view>

namespace services {

// Like the C library's atof: leading blanks skipped, the longest number prefix
// converted, 0 when there is none.
double c_atof(std::string_view text);
// Like atoi, but clamped to the int range instead of overflowing.
int c_atoi(std::string_view text);

// printf-style formatting in the C locale.
std::string c_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace services
