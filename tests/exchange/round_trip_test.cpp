// STEP and IGES through SAT and back with kvx_trans: the bent plate keeps
// its volume and its faces.

#include "exchange/translator/sat_files.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/body.h"

#include "run_program.h"
#include "test_folder.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

namespace {

using namespace exchange_testing;

// One trip to try. sat_version goes to the import as an option, and sat_header_start is the text
// the SAT file must then begin with, such as "700 " for 7.0. write_ap214 changes only the export.
struct RoundTrip {
    const char* name;
    const char* source;
    const char* sat_version;
    const char* sat_header_start;
    const char* back;
    bool write_ap214;
    bool iges_source;  // else STEP
};

TEST(RoundTrip, BentPlateKeepsVolumeAndFacesThroughSat)
{
    const RoundTrip cases[] = {
        {"STEP", "plate.step", "14.0", "1400 ", "back.step", false, false},
        {"STEP AP214, SAT 7.0", "plate.STP", "7.0", "700 ", "back.stp", true, false},
        {"IGES", "plate.igs", "14.0", "1400 ", "back.igs", false, true},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string source = folder.file(c.source);
        if (c.iges_source)
            write_face_iges(make_bent_plate(), source);
        else
            write_plain_step(make_bent_plate(), source);
        const std::string sat = folder.file("plate.sat");
        const std::string back = folder.file(c.back);

        const ProgramRun import =
            run_kvx_trans({"-log", folder.file("import.log"), "-path", folder.path().string() + "/",
                           "-acis_write_version", c.sat_version, "-i", source, "-o", sat});
        // The log goes into the failure message. A failed ASSERT leaves the whole test, so the
        // cases after this one do not run.
        ASSERT_EQ(import.exit_code, 0) << read_text(folder.file("import.log"));
        // With start 0, rfind can match only at the very beginning, which makes this a starts-with
        // check. The space in "700 " keeps a longer number such as 7000 from passing.
        EXPECT_EQ(read_text(sat).rfind(c.sat_header_start, 0), 0u) << read_text(sat).substr(0, 40);
        ENTITY_LIST restored;
        ASSERT_TRUE(read_sat_file(sat, restored).ok);
        ASSERT_EQ(restored.iteration_count(), 1);
        EXPECT_TRUE(is_BODY(restored.first()));

        std::vector<std::string> export_args{
            "-log", folder.file("export.log"), "-path", folder.path().string() + "/", "-i", sat, "-o", back};
        if (c.write_ap214)
            export_args.push_back("-write_ap214");
        const ProgramRun exported = run_kvx_trans(export_args);
        ASSERT_EQ(exported.exit_code, 0) << read_text(folder.file("export.log"));

        const ShapeMeasure original = measure(make_bent_plate());
        // Open CASCADE's own reader measures the result, not kvx_trans. write_face_iges puts no
        // solid into its file, so in the IGES case the solid expected here has to come from the
        // translation.
        const ShapeMeasure result = measure_file(back);
        EXPECT_EQ(result.solids, 1);
        EXPECT_EQ(result.faces, original.faces);
        // The allowed error scales with the part: a volume of 10000 may be off by 0.01.
        EXPECT_NEAR(result.volume, original.volume, original.volume * 1e-6);
    }
}

}  // namespace
