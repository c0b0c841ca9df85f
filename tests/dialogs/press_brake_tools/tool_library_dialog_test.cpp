/*
 * Works the tool library window on a temporary base folder, with the shipped tool sets as the
 * source for new folders. The window opens its sub-dialogs through run_dialog, which the fixture
 * replaces with a function that fills them in from its own members and returns at once. A test
 * therefore sets those members and queues its message answers before it clicks. The outcome is
 * checked in the lists, in the files on disk, in the trash and, for an edited die, by measuring
 * the face in the saved file.
 */
#include "dialogs/press_brake_tools/dialog_tool_library.h"

#include "dialogs/press_brake_tools/dialog_tool_definition.h"
#include "model/framework/model_version.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/sat/sat_file.h"
#include "press_brake_tools/tool_file_names.h"
#include "tools_dialog_fixture.h"

#include <QComboBox>
#include <QLabel>

namespace {

using dialogs::CDialogDirectoryName;
using dialogs::CDialogToolDefinition;
using dialogs::CDialogToolLibrary;

// The area of the one face a tool file holds.
double tool_face_area(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    set_file_model_version(get_current_model_version());
    ENTITY_LIST top;
    // Anything other than exactly one restored entity gives -1, which no expected area comes near,
    // so the caller's check fails.
    if (!api_restore_entity_list_from_text(text, top).ok() || top.count() != 1)
        return -1.0;
    double area = 0.0, accuracy = 0.0;
    api_ent_area(top[0], 0.0, area, accuracy);
    api_delent(top[0]);
    return area;
}

class ToolLibraryWindow : public ToolsDialogTest {
protected:
    // The initializer list saves the old variable before the body overwrites it. The folders and
    // run_dialog are set before show(), so the window never opens on the user's own library.
    ToolLibraryWindow() : previous_data_home_(qgetenv("XDG_DATA_HOME"))
    {
        // The trash of these tests lies in the temporary folders.
        std::filesystem::create_directories(folders_.user_folder() / "data-home");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folders_.user_folder() / "data-home").string()));
        window_.m_strBaseFolder = folders_.user_folder() / "base";
        window_.m_strStandardFolder = KORVANE_SOURCE_DATA_DIR;
        // Handles each sub-dialog without an event loop. A folder name is typed and confirmed; a
        // definition dialog has its V noted and is confirmed only if new_v_ holds a value.
        window_.run_dialog = [this](QDialog& dialog) {
            dialog.show();
            if (dynamic_cast<CDialogDirectoryName*>(&dialog) != nullptr) {
                type(dialog, "directory_name", folder_name_.c_str());
                click(dialog, "ok");
            } else if (auto* definition = dynamic_cast<CDialogToolDefinition*>(&dialog)) {
                opened_v_ = child<QLineEdit>(dialog, "value_V")->text().toStdString();
                if (!new_v_.empty()) {
                    type(dialog, "value_V", new_v_.c_str());
                    click(dialog, "ok");
                }
                (void)definition;
            }
            // A dialog still open was either refused or only looked at. Rejecting it gives the
            // window a Cancel, which is how an empty folder name comes to change nothing.
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        };
        window_.show();
    }
    // The environment belongs to the whole process, so the old value is put back for the tests
    // that follow.
    ~ToolLibraryWindow() override { qputenv("XDG_DATA_HOME", previous_data_home_); }

    std::filesystem::path die_library() const { return window_.m_strBaseFolder / "lower tool library metric"; }
    // Returns the entries in the order shown; a missing list gives none.
    std::vector<std::string> listed(const char* name)
    {
        std::vector<std::string> items;
        auto* list = child<QComboBox>(window_, name);
        for (int i = 0; list != nullptr && i < list->count(); ++i)
            items.push_back(list->itemText(i).toStdString());
        return items;
    }

    QByteArray previous_data_home_;
    CDialogToolLibrary window_;
    // The name typed into the next folder dialog.
    std::string folder_name_;
    // The V to enter in the next definition dialog; while it is empty the dialog is cancelled
    // after its V has been read.
    std::string new_v_;
    // V as the last definition dialog showed it on opening. It stays empty as long as no such
    // dialog has been run.
    std::string opened_v_;
};

TEST_F(ToolLibraryWindow, ANewFolderGetsTheStandardSetAndUnsafeNamesTouchNothing)
{
    folder_name_ = "Shop";
    click(window_, "new_die_folder");
    EXPECT_EQ(listed("die_folders"), std::vector<std::string>{"Shop"});
    EXPECT_EQ(listed("die_tools").size(), 6u);
    EXPECT_EQ(window_.die_side().tool_name, "Die 01");
    EXPECT_TRUE(std::filesystem::exists(die_library() / "Shop" / "Die 01.lower"));
    // Every standard tool comes with its picture, and the window shows the
    // chosen tool's.
    const std::filesystem::path shipped = std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "lower tool library metric";
    for (const std::string& tool : listed("die_tools")) {
        const std::string picture = bytes_of(die_library() / "Shop" / (tool + ".bmp"));
        EXPECT_GT(picture.size(), 1078u) << tool;
        // BM is the signature that opens a bitmap file, so an empty or foreign file would be
        // noticed before the comparison with the shipped one.
        EXPECT_EQ(picture.substr(0, 2), "BM") << tool;
        EXPECT_EQ(picture, bytes_of(shipped / (tool + ".bmp"))) << tool;
    }
    auto* shown = child<QLabel>(window_, "die_picture");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->pixmap().isNull()) << "the picture of Die 01";

    const auto before = std::filesystem::directory_iterator(window_.m_strBaseFolder);
    // The parent folder, a path separator, a leading dot, a trailing dot and a leading blank: each
    // must be refused before a folder is made.
    for (const char* name : {"..", "a/b", ".hidden", "trailing.", " blank"}) {
        messages_->clear();
        folder_name_ = name;
        click(window_, "new_die_folder");
        ASSERT_EQ(messages_->message_box_count(), 1u) << name;
        EXPECT_EQ(messages_->message_boxes()[0].text, "Invalid directory name !");
    }
    EXPECT_EQ(listed("die_folders"), std::vector<std::string>{"Shop"});
    std::vector<std::string> base;
    for (const auto& entry : std::filesystem::directory_iterator(window_.m_strBaseFolder))
        base.push_back(entry.path().filename().string());
    std::sort(base.begin(), base.end());
    // Only the two library folders may lie in the base folder. A name such as .. that slipped
    // through could have left tools beside them.
    EXPECT_EQ(base, (std::vector<std::string>{"lower tool library metric", "upper tool library metric"}));

    // In inches the inch set is copied.
    COptionsHolder::GetGeneral().SetUnitsType(0);
    CDialogToolLibrary inch_window;
    inch_window.m_strBaseFolder = window_.m_strBaseFolder;
    inch_window.m_strStandardFolder = KORVANE_SOURCE_DATA_DIR;
    // The copied function still points to this fixture, so folder_name_ and the other members
    // steer this window as well.
    inch_window.run_dialog = window_.run_dialog;
    inch_window.show();
    folder_name_ = "Inch shop";
    click(inch_window, "new_punch_folder");
    EXPECT_TRUE(std::filesystem::exists(window_.m_strBaseFolder / "upper tool library inch" / "Inch shop" /
                                        "Swan-neck punch.upper"));
    const std::filesystem::path inch_set = std::filesystem::path(KORVANE_SOURCE_DATA_DIR) / "upper tool library inch";
    for (const std::string& tool : press_brake_tools::scan_tool_names(inch_set, ".upper")) {
        const std::string picture =
            bytes_of(window_.m_strBaseFolder / "upper tool library inch" / "Inch shop" / (tool + ".bmp"));
        EXPECT_EQ(picture.substr(0, 2), "BM") << tool;
        EXPECT_EQ(picture, bytes_of(inch_set / (tool + ".bmp"))) << tool;
    }
}

TEST_F(ToolLibraryWindow, DeletingToolsAndFoldersStaysInsideTheLibrary)
{
    folder_name_ = "Shop";
    click(window_, "new_die_folder");
    const std::filesystem::path shop = die_library() / "Shop";
    std::ofstream(shop / "a.b.lower") << "x";
    std::ofstream(shop / "a.b.bmp") << "x";
    // A radius record is a header with the tool's path, without its extension, and four lines of
    // values. Deleting the tool must remove those five lines and leave the line after them.
    std::ofstream(folders_.user_folder() / "lower_tool_innerRadius_old.txt", std::ios::binary)
        << "\t$$<" + (shop / "a.b").string() + ">$$\r\n1\r\n2\r\n3\r\n4\r\nkept\r\n";
    folder_name_.clear();
    click(window_, "new_die_folder");  // cancelled: nothing changes
    // Choosing the folder again lists the new tool by its name up to the last dot.
    auto* folders = child<QComboBox>(window_, "die_folders");
    // QComboBox emits activated only when the user chooses, not when the index is set by code, so
    // the signal is raised by hand here and for the tool list.
    emit folders->activated(folders->currentIndex());
    EXPECT_EQ(listed("die_tools").size(), 7u);
    auto* tools = child<QComboBox>(window_, "die_tools");
    tools->setCurrentIndex(tools->findText("a.b"));
    emit tools->activated(tools->currentIndex());
    EXPECT_EQ(window_.die_side().tool_name, "a.b");
    messages_->queue_answer(services::MessageResult::yes);
    click(window_, "delete_die_tool");
    EXPECT_FALSE(std::filesystem::exists(shop / "a.b.lower"));
    EXPECT_FALSE(std::filesystem::exists(shop / "a.b.bmp"));
    EXPECT_EQ(bytes_of(folders_.user_folder() / "lower_tool_innerRadius_old.txt"), "kept\r\n");
    EXPECT_EQ(listed("die_tools").size(), 6u);

    messages_->queue_answer(services::MessageResult::no);
    click(window_, "delete_die_folder");
    EXPECT_TRUE(std::filesystem::exists(shop));
    // Clears the question just answered with No, so that the first box below is the new one.
    messages_->clear();
    messages_->queue_answer(services::MessageResult::yes);
    click(window_, "delete_die_folder");
    ASSERT_GE(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes()[0].text, "Delete " + shop.string() + "/ ?");
    EXPECT_FALSE(std::filesystem::exists(shop));
    EXPECT_TRUE(std::filesystem::exists(die_library()));
    // Deleted tools go to the desktop's trash, which lies under XDG_DATA_HOME, and can still be
    // found there. The library folder above Shop stays.
    EXPECT_TRUE(std::filesystem::exists(folders_.user_folder() / "data-home" / "Trash" / "files" / "Die 01.lower"));
    EXPECT_TRUE(listed("die_folders").empty());
    EXPECT_TRUE(listed("die_tools").empty());
}

TEST_F(ToolLibraryWindow, ADie01EditedToV32IsSavedWithItsNewFaceAndReadBack)
{
    folder_name_ = "Shop";
    click(window_, "new_die_folder");
    const std::filesystem::path die = die_library() / "Shop" / "Die 01.lower";
    // The area of the standard die with V = 30. Opening V to 32 takes 36.3262 away and leaves
    // 3449.4769, so the second measurement shows that the face was built anew and not just the
    // stored value changed.
    EXPECT_NEAR(tool_face_area(die), 3485.8031, 1e-3);
    new_v_ = "32";
    messages_->queue_answer(services::MessageResult::ok);  // replace the old file
    click(window_, "edit_die_tool");
    EXPECT_EQ(opened_v_, "30");
    EXPECT_NEAR(tool_face_area(die), 3449.4769, 1e-3);
    // With no new value the dialog is only opened and cancelled. The 32 it shows was read back
    // from the saved file.
    new_v_.clear();
    click(window_, "edit_die_tool");
    EXPECT_EQ(opened_v_, "32");
}

TEST_F(ToolLibraryWindow, AToolFileWithoutAToolOpensNoDialog)
{
    folder_name_ = "Shop";
    click(window_, "new_die_folder");
    // Truncating replaces the whole content, so the file keeps its place in the list but holds no
    // tool.
    std::ofstream(die_library() / "Shop" / "Die 01.lower", std::ios::trunc) << "not a tool";
    messages_->clear();
    click(window_, "edit_die_tool");
    // opened_v_ is filled as soon as a definition dialog runs, so its being empty shows that the
    // window stopped at the message.
    EXPECT_TRUE(opened_v_.empty());
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_EQ(messages_->message_boxes()[0].text, "The tool file Die 01.lower cannot be read.");
}

}  // namespace
