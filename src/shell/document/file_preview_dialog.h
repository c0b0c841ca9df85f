#pragma once
// The File Open dialog: Qt's own file dialog with a preview side that shows,
// for the model or SAT file under the cursor, the thumbnail saved beside it
// and the document comment read from the file.

#include <QFileDialog>

class QLabel;

class CFileCommentsView : public QFileDialog {
public:
    // The preview's size in pixels.
    static constexpr int preview_width = 200;
    static constexpr int preview_height = 170;

    CFileCommentsView(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);

    // The selection changed: ".krv" and ".sat" (exactly, in small letters)
    // show their comment and the picture beside them, other files nothing.
    // The first selection after a folder change only clears the flag.
    void OnFileNameChange(const QString& path);
    // Empties the preview; the next selection notice is ignored.
    void OnFolderChange();

    QString comment_text() const;
    // Null when no picture is shown.
    QPixmap preview_picture() const;
    // A picture that could not be read (empty when none or it was read).
    QString preview_problem() const { return problem_; }

private:
    void clear_preview();

    QLabel* picture_ = nullptr;
    QLabel* comment_ = nullptr;
    QString problem_;
    bool folder_changed_ = false;
};

namespace shell {
// Shows the dialog for opening a document; empty on Cancel.
QString ask_open_file_with_preview(QWidget* parent, const QString& filter);
}  // namespace shell
