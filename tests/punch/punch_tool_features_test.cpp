// The punch tools with the punch features: the tool a feature makes, which
// tools a feature's list offers and how they read, a tool's values given to
// a feature or to the punch being placed, and a tool taken out of its
// library and put back.

#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_feature_polygon.h"
#include "punch/punch_feature_rectangular.h"
#include "punch/punch_tool_features.h"
#include "punch/punch_tool_library.h"
#include "punch/punch_tool_library_entity.h"

#include "model/neighbours/tool_manager_interface.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "ordinary_user.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/services/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using punch::punch_tool;
using punch::PunchToolKind;
using punch::member::diameter;

// Gives each test a fresh manager and part, and builders that put features of chosen sizes on that
// part. The pointers the builders return are borrowed: no test deletes a feature, and TearDown
// passes only root to api_delent.
class PunchToolFeatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first, so the punch feature classes are known before any test creates
        // a feature.
        register_punch_feature_classes();
        // A fatal failure here makes GoogleTest skip the test body, so no builder runs with a null
        // part; TearDown still runs.
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    }
    void TearDown() override { api_delent(root); }

    // Parameters 21 and 22 are the sizes, 23 the rotation in degrees and 24 the insertion point,
    // which alone goes through the integer setter.
    punch_feature_rectangular* rectangle(double x, double y, double degrees, int insertion)
    {
        punch_feature_rectangular* made = nullptr;
        // EXPECT is used because ASSERT expands to a bare return, which does not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(api_qvl_create_punch_feature_rectangular(part, &made).ok());
        // The setters need these arguments, but the builder never reads them: a value the feature
        // changed would go unnoticed here.
        double taken = 0.0;
        int taken_int = 0;
        made->set_DoubleParameter(static_cast<ParameterId>(21), x, taken, 0);
        made->set_DoubleParameter(static_cast<ParameterId>(22), y, taken, 0);
        made->set_DoubleParameter(static_cast<ParameterId>(23), degrees, taken, 0);
        made->set_IntegerParameter(static_cast<ParameterId>(24), insertion, taken_int, 0);
        return made;
    }

    // Parameter 20 is the diameter and 84 the edge count. Rotation and the inside-diameter flag
    // stay as a new feature has them.
    punch_feature_polygon* polygon(double d, int edges)
    {
        punch_feature_polygon* made = nullptr;
        EXPECT_TRUE(api_qvl_create_punch_feature_polygon(part, &made).ok());
        double taken = 0.0;
        made->set_DoubleParameter(static_cast<ParameterId>(20), d, taken, 0);
        // The edge count goes through the double setter, so the int is converted on the way in.
        made->set_DoubleParameter(static_cast<ParameterId>(84), edges, taken, 0);
        return made;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
};

// Makes a tool that counts as listed: the flag is cleared here, so the result does not depend on
// how the constructor leaves it. A caller may give fewer values than the kind has, such as {10, 4}
// for a rectangle without rotation and insertion point.
std::unique_ptr<punch_tool> named_tool(PunchToolKind kind, std::vector<double> values, std::string name = {})
{
    auto tool = std::make_unique<punch_tool>(kind, values);
    tool->set_Name(std::move(name));
    tool->set_NotInLibrary(false);
    return tool;
}

// A name comes first with one blank after it, and an empty name leaves no blank. The language
// picks both the bytes before a diameter and the words for a polygon's third value, where 0 reads
// "Out" in English.
TEST(PunchToolListText, EntriesFollowTheLanguagesSignAndWords)
{
    struct Case {
        PunchToolKind kind;
        std::vector<double> values;
        std::string name;
        std::string language;
        std::string text;
    };
    // The literals are split after a hex escape because the escape would otherwise swallow the
    // digits that follow it. Texts do not always follow the member order: louver_2 {20, 5, 30, 3}
    // prints its fourth value before its third, and countersink {12, 6, 90} prints 6 before 12 and
    // leaves out the 90.
    const std::vector<Case> cases = {
        {PunchToolKind::circular,
         {10},
         "M10",
         "ENGLISH",
         "M10 \xF8"
         "10"},
        {PunchToolKind::circular,
         {10},
         "",
         "ENGLISH",
         "\xF8"
         "10"},
        {PunchToolKind::circular, {10}, "", "JAPANESE", " 10"},
        {PunchToolKind::polygon,
         {20, 6, 0},
         "",
         "ENGLISH",
         "\xF8"
         "20 #6 Out"},
        {PunchToolKind::polygon,
         {20, 6, 1},
         "",
         "CHINESE_SIMPLIFIED",
         "\xA6\xD5"
         "20 #6 \xD4\xB2\xC4\xDA"},
        {PunchToolKind::rectangular, {10, 4}, "slot", "ENGLISH", "slot 10x4"},
        {PunchToolKind::obround, {12.5, 5}, "", "ENGLISH", "12.5x5"},
        {PunchToolKind::louver_2, {20, 5, 30, 3}, "", "ENGLISH", "20x5x3x30\xB0"},
        {PunchToolKind::countersink,
         {12, 6, 90},
         "",
         "ENGLISH",
         "\xF8"
         "6/\xF8"
         "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(punch::punch_tool_list_text(*named_tool(c.kind, c.values, c.name), c.language), c.text) << c.text;
}

TEST_F(PunchToolFeatures, AFeatureMakesItsToolAndTheToolMatchesItButNotAnotherKind)
{
    // Four different values, so that a swapped pair of members would show.
    punch_feature_rectangular* slot = rectangle(10.0, 4.0, 30.0, 2);
    const std::unique_ptr<punch_tool> tool = punch::make_tool_of_feature(*slot);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->kind(), PunchToolKind::rectangular);
    EXPECT_DOUBLE_EQ(tool->value(punch::member::size_x), 10.0);
    EXPECT_DOUBLE_EQ(tool->value(punch::member::size_y), 4.0);
    EXPECT_DOUBLE_EQ(tool->value(punch::member::rotation_degrees), 30.0);
    EXPECT_DOUBLE_EQ(tool->value(punch::member::insertion_center), 2.0);
    EXPECT_TRUE(punch::tool_matches_feature(*tool, slot));
    // Rotation and insertion point are not compared.
    EXPECT_TRUE(punch::tool_matches_feature(*tool, rectangle(10.0, 4.0, 0.0, 4)));
    // One differing size, 4.5 against 4, is enough to break the match.
    EXPECT_FALSE(punch::tool_matches_feature(*tool, rectangle(10.0, 4.5, 30.0, 2)));
    // The polygon's diameter equals the slot's first size, so only the kind can refuse it.
    EXPECT_FALSE(punch::tool_matches_feature(*tool, polygon(10.0, 6)));
    EXPECT_FALSE(punch::tool_matches_feature(*tool, nullptr));

    // A polygon's tool has rotation 0 whatever the feature's.
    punch_feature_polygon* hexagon = polygon(20.0, 6);
    double taken = 0.0;
    // A rotation other than 0 is set first; otherwise the check for 0 below could pass merely
    // because a new polygon is not turned.
    hexagon->set_DoubleParameter(static_cast<ParameterId>(23), 15.0, taken, 0);
    const std::unique_ptr<punch_tool> hexagon_tool = punch::make_tool_of_feature(*hexagon);
    EXPECT_DOUBLE_EQ(hexagon_tool->value(punch::member::polygon_rotation), 0.0);
    EXPECT_TRUE(punch::tool_accepts_feature(*hexagon_tool, hexagon));
    // Both diameters are 20, which leaves the edge count as the only reason to refuse.
    EXPECT_FALSE(punch::tool_accepts_feature(*hexagon_tool, polygon(20.0, 8))) << "another edge count";
}

TEST_F(PunchToolFeatures, AToolsValuesGoToAFeatureOfItsKindOnlyAndKeepTheFeaturesRotation)
{
    // Rotation 30 and insertion point 4 both differ from the tool's 45 and 0, so the checks tell
    // which side each value came from: the insertion point follows the tool, the rotation stays.
    punch_feature_rectangular* slot = rectangle(10.0, 4.0, 30.0, 4);
    const auto tool = named_tool(PunchToolKind::rectangular, {20.0, 8.0, 45.0, 0.0});
    ASSERT_TRUE(punch::apply_tool_to_feature(*tool, slot));
    EXPECT_DOUBLE_EQ(slot->get_SizeX(), 20.0);
    EXPECT_DOUBLE_EQ(slot->get_SizeY(), 8.0);
    EXPECT_DOUBLE_EQ(slot->get_RotationDegrees(), 30.0);
    EXPECT_EQ(slot->get_InsertionPoint(), 0);

    // The tool has five edges and the feature eight. Applying does not ask for equal edge counts;
    // it overwrites the feature's.
    punch_feature_polygon* octagon = polygon(10.0, 8);
    const auto polygon_tool = named_tool(PunchToolKind::polygon, {16.0, 5.0, 0.0});
    ASSERT_TRUE(punch::apply_tool_to_feature(*polygon_tool, octagon));
    EXPECT_DOUBLE_EQ(octagon->get_Diameter(), 16.0);
    EXPECT_EQ(octagon->get_NumberOfEdges(), 5);
    EXPECT_FALSE(octagon->get_InsideDiameter());
    EXPECT_FALSE(punch::apply_tool_to_feature(*polygon_tool, slot));
    // Still 20 from the rectangular tool above, not the polygon tool's 16.
    EXPECT_DOUBLE_EQ(slot->get_SizeX(), 20.0) << "a tool of another kind changes nothing";
}

// Records each call as a row of doubles in call order, so that a test can compare whole argument
// lists at once. ResetContextFace leaves no row.
struct RecordingPlacement : IQVLPunchTool {
    void ResetContextFace() override {}
    void SetRectangular(double x, double y, double rotation, int insertion) override
    {
        // The cast is required: an int variable inside a braced list of doubles is a narrowing
        // conversion and does not compile.
        calls.push_back({x, y, rotation, static_cast<double>(insertion)});
    }
    void SetPolygon(double d, int edges, double rotation, bool inside) override
    {
        calls.push_back({d, static_cast<double>(edges), rotation, inside ? 1.0 : 0.0});
    }
    std::vector<std::vector<double>> calls;
};

// Unlike a feature already on the part, which keeps its own rotation, a punch being placed takes
// the tool's: 45 arrives in the call.
TEST(PunchToolPlacement, APlacementToolTakesTheValuesAndNoneAnswersFalse)
{
    RecordingPlacement placement;
    const auto slot = named_tool(PunchToolKind::rectangular, {20.0, 8.0, 45.0, 2.0});
    const auto hexagon = named_tool(PunchToolKind::polygon, {16.0, 6.0, 1.0});
    EXPECT_TRUE(punch::apply_tool_to_placement(*slot, &placement));
    EXPECT_TRUE(punch::apply_tool_to_placement(*hexagon, &placement));
    // Exactly one call per tool; the fatal check also guards the indexing below.
    ASSERT_EQ(placement.calls.size(), 2u);
    EXPECT_EQ(placement.calls[0], (std::vector<double>{20.0, 8.0, 45.0, 2.0}));
    // The polygon's members and the call's arguments are ordered differently: {16, 6, 1} arrives
    // as 16, 6, rotation 0, inside 1.
    EXPECT_EQ(placement.calls[1], (std::vector<double>{16.0, 6.0, 0.0, 1.0}));
    EXPECT_FALSE(punch::apply_tool_to_placement(*slot, nullptr));
    EXPECT_FALSE(punch::apply_tool_to_active_tool(*slot)) << "no active document";
}

TEST_F(PunchToolFeatures, AFeaturesListOffersTheShownToolsOfItsKind)
{
    punch::punch_tool_library library;
    library.add_Tool(named_tool(PunchToolKind::circular, {10.0}, "M10"));
    library.add_Tool(named_tool(PunchToolKind::rectangular, {10.0, 4.0}, "slot"));
    library.add_Tool(named_tool(PunchToolKind::polygon, {20.0, 6.0, 1.0}));
    library.add_Tool(named_tool(PunchToolKind::polygon, {20.0, 8.0, 1.0}));
    auto hidden = named_tool(PunchToolKind::circular, {12.0});
    // The library still holds this tool; the flag only keeps it out of the lists.
    hidden->set_NotInLibrary(true);
    library.add_Tool(std::move(hidden));

    const auto texts = [](const std::vector<punch::PunchToolListEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(e.text);
        return out;
    };
    // The feature's diameter is 5, yet the tool of 20 is offered: edge count selects polygons,
    // size does not. The six-edged tool is left out.
    EXPECT_EQ(texts(punch::library_list(library, polygon(5.0, 8), "ENGLISH")), std::vector<std::string>{"\xF8"
                                                                                                        "20 #8 In"});
    EXPECT_EQ(texts(punch::library_list(library, rectangle(1, 1, 0, 4), "ENGLISH")),
              std::vector<std::string>{"slot 10x4"});
    // Without a feature there is no kind to select by, so the four shown tools come back and only
    // the hidden one is missing.
    EXPECT_EQ(punch::library_list(library, nullptr, "ENGLISH").size(), 4u);

    // A feature's own tool: an equal one is found; a new one with its
    // diameter set is added to the list.
    punch_feature_circular* hole = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_circular(part, &hole).ok());
    double taken = 0.0;
    hole->set_DoubleParameter(static_cast<ParameterId>(20), 10.0, taken, 0);
    // A diameter of 10 equals the listed tool's, so that tool itself is returned instead of a
    // second one.
    EXPECT_EQ(punch::make_tool_in_library(*hole, library)->get_Name(), "M10");
    hole->set_DoubleParameter(static_cast<ParameterId>(20), 6.0, taken, 0);
    // No tool has diameter 6, so one is added. It is listed, in contrast to the tool that
    // find_Cache adds for an unknown size, which is hidden.
    punch_tool* six = punch::make_tool_in_library(*hole, library);
    ASSERT_NE(six, nullptr);
    EXPECT_FALSE(six->is_NotInLibrary());
    EXPECT_DOUBLE_EQ(six->value(diameter), 6.0);
}

// The library owns its tools and hands out plain pointers; detach_Tool passes ownership to the
// caller and attach_Tool takes it back. The tool keeps its address throughout, which is why the
// checks can compare pointers.
TEST(PunchToolLibraryEdits, AToolTakenOutComesBackInItsPlaceAndAnErasedOneIsGone)
{
    punch::punch_tool_library library;
    punch_tool* small = library.add_Tool(named_tool(PunchToolKind::circular, {5.0}, "small"));
    punch_tool* middle = library.add_Tool(named_tool(PunchToolKind::circular, {10.0}, "middle"));
    punch_tool* large = library.add_Tool(named_tool(PunchToolKind::circular, {20.0}, "large"));
    // Creates one cache, so that there is something to lose when the tool is detached.
    ASSERT_NE(middle->get_Cache(2.0), nullptr);

    std::unique_ptr<punch_tool> taken = library.detach_Tool(middle);
    ASSERT_EQ(taken.get(), middle);
    EXPECT_EQ(library.tools(), (std::vector<punch_tool*>{small, large}));
    EXPECT_EQ(taken->caches().size(), 1u) << "a detached tool keeps its caches";
    // With a neighbour and true, the tool goes directly after that neighbour.
    EXPECT_EQ(library.attach_Tool(std::move(taken), small, true), middle);
    EXPECT_EQ(library.tools(), (std::vector<punch_tool*>{small, middle, large}));
    // With no neighbour, the flag picks the end of the list: false the back, true the front. The
    // smallest tool stays last here, so attaching does not sort.
    EXPECT_EQ(library.attach_Tool(library.detach_Tool(small), nullptr, false), small);
    EXPECT_EQ(library.tools(), (std::vector<punch_tool*>{middle, large, small})) << "at the end";
    EXPECT_EQ(library.attach_Tool(library.detach_Tool(small), nullptr, true), small);
    EXPECT_EQ(library.tools(), (std::vector<punch_tool*>{small, middle, large})) << "at the front";

    EXPECT_TRUE(library.erase_Tool(middle));
    EXPECT_EQ(library.tools(), (std::vector<punch_tool*>{small, large}));
    // The pointer may dangle by now. The test passes on only its value, so erase_Tool has to find
    // it by address before reading through it.
    EXPECT_FALSE(library.erase_Tool(middle)) << "not listed any more";
    EXPECT_EQ(library.detach_Tool(nullptr), nullptr);
}

// Creating the entity is enough to fill its library; no separate read call is made.
TEST(PunchToolLibraryEntity, ADocumentsLibraryIsReadFromTheUnitSystemsFile)
{
    services::ScopedTestFolders folders;
    std::filesystem::create_directories(folders.program_folder() / "tools");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // entity reads it. Binary mode keeps the line ends as written.
    std::ofstream(folders.program_folder() / "tools/PunchTools_mm.txt", std::ios::binary)
        << "0 10.0000000000000000 M10\r\n1 10.0000000000000000 4.0000000000000000 slot\r\n";
    punch_tool_library_entity* made = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_tool_library(&made).ok());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(is_punch_tool_library_entity(made));
    ASSERT_EQ(made->library().tools().size(), 2u);
    EXPECT_EQ(made->library().tools()[1]->get_Name(), "slot");
    made->lose();
}

}  // namespace
