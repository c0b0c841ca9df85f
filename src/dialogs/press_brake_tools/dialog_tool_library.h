#pragma once
// The tool library window: the folders of the punch and die libraries of the
// current unit system (in the user data folder), the tools of the chosen
// folder with their pictures; new folders (seeded with the standard set),
// folders and tools deleted (folders to the trash), tools edited in their
// kind's definition dialog, and the heel of a punch folder. Nothing is ever
// made or removed outside the library folders.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace dialogs {

// The name of a new folder: refuses names that could not be one folder of
// the library ("Invalid directory name !") and stays open.
class CDialogDirectoryName : public QDialog {
public:
    explicit CDialogDirectoryName(QWidget* parent = nullptr);
    std::string m_strName;
    void accept() override;

private:
    QLineEdit* edit_ = nullptr;
};

class CDialogToolLibrary : public QDialog {
public:
    explicit CDialogToolLibrary(QWidget* parent = nullptr);

    // The folder holding the libraries (the user data folder unless set
    // before showing) and the standard set's (the program data folder).
    std::filesystem::path m_strBaseFolder;
    std::filesystem::path m_strStandardFolder;

    // How the window runs its modal dialogs; tests answer them in place.
    std::function<int(QDialog&)> run_dialog = [](QDialog& dialog) { return dialog.exec(); };

    struct Side {
        bool punches = true;
        std::filesystem::path library;  // base folder / library folder
        std::string folder_name, tool_name;
        std::filesystem::path folder_path;  // empty while no folder is chosen
        std::filesystem::path tool_path;    // without extension; empty while no tool is chosen
        std::vector<std::string> folders, tools;
        QComboBox* folder_list = nullptr;
        QComboBox* tool_list = nullptr;
        QLabel* picture = nullptr;
    };
    const Side& punch_side() const { return punch_; }
    const Side& die_side() const { return die_; }

    void OnNewFolder(Side& side);
    void OnDeleteFolder(Side& side);
    void OnEditTool(Side& side);
    void OnDeleteTool(Side& side);
    void OnHeel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void build_side(Side& side, const char* prefix, const char* title, class QVBoxLayout* column);
    void fill_folders(Side& side, const std::string& choose);
    void choose_folder(Side& side);
    void fill_tools(Side& side, const std::string& choose);
    void choose_tool(Side& side);

    Side punch_;
    Side die_;
    bool initialised_ = false;
};

}  // namespace dialogs
