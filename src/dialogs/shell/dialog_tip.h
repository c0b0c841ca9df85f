#pragma once
// Tip of the Day: one tip at a time from "tips.txt", continuing where the
// last showing stopped. Shown at start-up unless switched off ("StartUp" of
// section "Tip": 0 shows them) and from the Help menu.

#include <QDialog>

#include "dialogs/shell/tips_file.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace dialogs {

class CDialogTip : public QDialog {
public:
    explicit CDialogTip(QWidget* parent = nullptr);
    // Keeps the place reached in the file for the next showing.
    ~CDialogTip() override;

    // Whether the profile asks for the tips at start-up.
    static bool ShowAtStartUp();

    void OnNextTip();
    // Close: ends the dialog and stores the start-up choice.
    void accept() override;

    QString TipText() const;

private:
    TipsFile tips_;
    QLabel* tip_ = nullptr;
    QCheckBox* show_at_startup_ = nullptr;
    QPushButton* next_ = nullptr;
};

}  // namespace dialogs
