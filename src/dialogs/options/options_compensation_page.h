#pragma once
// The Compensation page: the bend compensation method, the constant K-factor
// and the K-factor table file.

#include <array>
#include <functional>
#include <string>

#include <QString>

#include "dialogs/options/options_page.h"

class COptionsCompensation;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dialogs {

class COptionsCompensationPage : public OptionsPage {
public:
    explicit COptionsCompensationPage(COptionsSheetDialog& sheet);

    void OnInitDialog() override;
    bool OnOK() override;
    void OnCancel() override;

    // A method was chosen: checks a table file for method 3 (offering to
    // choose one) and enables the fields the method uses.
    void OnMethodChanged();
    // True when a readable table file was chosen.
    bool OnSelectKFactorFile();

    // Asks for a table file starting from the present one; empty on Cancel.
    // Replaceable (tests answer without a window).
    std::function<QString(const QString&)> choose_file;
    // Edits the named table file (the Edit K-Factor dialog, modal).
    // Replaceable like choose_file.
    std::function<void(QWidget* parent, const std::string& file_name)> edit_table;

private:
    COptionsCompensation& Options() const;
    void EnableForMethod();

    std::array<QRadioButton*, 7> methods_{};
    QButtonGroup* method_group_ = nullptr;
    QLineEdit* constant_ = nullptr;
    QGroupBox* file_group_ = nullptr;
    QLabel* file_name_ = nullptr;
    QPushButton* select_file_ = nullptr;
    QPushButton* edit_file_ = nullptr;
};

}  // namespace dialogs
