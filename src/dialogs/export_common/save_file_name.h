#pragma once
// The Save-As question of the flat-pattern and drawing exports: one file
// name, proposed and typed by the user, with the format's extension added
// when the user left it off.

#include <optional>
#include <string>

class QWidget;

namespace dialogs {

// filter: the dialog's name filters joined by ";;" (the first one shown);
// default_suffix without its dot. Nothing on Cancel.
std::optional<std::string> ask_save_file_name(QWidget* parent, const std::string& proposal, const std::string& filter,
                                              const std::string& default_suffix);

}  // namespace dialogs
