// The application's own commands: File Open with its remembered choice, the
// recently used files, the About box's version lines.

#include <gtest/gtest.h>

#include <QApplication>

#include "program_start.h"
#include "qt_test_application.h"
#include <QLabel>
#include <QMdiArea>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "dialogs/controls/link_label.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "shell/frame/about_dialog.h"
#include "shell/frame/application.h"
#include "shell/frame/command_routing.h"
#include "shell/document/document.h"
#include "shell/document/file_open_rules.h"
#include "shell/document/import_rules.h"
#include "compensation/materials_holder.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "shell/view/document_view.h"
#include "shell/view/view_kinds.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/recent_files.h"

namespace {

using namespace shell;

TEST(RecentFiles, NewestFirstAtMostFourKeptInTheProfile)
{
    // The scoped profile must exist before the list, which reads and writes the current profile.
    // It also makes the list start with no files.
    services::ScopedTestProfile profile;
    RecentFileList list;
    EXPECT_TRUE(list.files().empty());
    for (const char* name : {"/m/a.krv", "/m/b.krv", "/m/c.krv", "/m/d.krv", "/m/e.krv"})
        list.Add(name);
    // Five files were added to a list that holds four, so the oldest, a.krv, has dropped off the
    // end.
    EXPECT_EQ(list.files(), (std::vector<std::filesystem::path>{"/m/e.krv", "/m/d.krv", "/m/c.krv", "/m/b.krv"}));
    list.Add("/m/x/../c.krv");  // the same file again moves to the front
    // The path is compared in its normalised form: /m/x/../c.krv becomes /m/c.krv, which is
    // already third in the list. It moves to the front and the length stays at four, so no other
    // file is pushed out.
    EXPECT_EQ(list.files(), (std::vector<std::filesystem::path>{"/m/c.krv", "/m/e.krv", "/m/d.krv", "/m/b.krv"}));
    EXPECT_EQ(services::SettingsProfile::current().get_string("Recent File List", "File1", ""), "/m/c.krv");
    // Index 1 counts from zero and is e.krv here. The second list object reads the profile afresh,
    // which shows that Remove stores its result and does not only change the list in memory.
    list.Remove(1);
    RecentFileList read_again;
    EXPECT_EQ(read_again.files(), (std::vector<std::filesystem::path>{"/m/c.krv", "/m/d.krv", "/m/b.krv"}));
    // Three files are left, so the entry for the fourth has to be deleted. Left in place, it would
    // bring back a file as the last one on the next reading.
    EXPECT_FALSE(services::SettingsProfile::current().contains("Recent File List", "File4"));
    // The position counts from zero but the menu counts from one, with the digit as the access key
    // and the folder left out of the text.
    EXPECT_EQ(RecentFileList::menu_text(0, "/m/c.krv"), "&1 c.krv");
}

TEST(FileOpenRules, FiltersAndRoutes)
{
    // Filter indices count from one. With six filters 1 and 6 are kept as the two ends of the
    // range, while 7, 0 and -3 fall back to the first filter.
    const std::pair<int, int> indices[] = {{1, 1}, {6, 6}, {7, 1}, {0, 1}, {-3, 1}};
    for (const auto& [stored, used] : indices)
        EXPECT_EQ(usable_filter_index(stored), used) << stored;
    EXPECT_EQ(open_filters().size(), 6u);
    // The suffix alone decides the route, whatever its case. A model file opens as itself, a
    // format that can be imported goes into a new document, and other names, also those without a
    // suffix, are ignored.
    const std::pair<const char*, OpenRoute> routes[] = {
        {"part.krv", OpenRoute::open_model}, {"part.KRV", OpenRoute::open_model},
        {"box.sat", OpenRoute::import_new},  {"bracket.STEP", OpenRoute::import_new},
        {"a.stp", OpenRoute::import_new},    {"a.iges", OpenRoute::import_new},
        {"a.ipt", OpenRoute::import_new},    {"a.mod", OpenRoute::ignore},
        {"a.model", OpenRoute::ignore},      {"a.dwg", OpenRoute::ignore},
        {"noextension", OpenRoute::ignore},
    };
    for (const auto& [name, route] : routes)
        EXPECT_EQ(open_route(name), route) << name;
    // The folder has a dot in its name on purpose: only the suffix of the file name may change, so
    // a search for the first dot in the whole path would fail here.
    EXPECT_EQ(imported_document_path("/jobs/rev.2/bracket.step"), std::filesystem::path("/jobs/rev.2/bracket.krv"));
}

TEST(AboutBox, VersionLinesFromTheProgramFolder)
{
    ensure_test_application();
    services::ScopedTestFolders folders;
    // This box is built while the program folder holds no version file, so its version line falls
    // back to the build's own version and its date line stays blank.
    CAboutDlg without;
    EXPECT_EQ(without.version_text().toStdString(), shell::build_version());
    EXPECT_TRUE(without.version_text().startsWith("Korvane ")) << without.version_text().toStdString();
    EXPECT_GT(without.version_text().size(), QString("Korvane ").size());
    EXPECT_EQ(without.date_text(), "");
    // The three lines hold the version, the date and the time, and end in a carriage return and a
    // line feed. The exact comparisons below would fail if a carriage return stayed in the text.
    // Date and time end up on one line, joined by a dash.
    std::ofstream(folders.program_folder() / "kvx_version.txt") << "Korvane 3.2.1\r\n2026-12-13\r\n22:15\r\n";
    CAboutDlg with;
    EXPECT_EQ(with.version_text(), "Korvane 3.2.1");
    EXPECT_EQ(with.date_text(), "2026-12-13 - 22:15");
    EXPECT_TRUE(with.mail_link().Link().startsWith("mailto:"));
    EXPECT_TRUE(with.web_link().Link().startsWith("https://"));
}

// The members are destroyed in reverse order, so the application goes first, while its test
// profile and folders still stand. Each test calls InitInstance itself, by which time the
// constructor has put the program data in place.
class AppCommands : public ::testing::Test {
protected:
    AppCommands()
    {
        ensure_test_application();
        shell_test::use_program_data(folders_);
    }
    // The file is written by the program's own Save As, with the question for the path answered by
    // a hook. The hook stays installed, so a later Save As in the same test would get this path
    // again until the next call replaces it. The path is returned without a check that the file
    // was written.
    std::filesystem::path saved_model(const char* name)
    {
        const std::filesystem::path path = folders_.user_folder() / name;
        app_.main_frame()->ask_save_path = [path](const CPlakenorDoc&) { return path; };
        app_.main_frame()->run_command(ID_FILE_SAVE_AS);
        return path;
    }
    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    CPlakenorApp app_;
};

TEST_F(AppCommands, FileOpenRemembersTheChoiceAndTheRecentFiles)
{
    ASSERT_TRUE(app_.InitInstance({}));
    const std::filesystem::path model = saved_model("Bracket.krv");
    services::SettingsProfile& profile = services::SettingsProfile::current();
    // An unusable index is stored first, so the value offered to the chooser shows whether it was
    // brought into range before use.
    profile.set_int("Open And SaveAs Settings", "LastOpenFileFilterIndex", 9);
    OpenChoice offered;
    app_.ask_open_choice = [&](const OpenChoice& initial) {
        offered = initial;
        return OpenChoice{model, 1};
    };
    // The count is taken after the model was saved and before it is opened, so the comparisons
    // below do not depend on how many windows the start opened.
    const std::size_t windows = app_.main_frame()->views().size();
    app_.main_frame()->run_command(ID_FILE_OPEN);
    EXPECT_EQ(offered.filter_index, 1);  // 9 is beyond the seven filters
    EXPECT_EQ(app_.main_frame()->views().size(), windows + 1);
    EXPECT_EQ(profile.get_string("Open And SaveAs Settings", "LastOpenFile", ""), model.string());
    EXPECT_EQ(app_.main_frame()->recent_files().files().front(), model);

    // A file of a kind File Open does not take: nothing opened, nothing stored.
    app_.ask_open_choice = [&](const OpenChoice&) { return OpenChoice{folders_.user_folder() / "old.mod", 4}; };
    app_.main_frame()->run_command(ID_FILE_OPEN);
    // The refused file came with filter index 4. The stored index must still be the 1 of the
    // accepted choice, so the filter may not be remembered before the route of the file is known.
    EXPECT_EQ(app_.main_frame()->views().size(), windows + 1);
    EXPECT_EQ(profile.get_string("Open And SaveAs Settings", "LastOpenFile", ""), model.string());
    EXPECT_EQ(profile.get_int("Open And SaveAs Settings", "LastOpenFileFilterIndex", 0), 1);
}

TEST_F(AppCommands, ARecentFileOpensAndAVanishedOneLeavesTheList)
{
    ASSERT_TRUE(app_.InitInstance({}));
    const std::filesystem::path first = saved_model("First.krv");
    const std::filesystem::path second = saved_model("Second.krv");
    RecentFileList& recent = app_.main_frame()->recent_files();
    // Saving a model enters it in the list, so two saves give two entries with the newer one,
    // Second, at index 0 and First at index 1.
    ASSERT_EQ(recent.files().size(), 2u);
    EXPECT_EQ(recent.files()[0], second);
    const std::size_t windows = app_.main_frame()->views().size();
    // Command ids run parallel to the positions in the list, so adding 1 means the second entry,
    // First. Opening it moves it to the front, which pushes Second to index 1.
    app_.main_frame()->run_command(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(app_.main_frame()->views().size(), windows + 1);
    EXPECT_EQ(recent.files()[0], first);

    // The same id now stands for Second, because the list was reordered by the command before. The
    // file is deleted behind the program's back, so the list learns of it only when the entry is
    // chosen.
    std::filesystem::remove(second);
    services::ScopedMessageRecorder messages;
    app_.main_frame()->run_command(ID_FILE_MRU_FILE1 + 1);
    // The failed entry is gone and First keeps its place. The user has to be told as well, which
    // is counted through the recorder.
    EXPECT_EQ(recent.files(), std::vector<std::filesystem::path>{first});
    EXPECT_GE(messages->message_box_count(), 1u);
}

}  // namespace

namespace {

TEST(ImportRules, FormatsAndFilters)
{
    EXPECT_EQ(import_filters().size(), 4u);
    EXPECT_STREQ(import_filters()[0].name, "All Files (*.sat; *.stp; *.step; *.igs; *.iges)");
    // Several suffixes share one format, such as stp and step, and case does not matter. The
    // program's own model suffix is listed among the names without a format, since such a file is
    // opened and not imported.
    const std::pair<const char*, const char*> formats[] = {
        {"a.sat", "SAT"},   {"a.SAT", "SAT"}, {"a.stp", "STEP"}, {"a.Step", "STEP"}, {"a.igs", "IGES"},
        {"a.iges", "IGES"}, {"a.ipt", "IPT"}, {"a.krv", ""},     {"a.dwg", ""},      {"noextension", ""},
    };
    for (const auto& [name, format] : formats)
        EXPECT_EQ(import_format(name), format) << name;
}

TEST(ImportRules, TheRememberedFileIsTheLastOfTheLastFormat)
{
    services::ScopedTestProfile profile;
    services::SettingsProfile& settings = services::SettingsProfile::current();
    // Nothing has been remembered in a fresh profile, so the answer must be usable by itself: the
    // first filter and no path.
    EXPECT_EQ(remembered_import_choice().filter_index, 1);
    EXPECT_EQ(remembered_import_choice().path, std::filesystem::path());
    // Two things are stored: the path under a key of its own format, and the name of that format.
    // Reading goes the other way, from the last format to the path kept for it.
    remember_import_choice({"/parts/bracket.STEP", 3});
    EXPECT_EQ(settings.get_string("Open And SaveAs Settings", "LastImportedFileFormat", ""), "STEP");
    EXPECT_EQ(settings.get_string("Open And SaveAs Settings", "LastImportStepFile", ""), "/parts/bracket.STEP");
    remember_import_choice({"/parts/box.sat", 2});
    // The SAT import must leave the STEP path alone, as each format keeps its own last file. The
    // choice read next is box.sat only because SAT is now the last format.
    EXPECT_EQ(settings.get_string("Open And SaveAs Settings", "LastImportStepFile", ""), "/parts/bracket.STEP");
    const OpenChoice choice = remembered_import_choice();
    EXPECT_EQ(choice.path, std::filesystem::path("/parts/box.sat"));
    EXPECT_EQ(choice.filter_index, 2);
    // Each of these stored values lies outside the list of import filters, and the first filter is
    // used instead of handing the chooser an index it cannot show.
    for (int stored : {0, 6, -1}) {
        settings.set_int("Open And SaveAs Settings", "LastImportedFileFilterIndex", stored);
        EXPECT_EQ(remembered_import_choice().filter_index, 1) << stored;
    }
}

// Import reads into the active document, or a new one when none is open, and
// remembers the file; a model file is no import.
TEST_F(AppCommands, ImportReadsTheFileAndRemembersIt)
{
    ASSERT_TRUE(app_.InitInstance({}));
    // The block is saved before the windows are closed, and its path is the only thing the test
    // carries over into the state without a document.
    const std::filesystem::path block = shell_test::save_block(folders_, "Block", SPAposition(10, 20, 2));
    ASSERT_FALSE(block.empty());
    app_.main_frame()->mdi_area()->closeAllSubWindows();
    // Deletions asked for with deleteLater wait in the event queue. Delivering them here makes
    // sure that no closed window is still around when the active view is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(app_.active_view(), nullptr);
    // With no document open the command must still be enabled, because it makes a document for
    // itself.
    EXPECT_TRUE(app_.main_frame()->state_of(services::ids::ID_IMPORT).enabled);

    OpenChoice offered;
    app_.ask_import_choice = [&](const OpenChoice& initial) {
        offered = initial;
        return OpenChoice{block, 2};
    };
    ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_IMPORT));
    ASSERT_NE(app_.active_view(), nullptr);
    // One body in the active document shows that the file was really read, and not just that a new
    // window came up.
    EXPECT_EQ(app_.active_document()->imported_bodies().size(), 1u);
    EXPECT_EQ(app_.active_view()->GetDisplayType(), view_model);
    services::SettingsProfile& settings = services::SettingsProfile::current();
    EXPECT_EQ(settings.get_string("Open And SaveAs Settings", "LastImportSatFile", ""), block.string());
    EXPECT_EQ(settings.get_int("Open And SaveAs Settings", "LastImportedFileFilterIndex", 0), 2);

    // The next Import starts there; a model file is passed over.
    const std::filesystem::path model = saved_model("Bracket.krv");
    app_.ask_import_choice = [&](const OpenChoice& initial) {
        offered = initial;
        return OpenChoice{model, 1};
    };
    // The command counts as handled although the chosen file is no import. The proof that it was
    // passed over is in the unchanged values below: still one body, and SAT still the last format.
    ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_IMPORT));
    EXPECT_EQ(offered.path, block);
    EXPECT_EQ(offered.filter_index, 2);
    EXPECT_EQ(app_.active_document()->imported_bodies().size(), 1u);
    EXPECT_EQ(settings.get_string("Open And SaveAs Settings", "LastImportedFileFormat", ""), "SAT");
}

}  // namespace

namespace {

// The windows of a model come back with it: each window's kind, viewed parts
// and show flags are saved with the model and put back on open, and the model
// keeps no configuration outside the save.
TEST_F(AppCommands, TheWindowsSavedWithAModelComeBackWithIt)
{
    ASSERT_TRUE(app_.InitInstance({}));
    // The window opened at the start is the model window of the test. The second one is added to
    // the same document further down.
    CPlakenorView* first = app_.active_view();
    ASSERT_NE(first, nullptr);
    smpart_manager* root = first->document().root();
    smpart* kept = nullptr;
    smpart* hidden = nullptr;
    // Parts of the current material, so the open asks nothing.
    ASSERT_NE(compensation::CMaterialsHolder::Instance(), nullptr);
    const std::string material = compensation::CMaterialsHolder::Instance()->GetMaterialName();
    ASSERT_TRUE(api_qvl_create_smpart(root, &kept, 2.0, 1.0, material).ok());
    ASSERT_TRUE(api_qvl_create_smpart(root, &hidden, 2.0, 1.0, material).ok());
    kept->set_Name("Kept");
    hidden->set_Name("Hidden");
    first->AddViewedPart(kept);
    first->AddViewedPart(hidden);
    // Both windows show one shared document. The flat pattern window is then made to differ in
    // kind, in viewed parts and in the imported model flag, so settings swapped or shared between
    // the windows would show after the open.
    CPlakenorView* flat = app_.main_frame()->add_view(first->shared_document(), view_flat_pattern);
    flat->RemoveViewedPart(hidden);
    flat->SetShowImportedModel(false);
    // The first window is made active before the save, so the flat pattern window coming back
    // first below cannot be explained by its having been the active one.
    app_.main_frame()->mdi_area()->setActiveSubWindow(app_.main_frame()->mdi_area()->subWindowList().front());
    const std::filesystem::path model = saved_model("Windows.krv");
    ASSERT_TRUE(std::filesystem::exists(model));
    // The configuration hangs on the root only while the model is written, so it must be gone
    // again once Save As has returned.
    EXPECT_EQ(root->get_ViewConfig(), nullptr);

    app_.main_frame()->mdi_area()->closeAllSubWindows();
    // The old windows have to be deleted before the file is opened, or the count of two windows
    // below could include some of them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(app_.OpenDocumentFile(model), nullptr);
    const std::vector<CPlakenorView*> views = app_.main_frame()->views();
    ASSERT_EQ(views.size(), 2u);
    // Opening uses up the configuration: once the windows are back, the root must be without one,
    // just as after a save.
    EXPECT_EQ(views[0]->document().root()->get_ViewConfig(), nullptr);
    // The addresses are compared, since two windows with equal contents could also come from two
    // copies of the document.
    EXPECT_EQ(&views[0]->document(), &views[1]->document());
    // The newest configuration (the last window) comes back first.
    const auto names = [](CPlakenorView* view) {
        // The names are sorted so that the comparison does not depend on the order in which the
        // parts were added to a window. The cast to smpart relies on the viewed entities being
        // parts, the only kind this test adds.
        std::vector<std::string> out;
        for (ENTITY* e : view->GetViewedParts())
            out.push_back(static_cast<smpart*>(e)->get_SMPartName());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(views[0]->GetDisplayType(), view_flat_pattern);
    EXPECT_EQ(names(views[0]), std::vector<std::string>{"Kept"});
    EXPECT_FALSE(views[0]->GetShowImportedModel());
    EXPECT_EQ(views[1]->GetDisplayType(), view_model);
    EXPECT_EQ(names(views[1]), (std::vector<std::string>{"Hidden", "Kept"}));
    EXPECT_TRUE(views[1]->GetShowImportedModel());
}

}  // namespace
