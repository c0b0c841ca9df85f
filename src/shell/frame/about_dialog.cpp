/*
 * Fills the About box and answers its clicks. The constructor looks up the version file, has its
 * lines parsed and puts the results into labels once, so the text accessors only read those labels
 * back. The icon leads to the OpenGL settings dialog, and OK runs through the overridden accept,
 * which stores the window position before closing.
 */
#include "shell/frame/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <fstream>

#include "dialogs/controls/link_label.h"
#include "dialogs/shell/dialog_open_gl_settings.h"
#include "dialogs/shell/window_position.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "shell/frame/main_frame.h"

namespace shell {

std::string build_version() { return std::string("Korvane ") + KORVANE_VERSION; }

VersionLines read_version_lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    // Without a version file of a release the program still knows what it was built as.
    if (!in)
        return {build_version(), ""};
    std::string lines[3];
    // A file with fewer than three lines leaves the remaining strings empty. Lines "7", "a" and
    // "b" give version "7" and date "a - b".
    for (std::string& line : lines) {
        std::getline(in, line);
        // Windows line endings read on another platform leave a '\r' behind; back() must not be
        // called on an empty line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    return {lines[0], lines[1] + " - " + lines[2]};
}

}  // namespace shell

namespace {

constexpr const char* web_address = "https://www.korvane.example/";
constexpr const char* mail_address = "mailto:support@korvane.example";

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString("About ") + QString::fromUtf8(program_title));
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QPushButton("Korvane", this);
    icon->setFlat(true);
    icon->setObjectName("icon");
    connect(icon, &QPushButton::clicked, this, [this] { OnIconClicked(); });
    layout->addWidget(icon);
    const std::optional<std::filesystem::path> file = services::find_program_file("kvx_version.txt");
    // When no file is found, the empty path fails to open, which selects the build version and an
    // empty date.
    const shell::VersionLines lines = shell::read_version_lines(file.value_or(std::filesystem::path()));
    version_ = new QLabel(QString::fromStdString(lines.version), this);
    date_ = new QLabel(QString::fromStdString(lines.date), this);
    layout->addWidget(version_);
    layout->addWidget(date_);
    web_ = new dialogs::CLinkStatic(web_address, this);
    mail_ = new dialogs::CLinkStatic("support@korvane.example", this);
    mail_->SetLink(mail_address);
    layout->addWidget(web_);
    layout->addWidget(mail_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // accept is virtual, so this reaches the override below; Esc goes to reject and stores no
    // position.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString CAboutDlg::version_text() const { return version_->text(); }

QString CAboutDlg::date_text() const { return date_->text(); }

void CAboutDlg::OnIconClicked()
{
    dialogs::CDialogOpenGLSettings settings(this);
    if (settings.exec() != 0)
        services::message_box("The change will take affect on new windows only.");
}

void CAboutDlg::accept()
{
    dialogs::store_window_position(*this, "AboutDlg");
    QDialog::accept();
}
