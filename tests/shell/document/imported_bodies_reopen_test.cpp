// The bodies a document imported are saved beside its model root; a reopened
// model holds them again, word for word, whether it was saved as a model file
// or as SAT, reopened by a fresh document or by another process, and a second
// save keeps them.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"
#include "session/open_part.h"
#include "shell/document/document.h"
#include "unique_temp_folder.h"

namespace {

constexpr const char* reopen_model_variable = "KORVANE_REOPEN_MODEL";
constexpr const char* reopen_output_variable = "KORVANE_REOPEN_BODIES";

std::string whole_file_of(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The SAT text of the root (when given) and the bodies, in their order.
std::string saved_text(smpart_manager* root, const std::vector<BODY*>& bodies)
{
    ENTITY_LIST list;
    if (root != nullptr)
        list.add(root);
    for (BODY* body : bodies)
        list.add(body);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    // The header's second line holds the time of writing; the bodies follow it.
    const std::size_t second_line = text.find('\n') + 1;
    text.erase(second_line, text.find('\n', second_line) + 1 - second_line);
    return text;
}

// The SAT text of the document's imported bodies alone, in their order.
std::string imported_bodies_text(const CPlakenorDoc& document)
{
    return saved_text(nullptr, document.imported_bodies());
}

std::vector<std::string> part_names(const smpart_manager* root)
{
    std::vector<std::string> names;
    for (const smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
        names.push_back(part->get_SMPartName());
    return names;
}

class ImportedBodiesReopen : public ::testing::Test {
protected:
    std::filesystem::path folder_ = unique_temp_folder("korvane_imported_reopen_test");
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;

    void SetUp() override
    {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A document that imported two blocks from a plain SAT file and holds a
    // part of its own, as after an unfold.
    void import_blocks(CPlakenorDoc& document)
    {
        BODY* first = nullptr;
        BODY* second = nullptr;
        ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(40, 20, 2), first).ok());
        ASSERT_TRUE(api_solid_block(SPAposition(50, 0, 0), SPAposition(60, 30, 5), second).ok());
        ENTITY_LIST list;
        list.add(first);
        list.add(second);
        const std::filesystem::path imported = folder_ / "bracket_a.sat";
        ASSERT_TRUE(api_save_entity_list(imported.string(), list).ok());
        first->lose();
        second->lose();
        ASSERT_TRUE(document.OnOpenDocument(imported));
        ASSERT_EQ(document.imported_bodies().size(), 2u);
        smpart* part = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(document.root(), &part, 2.0, 2.0, "Steel").ok());
    }
};

TEST_F(ImportedBodiesReopen, AFreshDocumentHoldsTheSameBodiesAfterEachSave)
{
    for (const char* kind : {".krv", ".sat"}) {
        SCOPED_TRACE(kind);
        CPlakenorDoc made;
        import_blocks(made);
        const std::string expected = imported_bodies_text(made);
        const std::filesystem::path saved = folder_ / (std::string("bracket_a") + kind);
        ASSERT_TRUE(made.OnSaveDocument(saved));

        CPlakenorDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(saved));
        ASSERT_NE(reopened.root(), nullptr);
        EXPECT_NE(reopened.root()->get_FirstSMPart(), nullptr);
        ASSERT_EQ(reopened.imported_bodies().size(), 2u);
        EXPECT_EQ(imported_bodies_text(reopened), expected);
        EXPECT_FALSE(reopened.is_modified());

        // A second save writes them again: the file keeps its size.
        const std::filesystem::path again = folder_ / (std::string("bracket_a_again") + kind);
        ASSERT_TRUE(reopened.OnSaveDocument(again));
        EXPECT_EQ(whole_file_of(again).size(), whole_file_of(saved).size());
        CPlakenorDoc third;
        ASSERT_TRUE(third.OnOpenDocument(again));
        EXPECT_EQ(imported_bodies_text(third), expected);
    }
}

// A program without windows opens the saved model through the one open
// call and gets what the document shows after its own open: the same parts,
// the same bodies beside the root, the same text written again.
TEST_F(ImportedBodiesReopen, TheOneOpenCallGivesWhatTheDocumentShows)
{
    CPlakenorDoc made;
    import_blocks(made);
    made.root()->get_FirstSMPart()->set_Name("Bracket");
    const std::filesystem::path saved = folder_ / "bracket_a.krv";
    ASSERT_TRUE(made.OnSaveDocument(saved));

    CPlakenorDoc shown;
    ASSERT_TRUE(shown.OnOpenDocument(saved));
    session::OpenedPart opened;
    const services::Result result = session::open_part(saved, opened);
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(opened.kind, session::FileKind::model_file);
    ASSERT_NE(opened.root, nullptr);
    EXPECT_EQ(part_names(opened.root), std::vector<std::string>{"Bracket"});
    EXPECT_EQ(part_names(opened.root), part_names(shown.root()));
    ASSERT_EQ(opened.bodies.size(), 2u);
    EXPECT_EQ(saved_text(nullptr, opened.bodies), imported_bodies_text(shown));
    EXPECT_EQ(saved_text(opened.root, opened.bodies), saved_text(shown.root(), shown.imported_bodies()));
    EXPECT_EQ(messages_->message_box_count(), 0u);
    session::close_part(opened);
}

// A model file read into an open document brings its imported bodies along.
TEST_F(ImportedBodiesReopen, ModelReadIntoAnOpenDocumentBringsItsBodies)
{
    CPlakenorDoc made;
    import_blocks(made);
    ASSERT_TRUE(made.OnSaveDocument(folder_ / "with_bodies.krv"));

    CPlakenorDoc open;
    ASSERT_TRUE(open.OnNewDocument("Korvane1"));
    ASSERT_TRUE(open.OnOpenDocument(folder_ / "with_bodies.krv"));
    EXPECT_EQ(open.imported_bodies().size(), 2u);
    EXPECT_EQ(imported_bodies_text(open), imported_bodies_text(made));
}

TEST_F(ImportedBodiesReopen, AnotherProcessOpensTheSameBodies)
{
    ensure_test_application();
    CPlakenorDoc made;
    import_blocks(made);
    const std::filesystem::path saved = folder_ / "bracket_a.krv";
    ASSERT_TRUE(made.OnSaveDocument(saved));
    const std::filesystem::path written = folder_ / "bodies_of_other_process.sat";

    // This test program, running only the reopening half below.
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(reopen_model_variable, QString::fromStdString(saved.string()));
    environment.insert(reopen_output_variable, QString::fromStdString(written.string()));
    other.setProcessEnvironment(environment);
    other.start(
        QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
        {"--gtest_filter=ImportedBodiesReopen.DISABLED_OpenedByTheOtherProcess", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(other.waitForFinished(-1));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
    EXPECT_EQ(whole_file_of(written), imported_bodies_text(made));
}

// The other process's half of the test above: opens the model it is named
// and writes the SAT text of the bodies it holds.
TEST_F(ImportedBodiesReopen, DISABLED_OpenedByTheOtherProcess)
{
    const char* model = std::getenv(reopen_model_variable);
    const char* output = std::getenv(reopen_output_variable);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(output, nullptr);
    CPlakenorDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(model));
    ASSERT_EQ(reopened.imported_bodies().size(), 2u);
    std::ofstream(output, std::ios::binary) << imported_bodies_text(reopened);
}

}  // namespace
