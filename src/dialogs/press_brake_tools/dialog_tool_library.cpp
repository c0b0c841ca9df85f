/*
 * Runs a window with two alike columns, punches and dies, each backed by a Side that holds its
 * library folder, the chosen folder and tool, and the widgets showing them. A choice flows one
 * way: fill_folders lists the folders and calls choose_folder, which sets the folder path and
 * calls fill_tools, which lists the tools and calls choose_tool, which sets the tool path and
 * loads the picture. The handlers that create, delete or edit work on the paths this chain leaves
 * behind and re-enter it afterwards, so that lists, names and paths agree with the disk again.
 */
#include "dialogs/press_brake_tools/dialog_tool_library.h"

#include "dialogs/press_brake_tools/dialog_edit_heel.h"
#include "dialogs/press_brake_tools/dialog_tool_definition.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "platform/services/program_files.h"
#include "press_brake_tools/tool_file_names.h"
#include "press_brake_tools/tool_library.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

namespace dialogs {

namespace {

// The row only places the button; the parent widget owns and deletes it.
QPushButton* library_button(QWidget* parent, const QString& name, const QString& text, QHBoxLayout* row)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}

// A units type of 0 means inches. Without general options the answer is false, so the non-inch
// libraries are used.
bool library_inches() { return COptionsHolder::HasGeneral() && COptionsHolder::GetGeneral().GetUnitsType() == 0; }

// The added slash shows that the path is a folder, both in the delete question and in the strings
// handed to the definition and heel dialogs.
std::string library_folder_text(const std::filesystem::path& folder) { return folder.string() + "/"; }

}  // namespace

CDialogDirectoryName::CDialogDirectoryName(QWidget* parent) : QDialog(parent)
{
    setObjectName("directory_name_dialog");
    setWindowTitle("New folder");
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Name of directory: ", this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName("directory_name");
    row->addWidget(edit_);
    column->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = library_button(this, "ok", "OK", buttons);
    // Return in the name field presses the default button and so passes through the name check in
    // accept().
    ok->setDefault(true);
    auto* cancel = library_button(this, "cancel", "Cancel", buttons);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CDialogDirectoryName::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returning without QDialog::accept() is what keeps the window open after a refused name.
// m_strName is written only once a name has passed, so after Cancel it is still empty unless the
// caller had set it.
void CDialogDirectoryName::accept()
{
    const std::string name = edit_->text().toStdString();
    if (!press_brake_tools::is_safe_tool_name(name)) {
        services::message_box(services::load_string(press_brake_tools::invalid_directory_name_string));
        return;
    }
    m_strName = name;
    QDialog::accept();
}

CDialogToolLibrary::CDialogToolLibrary(QWidget* parent) : QDialog(parent)
{
    setObjectName("tool_library");
    setWindowTitle("Tool Library");
    // build_side reads this flag to decide whether the column gets a Heel button, so both flags
    // are set before the columns are built.
    punch_.punches = true;
    die_.punches = false;
    auto* columns = new QHBoxLayout;
    auto* punch_column = new QVBoxLayout;
    auto* die_column = new QVBoxLayout;
    build_side(punch_, "punch", "Punch", punch_column);
    build_side(die_, "die", "Die", die_column);
    columns->addLayout(punch_column);
    columns->addLayout(die_column);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = library_button(this, "ok", "OK", buttons);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Builds one column and stores in side the three widgets that the fill and choose methods work on.
// The prefix goes into the object names, so "punch" gives punch_folders, new_punch_folder and
// punch_picture, and it also picks the label texts.
void CDialogToolLibrary::build_side(Side& side, const char* prefix, const char* title, QVBoxLayout* column)
{
    auto* group = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(group);
    const QString p = prefix;
    layout->addWidget(new QLabel(p == "punch" ? "Punch tool directory" : "Die tool directory", group));
    side.folder_list = new QComboBox(group);
    side.folder_list->setObjectName(p + "_folders");
    layout->addWidget(side.folder_list);
    auto* folder_buttons = new QHBoxLayout;
    auto* new_folder = library_button(group, "new_" + p + "_folder", "New folder", folder_buttons);
    auto* delete_folder = library_button(group, "delete_" + p + "_folder", "Delete folder", folder_buttons);
    if (side.punches) {
        auto* heel = library_button(group, "heel", "Heel...", folder_buttons);
        connect(heel, &QPushButton::clicked, this, [this] { OnHeel(); });
    }
    layout->addLayout(folder_buttons);
    layout->addWidget(new QLabel(p == "punch" ? "Choose punch tool" : "Choose die tool", group));
    side.tool_list = new QComboBox(group);
    side.tool_list->setObjectName(p + "_tools");
    layout->addWidget(side.tool_list);
    auto* tool_buttons = new QHBoxLayout;
    auto* edit_tool = library_button(group, "edit_" + p + "_tool", "Edit...", tool_buttons);
    auto* delete_tool = library_button(group, "delete_" + p + "_tool", "Delete", tool_buttons);
    layout->addLayout(tool_buttons);
    side.picture = new QLabel(group);
    side.picture->setObjectName(p + "_picture");
    side.picture->setMinimumSize(200, 300);
    side.picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(side.picture);
    column->addWidget(group);

    // The lambdas run long after this call, so they hold a pointer to the Side. It must point at a
    // member of the dialog (punch_ or die_), which lives as long as the dialog that receives the
    // signals.
    Side* s = &side;
    connect(new_folder, &QPushButton::clicked, this, [this, s] { OnNewFolder(*s); });
    connect(delete_folder, &QPushButton::clicked, this, [this, s] { OnDeleteFolder(*s); });
    connect(edit_tool, &QPushButton::clicked, this, [this, s] { OnEditTool(*s); });
    connect(delete_tool, &QPushButton::clicked, this, [this, s] { OnDeleteTool(*s); });
    // activated comes from a choice by the user, not from setCurrentIndex, so filling a list in
    // code does not start the chain a second time. It also comes when the same entry is picked
    // again, which reads the folder anew.
    connect(side.folder_list, &QComboBox::activated, this, [this, s] { choose_folder(*s); });
    connect(side.tool_list, &QComboBox::activated, this, [this, s] { choose_tool(*s); });
}

void CDialogToolLibrary::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

// Does its work on the first show only; hiding and showing the window again keeps the current
// choice. Waiting for the show lets a caller set the two folders after construction, and folders
// left empty get the defaults here.
void CDialogToolLibrary::OnInitDialog()
{
    if (initialised_)
        return;
    initialised_ = true;
    if (m_strBaseFolder.empty())
        m_strBaseFolder = services::user_data_folder();
    if (m_strStandardFolder.empty())
        m_strStandardFolder = services::program_data_folder();
    const bool inches = library_inches();
    for (Side* side : {&punch_, &die_}) {
        side->library = m_strBaseFolder / std::string(press_brake_tools::tool_library_name(side->punches, inches));
        std::error_code error;
        // The libraries must exist before they are listed. A library that is already there is no
        // error, and the error_code overload reports a failure without throwing out of the show
        // event.
        std::filesystem::create_directories(side->library, error);
        fill_folders(*side, {});
    }
}

// Lists the library anew and selects choose by exact match, else the first folder, else nothing
// (-1). With folders {"A", "B"}, "B" gives index 1 and an unknown name gives 0. choose may be
// side.folder_name itself: it is last read before choose_folder overwrites that string.
void CDialogToolLibrary::fill_folders(Side& side, const std::string& choose)
{
    side.folders = press_brake_tools::list_tool_folders(side.library);
    // Clearing and refilling moves the current index several times; the blocker hides these steps
    // from listeners until the final index is set.
    const QSignalBlocker quiet(side.folder_list);
    side.folder_list->clear();
    for (const std::string& name : side.folders)
        side.folder_list->addItem(QString::fromStdString(name));
    const auto found = std::find(side.folders.begin(), side.folders.end(), choose);
    side.folder_list->setCurrentIndex(side.folders.empty()          ? -1
                                      : found != side.folders.end() ? static_cast<int>(found - side.folders.begin())
                                                                    : 0);
    choose_folder(side);
}

// Takes the folder from the combo box, so the index must be set before the call. Without a folder
// both name and path become empty, which the handlers test before they act.
void CDialogToolLibrary::choose_folder(Side& side)
{
    const int index = side.folder_list->currentIndex();
    side.folder_name = index >= 0 ? side.folder_list->currentText().toStdString() : std::string();
    side.folder_path = side.folder_name.empty() ? std::filesystem::path()
                                                : press_brake_tools::child_of_library(side.library, side.folder_name);
    // The old tool name is passed on, so a tool of the same name stays chosen when the user
    // changes to another folder.
    fill_tools(side, side.tool_name);
}

// Rescans the chosen folder and selects choose without regard to case, else the first tool. With
// tools {"P10", "p20"}, "P20" gives index 1. If several names differ only in case, the last one
// wins. choose is often side.tool_name itself, which stays intact until choose_tool runs at the
// end.
void CDialogToolLibrary::fill_tools(Side& side, const std::string& choose)
{
    side.tools = side.folder_path.empty() ? std::vector<std::string>()
                                          : press_brake_tools::scan_tool_names(
                                                side.folder_path, press_brake_tools::tool_side_extension(side.punches));
    const QSignalBlocker quiet(side.tool_list);
    side.tool_list->clear();
    for (const std::string& name : side.tools)
        side.tool_list->addItem(QString::fromStdString(name));
    int index = side.tools.empty() ? -1 : 0;
    for (std::size_t i = 0; i < side.tools.size(); ++i)
        if (QString::fromStdString(side.tools[i]).compare(QString::fromStdString(choose), Qt::CaseInsensitive) == 0)
            index = static_cast<int>(i);
    side.tool_list->setCurrentIndex(index);
    choose_tool(side);
}

void CDialogToolLibrary::choose_tool(Side& side)
{
    const int index = side.tool_list->currentIndex();
    side.tool_name = index >= 0 ? side.tool_list->currentText().toStdString() : std::string();
    // The path carries no extension, because one tool has several files: the picture and the tool
    // file are each found by appending to it.
    side.tool_path = side.tool_name.empty() || side.folder_path.empty() ? std::filesystem::path()
                                                                        : side.folder_path / side.tool_name;
    // Cleared first, so that a tool without a readable bitmap shows an empty field and not the
    // picture of the tool chosen before.
    side.picture->clear();
    if (!side.tool_path.empty()) {
        const QPixmap picture(QString::fromStdString(side.tool_path.string() + ".bmp"));
        if (!picture.isNull())
            side.picture->setPixmap(picture);
    }
}

void CDialogToolLibrary::OnNewFolder(Side& side)
{
    CDialogDirectoryName ask(this);
    if (run_dialog(ask) != QDialog::Accepted || ask.m_strName.empty())
        return;
    // The standard folder is the counterpart of this side's library for the unit system in use, so
    // punches are seeded from punches and dies from dies.
    const std::filesystem::path standard =
        m_strStandardFolder / std::string(press_brake_tools::tool_library_name(side.punches, library_inches()));
    const auto made = press_brake_tools::create_tool_folder(side.library, ask.m_strName, standard,
                                                            press_brake_tools::tool_side_extension(side.punches));
    if (!made.ok())
        services::message_box(made.message());
    // The tool name belongs to the folder just left; emptied, it lets the first tool of the new
    // folder be chosen. The refill also runs after a failure, and falls back to the first folder
    // if the new one is not listed.
    side.tool_name.clear();
    fill_folders(side, ask.m_strName);
}

// Moves the files to the trash one by one and then removes the emptied folder. Nothing happens
// unless a folder is chosen, it lies inside this side's library and the user answers yes.
void CDialogToolLibrary::OnDeleteFolder(Side& side)
{
    if (side.folder_path.empty() || !press_brake_tools::lies_inside(side.folder_path, side.library))
        return;
    if (services::message_box("Delete " + library_folder_text(side.folder_path) + " ?", "Korvane",
                              services::MessageButtons::yes_no,
                              services::MessageIcon::question) != services::MessageResult::yes)
        return;
    const QDir folder(QString::fromStdString(side.folder_path.string()));
    // The trash lives in the user's data home; without that folder the files
    // would be moved relative to the working folder instead.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    bool trashed = true;
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        trashed = QFile::moveToTrash(folder.filePath(file)) && trashed;
    if (trashed) {
        side.tools.clear();
        side.tool_list->clear();
        side.picture->clear();
    }
    // rmdir removes only an empty folder. A subfolder, which the file listing leaves out,
    // therefore also ends here, with the files already in the trash. The refill then shows what is
    // left and keeps this folder chosen.
    if (!trashed || !QDir().rmdir(folder.path())) {
        services::message_box("Directory can not be removed, please check if any file is opened by another browser");
        fill_folders(side, side.folder_name);
        return;
    }
    side.tool_name.clear();
    fill_folders(side, {});
}

// Asks first, then deletes the files that belong to the tool path. The list is read again even
// after a failure, so it shows what is really on disk, with the first remaining tool chosen.
void CDialogToolLibrary::OnDeleteTool(Side& side)
{
    if (side.tool_path.empty() || !press_brake_tools::lies_inside(side.tool_path, side.library))
        return;
    if (services::message_box("Delete " + side.tool_name + " ?", "Korvane", services::MessageButtons::yes_no,
                              services::MessageIcon::question) != services::MessageResult::yes)
        return;
    const auto removed =
        press_brake_tools::delete_tool_files(side.tool_path, press_brake_tools::tool_side_extension(side.punches));
    if (!removed.ok())
        services::message_box(removed.message());
    side.tool_name.clear();
    fill_tools(side, {});
}

// Reads the tool file before opening a dialog, since the kind stored in it decides which
// definition dialog is built. An unreadable file or one of the other side ends with a message and
// leaves the choice as it was.
void CDialogToolLibrary::OnEditTool(Side& side)
{
    if (side.tool_path.empty())
        return;
    std::filesystem::path file = side.tool_path;
    // Appending keeps dots within the name: for a tool called R1.5, replace_extension would cut
    // off the .5.
    file += std::string(press_brake_tools::tool_side_extension(side.punches));
    const auto reading = press_brake_tools::read_tool_file(file);
    if (!reading.values) {
        services::message_box(reading.error);
        return;
    }
    if (press_brake_tools::is_punch_kind(reading.values->kind) != side.punches) {
        services::message_box("The tool file " + file.filename().string() + " holds a tool of the other side.");
        return;
    }
    CDialogToolDefinition definition(reading.values->kind, this);
    definition.m_values = *reading.values;
    definition.m_strToolPath = file.string();
    definition.m_strFolder = library_folder_text(side.folder_path);
    run_dialog(definition);
    // The written tool may have a new name: list it and show its picture.
    const std::filesystem::path written(definition.GetToolFilePath());
    // The result of the dialog is not consulted; the path it reports decides. A file inside the
    // current folder is selected under its own name, and otherwise the previous tool stays chosen.
    if (press_brake_tools::lies_inside(written, side.folder_path))
        fill_tools(side, press_brake_tools::tool_name_of_file(written.filename().string()));
    else
        fill_tools(side, side.tool_name);
}

// Works on the chosen punch folder as a whole, so no tool needs to be chosen. The lists are not
// read again afterwards.
void CDialogToolLibrary::OnHeel()
{
    if (punch_.folder_path.empty())
        return;
    CDialogEditHeel heel(this);
    heel.m_strHeelFolder = library_folder_text(punch_.folder_path);
    run_dialog(heel);
}

}  // namespace dialogs
