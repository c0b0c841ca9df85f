// The records of a model with every kind of model and feature class write
// the same bytes as they did when each class wrote its fields by hand: the
// golden file was saved by that code, so a field table that changes a token
// or its order shows here.
//
// Set KORVANE_WRITE_GOLDEN=1 to rewrite the golden file after a deliberate
// change of the format.

#include <gtest/gtest.h>

#include "features/bend_feature.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/attrib_export_views.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "objects_test_support.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The directory comes from a macro that the build must define as a string. Both the comparison and
// the rewriting run use this one path, so a rewrite replaces the very file that later runs read.
const fs::path golden_file = fs::path(KORVANE_GOLDEN_DIR) / "record_bytes_model.sat";

// The records without the header, whose second line carries the date.
std::string records_of(const std::string& text)
{
    // Each pass moves to the character after the next newline, so after three passes the position
    // is the start of the fourth line. For the text "a\nb\nc\nREC" it goes 2, 4, 6 and the result
    // is "REC".
    std::size_t at = 0;
    for (int line = 0; line < 3 && at != std::string::npos; ++line)
        at = text.find('\n', at) + 1;
    return at == std::string::npos ? std::string() : text.substr(at);
}

std::string read_bytes(const fs::path& path)
{
    // Binary mode keeps line ends as they are on disk, which a byte comparison needs. A file that
    // cannot be opened gives an empty string and no error, so the caller has to check for that.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A part with a flat and a bend, regenerated (bodies, maps, bend lines),
// tooling on the part and a bend face, export settings on the root, a group
// and one history event of every value kind; every field away from its
// default where a setter reaches it.
smpart_manager* make_model()
{
    // Both tests are plain TESTs without a fixture, so the classes are registered here. It happens
    // once for each call of make_model, so registering has to bear repetition within one process.
    register_feature_classes();
    smpart_manager* root = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    // Lives until the function returns, and so covers the calls below that are given no root, such
    // as api_qvl_create_group and record_delta_state_event.
    model_test::active_root active(root);
    root->set_Comment("records said once");

    smpart* part = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "Bracket").ok());
    part->set_Comment("golden");
    part->set_Material("S235");
    part->set_Gap(0.25);
    part->set_Angle(1.5);
    part->set_AddThicknessToGap(true);
    part->set_FlipAngle(true);
    part->set_ExtraFlag(true);
    // A fixed time, not the clock's, so that each run builds the same part and its records can be
    // compared with a stored file.
    part->set_CreationTime(1700000000);
    part->set_UseDefaultMaterials(false);
    part->set_ModelColor(0x336699u);
    part->set_PatternColor(0x102030u);
    part->set_PatternSpecularColor(0xffeeddu);
    part->set_Transparency(20);
    part->set_TextureFileName("steel.png");
    part->set_AppliedTransf(translate_transf(SPAvector(1.0, 2.0, 3.0)));

    flat_feature* flat = nullptr;
    EXPECT_TRUE(api_qvl_create_flat_feature(part, &flat).ok());
    EXPECT_TRUE(flat->create_FlatObject({}, {}, 0, true, nullptr).ok());
    EXPECT_TRUE(flat->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 40, 20)).ok());
    // Regeneration runs while the flat is there and the bend is not. Nothing is regenerated after
    // this, so the bend body, the maps and the tooling values set below are saved just as they are
    // given.
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    bend_feature* bend = nullptr;
    EXPECT_TRUE(api_qvl_create_bend_feature(part, &bend).ok());
    EXPECT_TRUE(bend->create_BendObject({}, {}, 0, 45.0, 4.0).ok());
    bend_object* bend_zone = bend->get_BendObject();
    // The bend zone spans x from 40 to 50 and meets the flat along x = 40, the line on which the
    // bend axis and the bend line are placed as well.
    EXPECT_TRUE(bend_zone->build_Body1D(objects_test::rectangle(40, 0, 50, 20)).ok());
    bend_zone->set_UsePartData(false);
    bend_zone->set_WantedKFactor(0.42);
    bend_zone->set_BendAxis(SPAposition(40, 0, 0), SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, -1));
    bend_line* line = nullptr;
    EXPECT_TRUE(api_qvl_create_bend_line(flat->get_FlatObject(), &line).ok());
    line->set_Angle(0.5);
    line->set_InnerRadius(1.25);
    line->set_Direction(true);
    line->set_KFactor(0.33);
    line->set_EndPositions(SPAposition(40, 0, 0), SPAposition(40, 20, 0));
    // The line belongs to the flat's object but refers to the bend, so the saved model also holds
    // a reference from one feature's data to another feature.
    line->set_ReferenceFeature(bend);
    line->set_CopyTransf(translate_transf(SPAvector(0.0, 0.0, 2.0)));

    ENTITY_LIST edges;
    get_edges(bend_zone->get_Body1D(), edges);
    ENTITY_LIST vertices;
    get_vertices(bend_zone->get_Body1D(), vertices);
    // The maps join the first two vertices and edges of the bend zone's outline, so the golden
    // records rely on the listing returning them in the same order each time. The integers differ
    // within each map, 3 and 1 here and 4 and 2 for the edge, so two swapped tokens would show.
    auto* vertex_map = new vertexmap(vertices[0], static_cast<VERTEX*>(vertices[1]), 3, 1);
    vertex_map->set_XConst(1);
    vertex_map->set_YConst(2);
    new edgemap(edges[0], static_cast<EDGE*>(edges[1]), 4, 2);

    bendinfo_designer* tooling = nullptr;
    EXPECT_TRUE(api_qvl_create_bendinfo_designer(part, &tooling).ok());
    tooling->set_PunchName("P1");
    tooling->set_PunchRadius(0.8);
    tooling->set_DieName("D12");
    tooling->set_DieWidth(12.0);
    tooling->set_DieRadius(1.5);
    tooling->set_DieAngle(1.4);
    tooling->set_Version(2);
    tooling->set_PunchCatalogue("upper");
    tooling->set_DieCatalogue("lower");
    bendinfo* info = nullptr;
    // This one hangs on the flat, while the tooling above hangs on the part. The two get different
    // names and sizes, such as D8 with 8.0 against D12 with 12.0, so a value written to the wrong
    // record changes the bytes.
    EXPECT_TRUE(api_qvl_create_bendinfo(flat, &info).ok());
    info->set_Enable(0);
    info->set_CalculatedKFactor(0.38);
    info->set_InnerRadius(2.5);
    info->set_InternalBendAngle(2.1);
    info->set_Thickness(2.0);
    info->set_WantedKFactor(0.4);
    info->set_WantedRadius(2.75);
    info->set_HasTools(1);
    info->set_DieName("D8");
    info->set_DieWidth(8.0);
    info->set_DieRadius(1.0);
    info->set_DieAngle(1.2);
    info->set_PunchName("P2");
    info->set_PunchRadius(0.6);
    info->set_FacePlacement(1);
    // Each kind of reserved value is set at a different index, 2, 3 and 4, so a table that shifts
    // a slot or mixes up the kinds moves a token.
    info->set_ReservedInt(2, 7);
    info->set_ReservedReal(3, 0.125);
    info->set_ReservedText(4, "spare");
    info->set_Version(3);
    info->set_PunchCatalogue("u");
    info->set_DieCatalogue("l");

    auto* views = new attrib_export_views(root);
    views->set_ViewSetting(1, 3);
    views->set_ScaleFrom(1.0);
    views->set_ScaleTo(5.0);
    views->set_ViewSpacing(12.5);
    views->set_HiddenLines(true);
    views->set_CheckPattern(true);
    views->set_UpDirection(SPAunit_vector(0.0, 0.0, 1.0));
    views->set_FileName("views.dxf");

    group* g = nullptr;
    EXPECT_TRUE(api_qvl_create_group("G", &g).ok());
    root->get_GroupManager()->add_SubGroup(g);

    // The order of these calls is part of what the golden file fixes. Four of the events share one
    // parameter id although their values are a real, an integer, a boolean and a position: the
    // value kind is what varies here, not the parameter.
    record_delta_state_event();
    record_change_double_event(part, PARAMETER_THICKNESS, 1.0, 2.0);
    record_change_integer_event(part, PARAMETER_THICKNESS, 3, 4);
    record_change_boolean_event(part, PARAMETER_THICKNESS, false, true);
    record_change_string_event(part, PARAMETER_NAME, "old", "new");
    record_change_position_event(part, PARAMETER_THICKNESS, SPAposition(1, 2, 3), SPAposition(4, 5, 6));
    return root;
}

TEST(RecordBytes, AModelOfEveryClassWritesTheGoldenRecords)
{
    const std::string text = model_test::save_text(make_model());
    // Being set is enough: the value is not looked at, so even KORVANE_WRITE_GOLDEN=0 rewrites the
    // file.
    if (std::getenv("KORVANE_WRITE_GOLDEN") != nullptr) {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the test ends. Skipping then keeps a rewriting run from being reported as a
        // passed comparison.
        std::ofstream(golden_file, std::ios::binary) << records_of(text);
        GTEST_SKIP() << "golden file written";
    }
    const std::string golden = read_bytes(golden_file);
    // Stops on a missing or empty file and prints its path, instead of showing the whole model as
    // a difference.
    ASSERT_FALSE(golden.empty()) << golden_file;
    EXPECT_EQ(records_of(text), golden);
}

// Compares the model with its own reopened copy and does not touch the golden file, so it can pass
// while the test above fails after a format change. Together they tell a changed format from one
// that loses data on reading.
TEST(RecordBytes, TheGoldenModelReadsBackAndWritesItselfAgain)
{
    const std::string text = model_test::save_text(make_model());
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    // The header is dropped on both sides, since the date in it may differ between the two saves.
    EXPECT_EQ(records_of(model_test::save_text(reopened)), records_of(text));
}

}  // namespace
