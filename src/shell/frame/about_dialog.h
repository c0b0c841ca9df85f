#pragma once
// The About box: the program's version and date from "kvx_version.txt" in
// the program folder (the version of the build without it), a web and a mail link, and the icon that opens the
// OpenGL settings.

#include <QDialog>

#include <filesystem>
#include <string>

class QLabel;

namespace dialogs {
class CLinkStatic;
}

namespace shell {

struct VersionLines {
    std::string version;  // the file's first line
    std::string date;     // its second and third lines joined by " - "
};
// "Korvane " and the version the program was built as, without a date,
// when the file cannot be read.
VersionLines read_version_lines(const std::filesystem::path& file);
std::string build_version();

}  // namespace shell

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QString version_text() const;
    QString date_text() const;
    dialogs::CLinkStatic& web_link() { return *web_; }
    dialogs::CLinkStatic& mail_link() { return *mail_; }

    // The picture's click: the OpenGL settings, and on OK the notice that
    // only new windows take them.
    void OnIconClicked();
    void accept() override;

private:
    QLabel* version_ = nullptr;
    QLabel* date_ = nullptr;
    dialogs::CLinkStatic* web_ = nullptr;
    dialogs::CLinkStatic* mail_ = nullptr;
};
