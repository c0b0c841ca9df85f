/*
 * Shows the pipe pictures as a scrolling grid of buttons and turns a click on one into the dialog
 * that builds that kind. A press travels from the button's callback through the panel's to the
 * chooser, which finds the path's file name in the picture table, calls the runner and acts on its
 * answer. The panel must have its geometry and then its cell size before pictures are added, since
 * these decide how they are scaled and placed. Scrolling moves the button widgets themselves, by
 * offsets taken from the two bars.
 */
#include "dialogs/pipes/pipe_chooser_dialog.h"

#include "dialogs/pipes/pipe_dialog_settings.h"
#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "dialogs/pipes/reference_points_pipe_dialog.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/program_files.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <filesystem>

namespace pipe_dialogs {
namespace {

constexpr int cell_size = 107;

// The panel's size: 310 × 212 dialog units of the chooser's template.
constexpr int panel_width = 465;
constexpr int panel_height = 345;

// An excess of 220 gives a page step of 234 * 0.25 = 58 and a maximum of 234 * 1.25 = 292, both
// cut to whole pixels. An empty range hides the bar, and client_width and client_height read it as
// no bar in use.
void set_bar(QScrollBar* bar, int excess, bool show)
{
    if (!show) {
        bar->setRange(0, 0);
        return;
    }
    bar->setPageStep(static_cast<int>(static_cast<long>((excess + 14) * 0.25)));
    bar->setRange(0, static_cast<int>(static_cast<long>((excess + 14) * 1.25)));
}

}  // namespace

PipePictureButton::PipePictureButton(const QImage& bitmap, std::string path, int width, int height, QWidget* parent)
    : QWidget(parent), bitmap_(bitmap), path_(std::move(path))
{
    setFixedSize(width, height);
    setMouseTracking(true);
    setToolTip(QString::fromStdString(std::filesystem::path(path_).filename().string()));
}

// A lifted button stands 2 pixels up and left, and a press has already taken that back, so only a
// hovered and unpressed one is moved. With both flags cleared, a release that arrives late does
// nothing.
void PipePictureButton::cancel_hover()
{
    if (hover_ && !pressed_)
        move(pos() + QPoint(2, 2));
    hover_ = false;
    pressed_ = false;
    update();
}

void PipePictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(1, 1, width() - 1, height() - 1), hover_ ? QColor(204, 255, 255) : QColor(230, 230, 230));
    painter.setPen(QPen(hover_ ? QColor(10, 35, 105) : QColor(33, 33, 33), 2));
    painter.drawPolygon(
        QPolygon({QPoint(0, 0), QPoint(width() - 1, 0), QPoint(width() - 1, height() - 1), QPoint(0, height() - 1)}));
    painter.drawImage((width() - bitmap_.width()) / 2, (height() - bitmap_.height()) / 2, bitmap_);
}

void PipePictureButton::enterEvent(QEnterEvent*)
{
    // A second enter without a leave would lift the button twice, because the moves are relative.
    if (hover_)
        return;
    hover_ = true;
    pressed_ = false;
    move(pos() - QPoint(2, 2));
    update();
}

void PipePictureButton::leaveEvent(QEvent*)
{
    if (!hover_)
        return;
    if (!pressed_)
        move(pos() + QPoint(2, 2));
    pressed_ = false;
    hover_ = false;
    update();
}

void PipePictureButton::mousePressEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    if (!left && event->button() != Qt::RightButton)
        return;
    if (!pressed_ && hover_) {
        pressed_ = true;
        move(pos() + QPoint(2, 2));
    }
    // The click may end the chooser and with it this button: the callback
    // comes last.
    const Click& click = left ? on_left_click : on_right_click;
    if (click)
        click(*this);
}

void PipePictureButton::mouseReleaseEvent(QMouseEvent*)
{
    if (pressed_ && hover_) {
        pressed_ = false;
        move(pos() - QPoint(2, 2));
    }
}

// Qt's default handler passes a double click on to mousePressEvent, which would run the click
// callback a second time.
void PipePictureButton::mouseDoubleClickEvent(QMouseEvent*) {}

PipeChooserPanel::PipeChooserPanel(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("pipe model frame"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette colours = viewport()->palette();
    colours.setColor(QPalette::Window, QColor(250, 250, 250));
    viewport()->setPalette(colours);
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
}

// The viewport's size is settled only once the panel is shown; the panel's
// own size less its frame and the scroll bars in use holds before that too.
int PipeChooserPanel::client_width() const
{
    const QScrollBar* bar = verticalScrollBar();
    return contentsRect().width() - (bar->maximum() > 0 ? bar->sizeHint().width() : 0);
}

int PipeChooserPanel::client_height() const
{
    const QScrollBar* bar = horizontalScrollBar();
    return contentsRect().height() - (bar->maximum() > 0 ? bar->sizeHint().height() : 0);
}

// Comes before the first add_picture, which scales and sizes by these fields. The list holds plain
// pointers: the buttons belong to the viewport, their parent, so clearing it deletes none of them.
void PipeChooserPanel::set_cell_size(int width, int height)
{
    buttons_.clear();
    cell_width_ = width;
    cell_height_ = height;
    columns_ = chooser_columns(client_width(), width);
}

bool PipeChooserPanel::add_picture(const std::string& path)
{
    const int bitmap = chooser_bitmap_size(cell_width_);
    const int bitmap_height = chooser_bitmap_size(cell_height_);
    QImage image(QString::fromStdString(path));
    if (image.isNull())
        return false;
    image = image.scaled(bitmap, bitmap_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto* button = new PipePictureButton(image, path, cell_width_, cell_height_, viewport());
    // The panel's own callback is looked up at click time, so it can be set or replaced after
    // pictures have been added.
    button->on_left_click = [this](PipePictureButton& b) {
        if (on_left_click)
            on_left_click(b);
    };
    button->on_right_click = [this](PipePictureButton& b) {
        if (on_right_click)
            on_right_click(b);
    };
    button->show();
    buttons_.push_back(button);
    // Sets rows_, which update_scroll_bars needs for the height of the content.
    lay_out();
    update_scroll_bars();
    return true;
}

void PipeChooserPanel::lay_out()
{
    const std::vector<CellPlace> places =
        lay_out_chooser_cells(buttons_.size(), cell_width_, cell_height_, client_width(), x_offset_, y_offset_, rows_);
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->move(places[i].x, places[i].y);
}

// Columns that fit leave across at 4 or less, so the horizontal bar appears only when the client
// width has shrunk since columns_ was worked out. Five rows of 107-pixel cells in a client height
// of 343 give down = 5 * 111 + 8 - 343 = 220. The horizontal bar is set first because
// client_height subtracts it when in use.
void PipeChooserPanel::update_scroll_bars()
{
    const int across = columns_ * (cell_width_ + 4) + 4 - client_width();
    set_bar(horizontalScrollBar(), across, across > 4 && int(buttons_.size()) >= columns_);
    const int down = rows_ * (cell_height_ + 4) + 8 - client_height();
    set_bar(verticalScrollBar(), down, down > 4);
}

// The deltas are ignored: the offsets are read afresh from the bars, and a value of 30 puts the
// first row at 4 - 30 = -26.
void PipeChooserPanel::scrollContentsBy(int, int)
{
    x_offset_ = -horizontalScrollBar()->value();
    y_offset_ = -verticalScrollBar()->value();
    lay_out();
    viewport()->update();
}

void PipeChooserPanel::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    columns_ = chooser_columns(client_width(), cell_width_);
    lay_out();
    update_scroll_bars();
}

void PipeChooserPanel::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    // setValue keeps the position within the bar's range, which chooser_wheel_position does not
    // do.
    bar->setValue(chooser_wheel_position(bar->value(), event->angleDelta().y()));
    event->accept();
}

KindDialogOutcome run_kind_dialog(const ChooserPicture& picture)
{
    if (!picture.kind)
        return open_reference_points_pipe_dialog(QApplication::activeModalWidget()) ? KindDialogOutcome::built
                                                                                     : KindDialogOutcome::cancelled;
    KernelPipeBuilders builders;
    PipeParameterDialog dialog(pipe_kind(*picture.kind), pipe_units_in_force(), builders);
    return dialog.exec() == QDialog::Accepted ? KindDialogOutcome::built : KindDialogOutcome::cancelled;
}

PipeChooserDialog::PipeChooserDialog(KindDialogRunner runner, QWidget* parent)
    : QDialog(parent), panel_(new PipeChooserPanel(this)), runner_(std::move(runner))
{
    setWindowTitle(QString());
    setWindowIcon(QApplication::windowIcon());
    setObjectName(QStringLiteral("IDD_474"));
    panel_->setGeometry(10, 10, panel_width, panel_height);
    setFixedSize(panel_width + 20, panel_height + 20);
    // The geometry is set by now, so client_width can give the column count: 463 / 111 = 4 with a
    // frame 1 pixel wide and no vertical bar.
    panel_->set_cell_size(cell_size, cell_size);
    panel_->on_left_click = [this](PipePictureButton& button) {
        QPointer<PipePictureButton> alive(&button);
        // The conditional makes a copy of the path, so picture_clicked does not depend on the
        // button while a dialog runs.
        picture_clicked(alive ? alive->path() : std::string());
    };
    panel_->on_right_click = [this](PipePictureButton& button) { picture_right_clicked(button); };
    for (const ChooserPicture& picture : chooser_pictures()) {
        const std::string name = std::string(chooser_picture_folder) + "/" + std::string(picture.file);
        if (const auto file = services::find_program_file(name))
            panel_->add_picture(file->string());
    }
}

// A path such as data/Pipe/cone.bmp passes on its folder name, matches the second table entry and
// calls the runner for No02. clicked_path_ is set before the tests on folder and name, so it also
// records a path that opens nothing.
void PipeChooserDialog::picture_clicked(const std::string& path)
{
    if (path.empty())
        return;
    clicked_path_ = path;
    const std::filesystem::path clicked(path);
    if (clicked.parent_path().filename() != chooser_picture_folder)
        return;
    for (const ChooserPicture& picture : chooser_pictures()) {
        // Byte by byte: the table's names are the files' exact names.
        if (clicked.filename().string() != picture.file)
            continue;
        switch (runner_(picture)) {
        case KindDialogOutcome::built:
            accept();
            break;
        case KindDialogOutcome::cancelled:
            reject();
            break;
        // The chooser stays open for another choice.
        case KindDialogOutcome::not_available:
            break;
        }
        return;
    }
}

void PipeChooserDialog::picture_right_clicked(PipePictureButton& button)
{
    services::message_box(button.path());
    button.cancel_hover();
    clicked_path_ = button.path();
}

}  // namespace pipe_dialogs
