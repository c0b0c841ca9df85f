#pragma once
// "Start Line": the width (1 to 10) and colour of the unfold's start line.
// The values live on the sheet, so the dialog opens with what was chosen
// last; OK keeps the dialog's values, Cancel the ones it opened with.

#include <functional>
#include <optional>

#include <QColor>
#include <QDialog>

class QScrollBar;

namespace dialogs {

class CUnfoldDialogSheet;

class CDialogStartLine : public QDialog {
public:
    explicit CDialogStartLine(CUnfoldDialogSheet& sheet, QWidget* parent = nullptr);

    // The colour chooser; replaceable where no dialog may show.
    std::function<std::optional<QColor>(const QColor& start)> choose_colour;

    int Width() const;
    QColor Colour() const { return colour_; }
    void OnWidthLabel();
    void OnColor();

    void accept() override;

private:
    CUnfoldDialogSheet& sheet_;
    QScrollBar* width_;
    QColor colour_;
};

}  // namespace dialogs
