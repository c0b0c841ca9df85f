// The document's punch tool library, made through the punching neighbour
// when the document gets its model root, and the pipe bodies among the
// bodies it holds, told by their entity map.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/neighbours/punching_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "shell/document/document.h"
#include "unique_temp_folder.h"

namespace {

BODY* services_test_block()
{
    BODY* block = nullptr;
    return api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 10, 10), block).ok() ? block : nullptr;
}

// Makes a block for every library asked for, as punching would make its
// library entity.
struct CountingPunching : PunchingNeighbour {
    int made = 0;
    ENTITY* create_punch_tool_library() override
    {
        ++made;
        return services_test_block();
    }
};

TEST(DocumentPunchToolLibrary, NoneWhilePunchingIsNotAvailable)
{
    services::ScopedTestProfile profile;
    CPlakenorDoc document;
    ASSERT_TRUE(document.OnNewDocument("Korvane1"));
    EXPECT_EQ(document.punch_tool_library(), nullptr);
    EXPECT_EQ(document.EnsurePunchToolLibrary(), nullptr);
}

TEST(DocumentPunchToolLibrary, MadeOnceWithTheModelRootOfNewAndOpen)
{
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    CountingPunching punching;
    const ScopedNeighbour<PunchingNeighbour> installed(&punching);
    const std::filesystem::path folder = unique_temp_folder("korvane_document_library_test");
    std::filesystem::create_directories(folder);

    CPlakenorDoc made;
    ASSERT_TRUE(made.OnNewDocument("Korvane1"));
    ENTITY* library = made.punch_tool_library();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(made.EnsurePunchToolLibrary(), library);
    EXPECT_EQ(punching.made, 1);
    const std::filesystem::path path = folder / "Library.krv";
    ASSERT_TRUE(made.OnSaveDocument(path));

    CPlakenorDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    EXPECT_NE(opened.punch_tool_library(), nullptr);
    EXPECT_NE(opened.punch_tool_library(), library);
    EXPECT_EQ(punching.made, 2);
    // A file that cannot be opened gives a document without a root no library.
    CPlakenorDoc failed;
    EXPECT_FALSE(failed.OnOpenDocument(folder / "missing.krv"));
    EXPECT_EQ(failed.punch_tool_library(), nullptr);
    EXPECT_EQ(punching.made, 2);
    std::filesystem::remove_all(folder);
}

struct OnePipe : FeatureKindsNeighbour {
    const ENTITY* pipe = nullptr;
    bool is_pipe(const ENTITY* entity) override { return entity == pipe; }
};

TEST(DocumentPipeBodies, BodiesMappedToAPipeAndNoOthers)
{
    BODY* pipe = services_test_block();
    BODY* pipe_body = services_test_block();
    BODY* other_mapped = services_test_block();
    BODY* plain = services_test_block();
    ASSERT_TRUE(pipe && pipe_body && other_mapped && plain);
    new entitymap(pipe_body, pipe);
    new entitymap(other_mapped, plain);
    const std::vector<BODY*> bodies = {plain, other_mapped, pipe_body};

    // Without pipes nothing is a pipe body.
    EXPECT_TRUE(pipe_bodies_among(bodies).empty());
    OnePipe kinds;
    kinds.pipe = pipe;
    const ScopedNeighbour<FeatureKindsNeighbour> installed(&kinds);
    EXPECT_EQ(pipe_bodies_among(bodies), std::vector<BODY*>{pipe_body});

    services::ScopedTestProfile profile;
    CPlakenorDoc document;
    ASSERT_TRUE(document.OnNewDocument("Korvane1"));
    EXPECT_TRUE(document.GetPipeBodies().empty());
    for (BODY* body : {pipe_body, other_mapped, plain, pipe})
        body->lose();
}

}  // namespace
