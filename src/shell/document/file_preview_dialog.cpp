/*
 * Adds a picture and a comment to Qt's file dialog and keeps them in step with the selection. Qt's
 * signals drive it: a new current file empties the preview and fills it again from the file and
 * its thumbnail, while entering a folder empties it and sets a flag that makes the next selection
 * notice pass without loading anything. The three preview members are cleared together, so text,
 * picture and problem belong to the same file.
 */
#include "shell/document/file_preview_dialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "model/root/model_file_comment.h"
#include "shell/output/thumbnail_file.h"

namespace {

QImage to_qimage(const shell::RgbImage& image)
{
    // Format_RGB32 keeps a pixel in 32 bits with the top byte set to 0xFF, so that byte is filled
    // in here: 0x336699 is stored as 0xFF336699.
    QImage result(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < image.width; ++x)
            line[x] = 0xFF000000u | image.at(x, y);
    }
    return result;
}

}  // namespace

CFileCommentsView::CFileCommentsView(QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
    // The preview side needs Qt's own dialog: a native one cannot take widgets.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);

    auto* side = new QGroupBox(this);
    auto* side_layout = new QVBoxLayout(side);
    picture_ = new QLabel(side);
    picture_->setFixedSize(preview_width, preview_height);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    side_layout->addWidget(picture_);
    side_layout->addWidget(new QLabel("Comment:", side));
    comment_ = new QLabel(side);
    comment_->setFixedWidth(preview_width);
    comment_->setWordWrap(true);
    comment_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    comment_->setFrameShape(QFrame::Panel);
    comment_->setFrameShadow(QFrame::Sunken);
    // Plain text keeps Qt from reading a comment that happens to contain markup as rich text.
    comment_->setTextFormat(Qt::PlainText);
    side_layout->addWidget(comment_, 1);
    // Qt's dialog lays itself out on a grid: the preview takes a column of its own.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(side, 0, grid->columnCount(), grid->rowCount(), 1);

    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) { OnFileNameChange(path); });
    connect(this, &QFileDialog::directoryEntered, this, [this] { OnFolderChange(); });
}

void CFileCommentsView::clear_preview()
{
    comment_->clear();
    picture_->clear();
    problem_.clear();
}

void CFileCommentsView::OnFileNameChange(const QString& path)
{
    // OnFolderChange has already emptied the preview, so returning here leaves it empty. The flag
    // is used up by one notice, and the selection after that loads as usual.
    if (folder_changed_) {
        folder_changed_ = false;
        return;
    }
    // Cleared before the checks, so that each early return below leaves nothing of the previous
    // file on show.
    clear_preview();
    const QString extension = QFileInfo(path).suffix();
    if (extension != "krv" && extension != "sat")
        return;
    const std::filesystem::path file = path.toStdString();
    comment_->setText(QString::fromStdString(ReadDocumentComment(file)));
    const std::filesystem::path picture = shell::thumbnail_path_for(file);
    if (!std::filesystem::exists(picture))
        return;
    std::string why;
    const std::optional<shell::RgbImage> image = shell::read_thumbnail_file(picture, &why);
    if (!image) {
        problem_ = QString::fromStdString(why);
        return;
    }
    // The aspect ratio is kept within 200 by 170: a 400 by 300 picture becomes 200 by 150, and one
    // of 100 by 100 is left alone.
    QImage shown = to_qimage(*image);
    // Thumbnails are shown at their own size; a larger picture is reduced.
    if (shown.width() > preview_width || shown.height() > preview_height)
        shown = shown.scaled(preview_width, preview_height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture_->setPixmap(QPixmap::fromImage(shown));
}

void CFileCommentsView::OnFolderChange()
{
    folder_changed_ = true;
    clear_preview();
}

QString CFileCommentsView::comment_text() const { return comment_->text(); }

QPixmap CFileCommentsView::preview_picture() const { return picture_->pixmap(); }

namespace shell {

QString ask_open_file_with_preview(QWidget* parent, const QString& filter)
{
    CFileCommentsView dialog(parent, "Open", QString(), filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

}  // namespace shell
