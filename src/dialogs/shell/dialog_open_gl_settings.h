#pragma once
// Browses the framebuffer formats the views can be made with, shows the
// OpenGL driver's identification and the properties of the format shown,
// and chooses the format of new views (or the system default, -1). The choice
// goes to the visualization manager and to "intSelectedPixelFormat" of the
// profile section "Open GL", which the application applies at start-up.

#include <string>
#include <vector>

#include <QDialog>

#include "platform/vm/gl/pixel_format.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;

namespace dialogs {

class CDialogOpenGLSettings : public QDialog {
public:
    // current: the active view's format, when there is one.
    explicit CDialogOpenGLSettings(QWidget* parent = nullptr, int current = 0);

    // The format shown, 1 to FormatCount().
    int ShownFormat() const { return shown_format_; }
    int FormatCount() const { return static_cast<int>(formats_.size()); }
    // Steps the shown format, within 1 and FormatCount().
    void StepBy(int delta);

    // The exec() result is the chosen format: Select gives the shown one,
    // System Default -1, Cancel 0 (no change).
    void OnSelect();
    void OnSystemDefault();

    QStringList PropertyLines() const;

private:
    void LoadControls();
    void Choose(int format);

    std::vector<vm_pixel_format> formats_;
    int shown_format_ = 1;
    int current_ = 0;
    QLabel* format_label_ = nullptr;
    QSpinBox* spin_ = nullptr;
    QLabel* render_mode_ = nullptr;
    QPlainTextEdit* gl_strings_ = nullptr;
    QPlainTextEdit* glu_strings_ = nullptr;
    QListWidget* properties_ = nullptr;
    QLabel* preset_ = nullptr;
};

// The stored choice of "Open GL" "intSelectedPixelFormat": -1 (the system
// default) when none is stored or the stored format does not exist.
int stored_pixel_format();
// Start-up: the views are made with the stored format.
void apply_stored_pixel_format();

}  // namespace dialogs
