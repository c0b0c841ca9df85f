#pragma once
// The common part of the unfold sheet's pages: the compensation label and
// the message at the bottom, the Options... and Help... buttons, the
// "Thickness" label that edits the thickness step, and the Unfold button
// sequence. A page holds no unfold state: every handler works on the sheet.

#include <functional>
#include <string>

#include <QLabel>
#include <QWidget>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace dialogs {

class CUnfoldDialogSheet;
class SpinArrows;

// A static text that reports clicks, as the pages' labels do.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(const QString& text, QWidget* parent, const char* name);
    std::function<void()> on_click;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class CUnfoldPage : public QWidget {
public:
    CUnfoldPage(CUnfoldDialogSheet* sheet, int index, QWidget* parent = nullptr);

    int Index() const { return index_; }
    // Runs when the page becomes the sheet's active page.
    virtual void OnSetActive() = 0;

    void SetCompensationText(const std::string& text);
    std::string CompensationText() const;
    void SetMessage(const std::string& text);
    std::string Message() const;
    // The thickness field of the pages that have one; null otherwise.
    virtual QLineEdit* ThicknessField() { return nullptr; }
    // Whether the page's Flip button is there and enabled.
    virtual bool FlipEnabled() const { return false; }
    // Whether the page's "Ref. edge..." button is there and enabled.
    virtual bool ReferenceEdgeEnabled() const { return false; }

    // The spin arrows: the field's number plus or minus the step, never
    // below 0; nothing when the field holds no number.
    void StepThickness(int direction);

    void OnOptions();
    void OnHelp();
    // The Unfold button: the wait text, the run, the build; a failure shows
    // its reason and takes the wait text away.
    void OnUnfold();

protected:
    void keyPressEvent(QKeyEvent* event) override;

    // The grid the page's own controls go into, above the two bottom lines.
    QGridLayout* Controls() const { return controls_; }
    QPushButton* AddButton(const QString& text, const char* name, int row, int column, std::function<void()> clicked);
    // The "Thickness" label, field and spin arrows in row; a click on the
    // label edits the step (accept_zero: an entry of 0 sets the step to 0).
    void AddThicknessRow(int row, bool accept_zero);
    // Shows the sheet's thickness in the field without counting as an edit.
    void ShowThickness(bool trim_zeros);
    // The field's change handler of the pages that take a typed thickness:
    // a number becomes the sheet's thickness; the controls follow.
    void TakeTypedThickness();
    CUnfoldDialogSheet* sheet_;
    ClickableLabel* thickness_label_ = nullptr;
    QLineEdit* thickness_ = nullptr;
    SpinArrows* spin_ = nullptr;

private:
    int index_;
    QGridLayout* controls_;
    QLabel* compensation_;
    QLabel* message_;
};

}  // namespace dialogs
