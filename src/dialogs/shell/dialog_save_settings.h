#pragma once
// Save Settings: saves the current settings over the current named set or
// as a new set of the name typed. "Create new" needs a name no set has yet
// (compared case-sensitively).

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace dialogs {

class CDialogSaveSettings : public QDialog {
public:
    static constexpr int closed = -1;
    static constexpr int save_to_current = 1;
    static constexpr int create_new = 2;

    // names: every set's name; name: the current one, shown to start with.
    CDialogSaveSettings(QWidget* parent, std::vector<std::string> names, const std::string& name,
                        bool allow_save_to_current = true);

    int Result() const { return result_; }
    // The name typed, once "Create new" closed the dialog; else the one given.
    const std::string& Name() const { return name_; }

    QLineEdit& NameField() { return *name_field_; }
    QPushButton& SaveToCurrentButton() { return *save_to_current_; }
    QPushButton& CreateNewButton() { return *create_new_; }

private:
    void refresh_create_new();

    std::vector<std::string> names_;
    std::string name_;
    int result_ = closed;
    QLineEdit* name_field_ = nullptr;
    QPushButton* save_to_current_ = nullptr;
    QPushButton* create_new_ = nullptr;
};

}  // namespace dialogs
