#pragma once
// Texts of DXF files and of the DXF settings presets are single bytes of the
// Windows-1252 code page; the program's own texts are UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace export_dxf {

// UTF-8 to Windows-1252. A character the code page lacks (and any byte that
// is not UTF-8) becomes "?"; each such character is appended to unmapped in
// UTF-8 (or as "\xNN" for a stray byte).
std::string utf8_to_cp1252(std::string_view text, std::vector<std::string>* unmapped = nullptr);
// Windows-1252 to UTF-8; the five bytes the code page leaves undefined pass
// as the control characters of the same number.
std::string cp1252_to_utf8(std::string_view text);
// A text read from a file that may be of either: valid UTF-8 is kept,
// anything else is read as Windows-1252.
std::string file_text_to_utf8(std::string_view text);

}  // namespace export_dxf
