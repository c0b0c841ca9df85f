#pragma once
// What a DXF layer name may hold. Other programs reject layer names with
// blanks, punctuation of the name syntax or characters of another code page,
// so the Lines and Text Settings dialog refuses them before they reach a
// file: at most 31 characters, none of the 37 forbidden ones, all in
// Windows-1252 (the file's code page).

#include <string>
#include <string_view>

namespace dialogs {

enum class LayerNameVerdict { valid, empty, too_long, invalid_character };

inline constexpr std::size_t longest_layer_name = 31;

// The 37 forbidden characters, in the order the message lists them (UTF-8).
std::string_view forbidden_layer_name_characters();

// name is UTF-8.
LayerNameVerdict judge_layer_name(std::string_view name);

// A text setting that reads back as a preset header ("$$" at both ends) or
// holds a line break cannot be stored in the presets file.
bool is_storable_setting_text(std::string_view text);

}  // namespace dialogs
