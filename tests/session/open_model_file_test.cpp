// A program without windows opens a model file through the one open call:
// the model root comes back with its parts and the bodies saved beside it,
// as the program shows them; and every file the program will not open is
// refused with the reason the user reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "model/framework/model_version.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/atomic_file.h"
#include "session/open_part.h"
#include "session/start_layers.h"
#include "unique_temp_folder.h"

namespace {

// SAT text of the entities in their order, without the header's second line
// (the time of writing), so two saves compare equal.
std::string undated_text(const std::vector<ENTITY*>& entities)
{
    ENTITY_LIST list;
    for (ENTITY* entity : entities)
        list.add(entity);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    const std::size_t second_line = text.find('\n') + 1;
    text.erase(second_line, text.find('\n', second_line) + 1 - second_line);
    return text;
}

std::vector<std::string> part_names(const smpart_manager* root)
{
    std::vector<std::string> names;
    for (const smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
        names.push_back(part->get_SMPartName());
    return names;
}

// A model root as the program writes it: its record alone, stating version.
std::string model_record_text(int version)
{
    return "700 0 1 0\n@7 Korvane 14 @9 ACIS 14.0 @24 Thu Jan 01 00:00:00 2026\n1 9.9999999999999995e-07 1e-10\n"
           "smpart_manager-entity_qvl-kvp $-1 -1 0 0 " +
           std::to_string(version) + " $-1 @14 smpart_manager #\nEnd-of-ACIS-data\n";
}

class OpenModelFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(folder_ / "Batch.ini") << "[Setup]\nUnitsTypeFirstRun=0\n";
        session::StartOptions start;
        start.settings_profile = folder_ / "Batch.ini";
        ASSERT_TRUE(session::start_layers(start).ok());
    }
    void TearDown() override
    {
        session::stop_layers();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return folder_ / name;
    }

    // A model with one part and a block imported beside its root, saved as
    // the program saves a document: the root, then each imported body, in
    // one text. The model itself is deleted again; what the file holds is
    // kept as text to compare with.
    std::filesystem::path save_model_with_a_body(const std::string& name)
    {
        smpart_manager* root = nullptr;
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        smpart* part = nullptr;
        EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "Steel").ok());
        part->set_Name("Bracket");
        BODY* block = nullptr;
        EXPECT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(40, 20, 2), block).ok());
        root->regenerate(nullptr);
        saved_text_ = undated_text({root, block});
        saved_body_text_ = undated_text({block});
        ENTITY_LIST list;
        list.add(root);
        list.add(block);
        std::string text;
        EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
        api_del_entity(block);
        root->lose();
        return write(name, text);
    }

    const std::filesystem::path folder_ = unique_temp_folder("korvane_open_model_file");
    std::string saved_text_;
    std::string saved_body_text_;
};

TEST_F(OpenModelFile, TheRootAndTheBodySavedBesideItComeBack)
{
    const std::filesystem::path model = save_model_with_a_body("bracket.krv");
    // With or without a root of its own, the caller gets the file's root:
    // a document with a model moves its parts over.
    for (const bool make_root : {true, false}) {
        SCOPED_TRACE(make_root);
        set_file_model_version(0);
        session::OpenOptions how;
        how.make_root = make_root;
        session::OpenedPart opened;
        const services::Result result = session::open_part(model, opened, how);
        ASSERT_TRUE(result.ok()) << result.message();
        EXPECT_EQ(opened.kind, session::FileKind::model_file);
        EXPECT_FALSE(opened.refused_by_check);
        EXPECT_EQ(get_file_model_version(), get_current_model_version());
        ASSERT_NE(opened.root, nullptr);
        EXPECT_EQ(part_names(opened.root), std::vector<std::string>{"Bracket"});
        ASSERT_EQ(opened.bodies.size(), 1u);
        double volume = 0.0;
        ASSERT_TRUE(api_body_volume(opened.bodies.front(), volume).ok());
        EXPECT_NEAR(volume, 1600.0, 1e-6);
        EXPECT_FALSE(opened.import_scale);  // a model keeps its own size
        EXPECT_EQ(undated_text({opened.bodies.front()}), saved_body_text_);
        EXPECT_EQ(undated_text({opened.root, opened.bodies.front()}), saved_text_);
        session::close_part(opened);
    }
}

// The caller's step before reading comes once the file passed the check,
// with its kind; answering false stops the open before anything is read.
// A save killed between writing its temporary file and renaming it leaves
// the temporary beside the model; opening the model clears it, and the model
// opens as it was saved.
TEST_F(OpenModelFile, OpeningClearsTheTemporaryFileOfAKilledSave)
{
    const std::filesystem::path model = save_model_with_a_body("bracket.krv");
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        services::AtomicFileWriter half_done;
        if (half_done.open(model) && half_done.write("700 0 1 0\n"))
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const auto temporaries = [&] {
        int found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            found += entry.path().filename().string().starts_with(services::partial_file_prefix(model)) ? 1 : 0;
        return found;
    };
    ASSERT_EQ(temporaries(), 1);

    session::OpenedPart opened;
    const services::Result result = session::open_part(model, opened);
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(temporaries(), 0);
    EXPECT_EQ(undated_text({opened.root, opened.bodies.front()}), saved_text_);
    session::close_part(opened);
}

TEST_F(OpenModelFile, TheCallerIsAskedOnceTheFilePassedTheCheck)
{
    const std::filesystem::path model = save_model_with_a_body("bracket.krv");
    std::vector<session::FileKind> asked;
    session::OpenOptions how;
    how.before_reading = [&asked](session::FileKind kind) {
        asked.push_back(kind);
        return false;
    };
    session::OpenedPart opened;
    EXPECT_TRUE(session::open_part(model, opened, how).was_cancelled());
    EXPECT_EQ(asked, std::vector<session::FileKind>{session::FileKind::model_file});
    EXPECT_EQ(opened.root, nullptr);
    EXPECT_TRUE(opened.bodies.empty());

    asked.clear();
    EXPECT_TRUE(session::open_part(write("newer.krv", model_record_text(get_current_model_version() + 1)), opened, how)
                    .failed());
    EXPECT_TRUE(asked.empty());
}

// Each refusal with the words the user reads. The check made before reading
// refuses a model or SAT file before anything is made for it; the program
// says those as they are, and names the file for the others.
TEST_F(OpenModelFile, FilesThatCanNotBeOpenedAreRefusedSayingWhy)
{
    const std::filesystem::path model = save_model_with_a_body("whole.krv");
    std::string whole;
    {
        std::ifstream in(model, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::create_directories(folder_ / "folder.krv");
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), block).ok());
    const std::string plain_sat = undated_text({block});
    api_del_entity(block);

    struct Case {
        std::filesystem::path path;
        bool refused_by_check;
        std::string message_start;  // empty: the reader's own words
    };
    const Case cases[] = {
        {write("part.dxf", "0\nSECTION\n"), false, "files of this kind can not be opened."},
        {folder_ / "folder.krv", true, "\"" + (folder_ / "folder.krv").string() + "\" is a folder, not a file."},
        {folder_ / "missing.krv", true, "\"" + (folder_ / "missing.krv").string() + "\" can not be read."},
        {write("plain.krv", plain_sat), true, "The file holds no model root and can not be opened as a model."},
        {write("newer.krv", model_record_text(get_current_model_version() + 1)), true,
         "The file is saved with a newer version\nand can not be opened with this version.\n"
         "You need to update your software.\n"},
        {write("older.krv", model_record_text(103)), true,
         "The file is from an older version of Korvane for Windows\nand can not be read by this version."},
        {write("broken.krv", whole.substr(0, whole.size() / 2)), false, ""},
        {write("garbage.sat", "this is no SAT file\n"), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        session::OpenedPart opened;
        const services::Result result = session::open_part(c.path, opened);
        EXPECT_TRUE(result.failed());
        EXPECT_EQ(opened.refused_by_check, c.refused_by_check);
        EXPECT_FALSE(result.message().empty());
        EXPECT_TRUE(result.message().starts_with(c.message_start)) << result.message();
        EXPECT_EQ(opened.root, nullptr);
        EXPECT_TRUE(opened.bodies.empty());
    }
}

}  // namespace
