#pragma once

// A text value of the per-user settings profile (where the program's
// registry values live), with a fallback.

#include <string>
#include <string_view>

// The text stored under the key path (the profile's section) and value
// name; the default text when either is empty, the value is absent or it
// does not fit the 1024-byte buffer the value has always been read into.
std::string read_registry_string(std::string_view key_path, std::string_view value_name, std::string_view default_text);
