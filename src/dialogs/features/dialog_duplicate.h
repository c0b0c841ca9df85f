#pragma once
// Duplicate: the Mirror and Swap options of one duplicate feature. Each box
// writes its flag into the feature and regenerates the part at once, so the
// copy moves while the dialog is open; "Close" keeps what is shown, any
// other way out answers cancel (the feature's edit then takes the changes
// or the new feature back). The dialog comes back where the user left it.

#include <QDialog>

#include <functional>

#include "features/duplicate_dialog_seam.h"

class QCheckBox;
class duplicate_feature;

namespace dialogs {

class CDialogDuplicate : public QDialog {
public:
    explicit CDialogDuplicate(duplicate_feature& feature, QWidget* parent = nullptr);

    // The controls' handlers, as the widgets call them.
    void OnMirror(bool on);
    void OnSwap(bool on);
    void OnClose();

    QCheckBox& mirror_box() const { return *mirror_; }
    QCheckBox& swap_box() const { return *swap_; }
    // How many regenerations the boxes asked for.
    int regenerations() const { return regenerations_; }

    void done(int result) override;

private:
    void regenerate();

    duplicate_feature& feature_;
    QCheckBox* mirror_ = nullptr;
    QCheckBox* swap_ = nullptr;
    int regenerations_ = 0;
};

// The dialog behind the feature's seam. The runner shows it modally (tests
// give their own, which presses the buttons).
class DuplicateDialogOfWindows : public DuplicateDialog {
public:
    using Runner = std::function<int(CDialogDuplicate&)>;
    explicit DuplicateDialogOfWindows(std::function<QWidget*()> parent, Runner run = {});
    Answer run(duplicate_feature& feature) override;

private:
    std::function<QWidget*()> parent_;
    Runner run_;
};

}  // namespace dialogs
