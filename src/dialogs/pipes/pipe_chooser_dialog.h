#pragma once
// The pipe chooser: a scrolling panel of picture buttons, one per pipe kind.
// A left click opens that kind's parameter dialog in process, and the
// chooser ends with the dialog's answer; a right click shows the picture's
// path. Pictures come from the program data's "Pipe" folder; a picture that
// does not load gives no button and the others close up.

#include "dialogs/pipes/pipe_chooser_layout.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace pipe_dialogs {

// One picture of the panel: lifted while the mouse is over it, pressed back
// while a button is held.
class PipePictureButton : public QWidget {
public:
    using Click = std::function<void(PipePictureButton&)>;
    PipePictureButton(const QImage& bitmap, std::string path, int width, int height, QWidget* parent);

    const std::string& path() const { return path_; }
    QSize bitmap_size() const { return bitmap_.size(); }
    bool hovered() const { return hover_; }
    void cancel_hover();

    Click on_left_click;
    Click on_right_click;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage bitmap_;
    std::string path_;
    bool hover_ = false;
    bool pressed_ = false;
};

class PipeChooserPanel : public QAbstractScrollArea {
public:
    explicit PipeChooserPanel(QWidget* parent = nullptr);

    void set_cell_size(int width, int height);
    // False (and no button) when the picture does not load.
    bool add_picture(const std::string& path);
    void lay_out();
    void update_scroll_bars();

    const std::vector<PipePictureButton*>& buttons() const { return buttons_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    PipePictureButton::Click on_left_click;
    PipePictureButton::Click on_right_click;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int client_width() const;
    int client_height() const;

    std::vector<PipePictureButton*> buttons_;
    int x_offset_ = 0;
    int y_offset_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    int cell_width_ = 0;
    int cell_height_ = 0;
};

// What opening a picture's dialog came to.
enum class KindDialogOutcome { built, cancelled, not_available };
using KindDialogRunner = std::function<KindDialogOutcome(const ChooserPicture&)>;

// The usual runner: the kind's parameter dialog with the kernel's builders
// in the Options' units; the pipe through reference points through its seam.
KindDialogOutcome run_kind_dialog(const ChooserPicture& picture);

class PipeChooserDialog : public QDialog {
public:
    explicit PipeChooserDialog(KindDialogRunner runner = run_kind_dialog, QWidget* parent = nullptr);

    PipeChooserPanel& panel() { return *panel_; }
    // Opens the picture's dialog; ends the chooser with its answer. A path
    // that names no picture of the table opens nothing.
    void picture_clicked(const std::string& path);
    void picture_right_clicked(PipePictureButton& button);
    // The path of the picture clicked last.
    const std::string& clicked_path() const { return clicked_path_; }

private:
    PipeChooserPanel* panel_;
    KindDialogRunner runner_;
    std::string clicked_path_;
};

}  // namespace pipe_dialogs
