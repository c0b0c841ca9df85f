// SAT to STEP and IGES with kvx_trans, for bodies the kernel makes: the
// written file holds the same solids (volume, faces, place).

#include "exchange/translator/exit_codes.h"
#include "exchange/translator/sat_files.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"

#include "run_program.h"
#include "test_folder.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace exchange_testing;

// A 40 x 30 x 2 block and a cylinder of radius 5, height 20, standing apart.
void write_block_and_cylinder_sat(const std::string& path)
{
    // Runs from x = 0 to 40, while the cylinder below spans x = 95 to 105. The gap keeps them two
    // solids and makes the place of each visible in the common bounding box.
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(40, 30, 2), block).ok());
    BODY* cylinder = nullptr;
    // Equal radii at the base and the top make this a cylinder and not a cone.
    ASSERT_TRUE(
        api_solid_cylinder_cone(SPAposition(100, 0, 0), SPAposition(100, 0, 20), 5, 5, 5, nullptr, cylinder).ok());
    ENTITY_LIST bodies;
    bodies.add(block);
    bodies.add(cylinder);
    ASSERT_TRUE(write_sat_file(bodies, path, 1400).ok);
    // The file holds all that the test needs, so the kernel bodies are released here.
    block->lose();
    cylinder->lose();
}

// 2400, and the cylinder adds 1570.8, so the relative tolerance of 1e-6 used below allows an error
// of about 0.004.
constexpr double block_volume = 40.0 * 30.0 * 2.0;
const double cylinder_volume = std::numbers::pi * 25.0 * 20.0;

// Each output name has its extension in a different case, so the format must be recognised
// whatever the case. Every run gets its own folder, which allows the exact listing at the end.
TEST(Export, KernelBodiesReachStepAndIgesWhole)
{
    const struct {
        const char* output;
        bool ap214;
        const char* schema_text;  // in the STEP header; "" for IGES
    } cases[] = {
        {"out.step", false, "CONFIG_CONTROL_DESIGN"},
        {"OUT.STP", true, "AUTOMOTIVE_DESIGN"},
        {"out.Iges", true, ""},  // the AP214 switch has no meaning for IGES
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        TestFolder folder;
        const std::string sat = folder.file("parts.sat");
        write_block_and_cylinder_sat(sat);
        const std::string output = folder.file(c.output);
        const std::string log = folder.file("export.log");
        std::vector<std::string> args{"-log", log, "-path", folder.path().string() + "/", "-i", sat, "-o", output};
        // Position 4 is just behind the pairs for -log and -path, so the switch lands before -i
        // and splits no option from its value.
        if (c.ap214)
            args.insert(args.begin() + 4, "-write_ap214");

        const ProgramRun run = run_kvx_trans(args);
        ASSERT_EQ(run.exit_code, 0) << read_text(log);
        EXPECT_NE(read_text(log).find("2 bodies"), std::string::npos) << read_text(log);
        // STEP output is recognised by its schema name; for IGES the test instead requires the
        // warning that the AP214 switch was ignored.
        if (*c.schema_text != '\0') {
            EXPECT_NE(read_text(output).find(c.schema_text), std::string::npos);
        } else {
            EXPECT_NE(read_text(log).find("WARNING: -write_ap214 applies to STEP output only; ignored"),
                      std::string::npos);
        }

        const ShapeMeasure m = measure_file(output);
        EXPECT_EQ(m.solids, 2);
        // Six faces of the block, and three of the cylinder: the side and two caps.
        EXPECT_EQ(m.faces, 6 + 3);
        EXPECT_NEAR(m.volume, block_volume + cylinder_volume, (block_volume + cylinder_volume) * 1e-6);
        // The bounding box runs from (0, -5, 0) to (105, 30, 20).
        EXPECT_NEAR(m.centre[0], 52.5, 1e-4);
        // (-5 + 30) / 2 = 12.5: the cylinder sets the lower bound and the block the upper one, so
        // a shift of either body would move the centre.
        EXPECT_NEAR(m.centre[1], 12.5, 1e-4);
        EXPECT_NEAR(m.centre[2], 10.0, 1e-4);
        // The listing is compared as a whole, so a leftover temporary file fails the test.
        std::vector<std::string> expected_files{c.output, "export.log", "parts.sat"};
        std::sort(expected_files.begin(), expected_files.end());
        EXPECT_EQ(folder.listing(), expected_files);
    }
}

TEST(Export, ASatFileWithoutBodiesIsRefusedWithItsSkippedRecordsLogged)
{
    TestFolder folder;
    const std::string sat = folder.file("colour_only.sat");
    // The file has a valid header and two records: one of a type the reader does not know and a
    // colour whose owner pointers are all $-1. The first must be skipped, the second dropped, and
    // each is logged separately.
    write_text(sat, "700 0 1 0\n@7 unknown 12 ACIS 7.0 NT 24 Sun Dec 13 14:26:56 2026\n"
                    "1 9.9999999999999995e-07 1e-10\n"
                    "private_data $-1 -1 7 #\n"
                    "rgb_color-st-attrib $-1 -1 $-1 $-1 $-1 1 0.5 0 #\nEnd-of-ACIS-data\n");
    const std::string log = folder.file("export.log");
    const ProgramRun run = run_kvx_trans({"-log", log, "-i", sat, "-o", folder.file("out.step")});
    // Reading gets to the end without error, yet a file without bodies still counts as corrupt
    // input.
    EXPECT_EQ(run.exit_code, exit_status(ExitCode::input_corrupt));
    const std::string log_text = read_text(log);
    EXPECT_NE(log_text.find("WARNING: skipped 1 record"), std::string::npos) << log_text;
    // A colour is known, but one without an owner has nowhere to go.
    EXPECT_NE(log_text.find("WARNING: dropped 1 attribute"), std::string::npos) << log_text;
    EXPECT_NE(log_text.find("ERROR: SAT file \"" + sat + "\" holds no bodies"), std::string::npos) << log_text;
    // No out.step may appear, not even an empty one.
    EXPECT_EQ(folder.listing(), (std::vector<std::string>{"colour_only.sat", "export.log"}));
}

}  // namespace
