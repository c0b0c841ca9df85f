// Names and colours of STEP and IGES bodies cross into SAT as the kernel's
// name and colour attributes and come back out of SAT again.

#include "exchange/translator/exchange_reader.h"
#include "exchange/translator/exchange_writer.h"
#include "exchange/translator/sat_bridge.h"
#include "exchange/translator/sat_files.h"

#include "platform/kernel/attribs/colour_attribs.h"
#include "platform/kernel/attribs/named_attribs.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"

#include "run_program.h"
#include "test_folder.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

namespace {

using namespace exchange_testing;

// Reads a file back as the flat list of bodies the tests compare. A file that fails to load
// records a failure with the loader's message and gives an empty list, so callers check the size
// before they index.
std::vector<TranslatedBody> read_translated_bodies(const std::string& path, FileKind kind)
{
    const ExchangeLoad load = load_exchange_document(path, kind);
    EXPECT_TRUE(load.document) << load.message;
    if (!load.document)
        return {};
    return flatten_to_bodies(*load.document).bodies;
}

// Checks a body against named_coloured_plate(). It returns void because the ASSERT macros need
// that; a failed one leaves only this helper, and the calling test goes on.
void expect_side_panel(const TranslatedBody& body)
{
    EXPECT_EQ(body.name, "Side panel");
    ASSERT_TRUE(body.colour.has_value());
    EXPECT_NEAR(body.colour->red, 0.25, 1e-3);
    EXPECT_NEAR(body.colour->green, 0.5, 1e-3);
    EXPECT_NEAR(body.colour->blue, 0.75, 1e-3);
    // Exactly one entry: the body's own colour must not have been copied onto the other faces.
    // This also makes the begin() below valid.
    ASSERT_EQ(body.face_colours.size(), 1u);
    const auto& [index, colour] = *body.face_colours.begin();
    EXPECT_NEAR(colour.red, 1.0, 1e-3);
    EXPECT_NEAR(colour.green, 1.0, 1e-3);
    EXPECT_NEAR(colour.blue, 0.0, 1e-3);
    // The same face of the plate, wherever the face order put it.
    const auto expected = face_centre(make_bent_plate(), named_plate_yellow_face);
    // The index may differ from named_plate_yellow_face after a trip, so the faces are matched by
    // their centres rather than by number.
    const auto centre = face_centre(body.shape, index);
    for (std::size_t axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(centre[axis], expected[axis], 1e-6) << "axis " << axis;
}

// STEP -> kernel bodies -> SAT file -> kernel bodies -> STEP, in process.
TEST(SatAttributes, StepNameAndColoursSurviveSatAtEverySaveVersion)
{
    for (int version : {700, 1400, 2400}) {
        SCOPED_TRACE(version);
        TestFolder folder;
        const std::string step = folder.file("panel.step");
        ASSERT_TRUE(write_exchange_file({named_coloured_plate()}, step, FileKind::step).ok);
        // Starting from a file rather than from the plate in memory puts the STEP reader into the
        // chain under test.
        const std::vector<TranslatedBody> imported = read_translated_bodies(step, FileKind::step);
        ASSERT_EQ(imported.size(), 1u);

        ENTITY_LIST bodies;
        ASSERT_TRUE(bodies_to_entities(imported, bodies).ok);
        ASSERT_EQ(bodies.iteration_count(), 1);
        // On the kernel body: its name, its colour and one face of another colour.
        EXPECT_EQ(entity_name(bodies[0]), "Side panel");
        ENTITY_LIST faces;
        ASSERT_TRUE(api_get_faces(bodies[0], faces).ok());
        int yellow_faces = 0;
        for (ENTITY* f : faces) {
            double r = 0, g = 0, b = 0;
            bool found = false;
            ASSERT_TRUE(api_rh_get_entity_rgb(f, r, g, b, false, found).ok());
            // Adds 1 for a face that has a colour of its own and is exactly yellow. No tolerance
            // is needed to compare components that are 0 or 1.
            yellow_faces += found && r == 1.0 && g == 1.0 && b == 0.0 ? 1 : 0;
        }
        EXPECT_EQ(yellow_faces, 1);

        const std::string sat = folder.file("panel.sat");
        ASSERT_TRUE(write_sat_file(bodies, sat, version).ok);
        const std::string text = read_text(sat);
        EXPECT_NE(text.find("rgb_color-st-attrib"), std::string::npos);
        // In the SAT text each string follows its length: ATTRIB_XACIS_NAME has 17 characters and
        // "Side panel" has 10. A changed name would need a changed number here.
        EXPECT_NE(text.find("@17 ATTRIB_XACIS_NAME @10 Side panel"), std::string::npos);
        // The first bodies are given up before the file is read, so what follows rests on the SAT
        // file alone.
        for (ENTITY* e : bodies)
            e->lose();

        ENTITY_LIST restored;
        const SatFileResult read = read_sat_file(sat, restored);
        ASSERT_TRUE(read.ok) << read.message;
        // The streamed text is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        std::vector<TranslatedBody> exported;
        ASSERT_TRUE(entities_to_bodies(restored, exported).ok);
        ASSERT_EQ(exported.size(), 1u);
        // Checked here and again after the STEP file below, so a failure tells whether SAT or the
        // final export lost something.
        expect_side_panel(exported[0]);

        const std::string back = folder.file("back.step");
        ASSERT_TRUE(write_exchange_file(exported, back, FileKind::step).ok);
        const std::vector<TranslatedBody> final_bodies = read_translated_bodies(back, FileKind::step);
        ASSERT_EQ(final_bodies.size(), 1u);
        expect_side_panel(final_bodies[0]);
        for (ENTITY* e : restored)
            e->lose();
    }
}

// A colour on the lump (as some writers put it) reaches the exported body.
TEST(SatAttributes, LumpColourBecomesTheBodyColour)
{
    // Name and colours stay unset, so any colour on the exported body must come from the lump.
    TranslatedBody plain;
    plain.shape = make_bent_plate();
    ENTITY_LIST bodies;
    ASSERT_TRUE(bodies_to_entities({plain}, bodies).ok);
    BODY* body = static_cast<BODY*>(bodies[0]);
    // The colour is set on the lump alone; the body and its faces carry none.
    ASSERT_TRUE(api_rh_set_entity_rgb(body->lump(), 0.0, 0.5, 1.0).ok());
    std::vector<TranslatedBody> exported;
    ASSERT_TRUE(entities_to_bodies(bodies, exported).ok);
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].name, "");
    ASSERT_TRUE(exported[0].colour.has_value());
    EXPECT_DOUBLE_EQ(exported[0].colour->green, 0.5);
    // The lump's colour counts once, for the body, and must not turn up as a colour of each face.
    EXPECT_TRUE(exported[0].face_colours.empty());
    body->lose();
}

// The program itself: the assembly's two instances of the red "Bracket" with
// one blue face go through SAT and come back named and coloured.
TEST(SatAttributes, ProgramCarriesAssemblyNamesAndColoursThroughSat)
{
    TestFolder folder;
    const std::string source = folder.file("frame.step");
    write_bracket_assembly_step(source);
    const std::string sat = folder.file("frame.sat");
    const std::string back = folder.file("back.step");
    const std::string dir = folder.path().string() + "/";
    // Both runs get the same folder but separate logs, so the import's log is still there when the
    // export fails.
    const ProgramRun import = run_kvx_trans({"-log", folder.file("import.log"), "-path", dir, "-i", source, "-o", sat});
    ASSERT_EQ(import.exit_code, 0) << read_text(folder.file("import.log"));
    const ProgramRun exported = run_kvx_trans({"-log", folder.file("export.log"), "-path", dir, "-i", sat, "-o", back});
    ASSERT_EQ(exported.exit_code, 0) << read_text(folder.file("export.log"));

    const std::vector<TranslatedBody> bodies = read_translated_bodies(back, FileKind::step);
    // The assembly holds one part placed twice. Flattening gives each placement its own body,
    // hence two bodies with equal names and colours.
    ASSERT_EQ(bodies.size(), 2u);
    for (const TranslatedBody& body : bodies) {
        EXPECT_EQ(body.name, "Bracket");
        ASSERT_TRUE(body.colour.has_value());
        EXPECT_NEAR(body.colour->red, 1.0, 1e-6);
        EXPECT_NEAR(body.colour->blue, 0.0, 1e-6);
        ASSERT_EQ(body.face_colours.size(), 1u);
        // Blue is 0 on the body and 1 on the face, so this component alone tells the two colours
        // apart.
        EXPECT_NEAR(body.face_colours.begin()->second.blue, 1.0, 1e-6);
    }
}

}  // namespace
