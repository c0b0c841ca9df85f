/*
 * Writes known shapes to STEP and IGES files in a temporary folder, reads them back and measures
 * what arrives. Data passes through two steps: load_exchange_document gives a document or a code
 * with a message, and flatten_to_bodies turns the document into bodies plus notes on what was
 * done. The expected numbers come from the BentPlate fixture, which has a test of its own. Damaged
 * files may be turned away at either step.
 */
#include "exchange/translator/exchange_reader.h"

#include "test_folder.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace exchange_testing;

// EXPECT_NEAR takes an absolute difference, so the tests multiply this by the expected volume: a
// volume of 5000 would allow 0.005.
constexpr double volume_tolerance = 1e-6;  // relative
constexpr double length_tolerance = 1e-6;  // millimetres

// A failed load is recorded and gives an empty result, since ASSERT cannot be used in a function
// that returns a value. Callers therefore assert the number of bodies before they index into them.
// The result outlives load, so its bodies must stay usable once load is gone.
FlattenResult read_flattened_bodies(const std::string& path, FileKind kind)
{
    const ExchangeLoad load = load_exchange_document(path, kind);
    EXPECT_TRUE(load.document) << load.message;
    if (!load.document)
        return {};
    return flatten_to_bodies(*load.document);
}

TEST(BentPlateFixture, HasTheVolumeOfItsDrawing)
{
    // The tests below compare against BentPlate's numbers, so a failure here means the fixture is
    // wrong rather than the reader.
    const ShapeMeasure plate = measure(make_bent_plate());
    EXPECT_NEAR(plate.volume, BentPlate::volume(), BentPlate::volume() * volume_tolerance);
    EXPECT_EQ(plate.faces, BentPlate::face_count);
    EXPECT_EQ(plate.solids, 1);
}

// Whatever unit the file states, the bodies arrive in millimetres.
TEST(ExchangeReader, ReadsAStepSolidInMillimetresWithItsVolumeAndFaces)
{
    // A reader that ignored the unit would miss by the cube of the length factor: 1000 * 1000 *
    // 1000 = 1e9 for metres, and 25.4 cubed, about 16387, for inches.
    for (const char* unit : {"MM", "M", "INCH"}) {
        SCOPED_TRACE(unit);
        TestFolder folder;
        const std::string path = folder.file("plate.STP");
        write_plain_step(make_bent_plate(), path, unit);

        const FlattenResult read = read_flattened_bodies(path, FileKind::step);
        ASSERT_EQ(read.bodies.size(), 1u);
        const ShapeMeasure m = measure(read.bodies[0].shape);
        EXPECT_EQ(m.solids, 1);
        EXPECT_EQ(m.faces, BentPlate::face_count);
        EXPECT_NEAR(m.volume, BentPlate::volume(), BentPlate::volume() * volume_tolerance);
    }
}

TEST(ExchangeReader, FlattensAnAssemblyIntoPlacedBodiesWithNamesAndColours)
{
    TestFolder folder;
    const std::string path = folder.file("frame.step");
    write_bracket_assembly_step(path);

    const FlattenResult read = read_flattened_bodies(path, FileKind::step);
    ASSERT_EQ(read.bodies.size(), 2u);
    EXPECT_TRUE(std::any_of(read.notes.begin(), read.notes.end(), [](const std::string& n) {
        return n.find("flattened: 2 instances") != std::string::npos;
    }));

    // A quarter turn about Z takes (x, y) to (-y, x). A centre at (10, 5, 1) would be expected at
    // (110, 5, 1) for the first instance and at (-5, 210, 1) for the second.
    const ShapeMeasure part = measure(make_bent_plate());
    // First instance moved by (100, 0, 0); second turned a quarter about Z,
    // then moved by (0, 200, 0).
    const double expected[2][3] = {{part.centre[0] + 100, part.centre[1], part.centre[2]},
                                   {-part.centre[1], part.centre[0] + 200, part.centre[2]}};
    // Bodies are matched to instances by index, so the test also fixes the order in which
    // flattening returns them.
    for (int i = 0; i < 2; ++i) {
        const TranslatedBody& body = read.bodies[static_cast<std::size_t>(i)];
        const ShapeMeasure m = measure(body.shape);
        SCOPED_TRACE(i);
        EXPECT_EQ(body.name, "Bracket");
        EXPECT_NEAR(m.volume, BentPlate::volume(), BentPlate::volume() * volume_tolerance);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(m.centre[axis], expected[i][axis], length_tolerance) << "axis " << axis;
        ASSERT_TRUE(body.colour.has_value());
        EXPECT_NEAR(body.colour->red, 1.0, 1e-6);
        EXPECT_NEAR(body.colour->green, 0.0, 1e-6);
        EXPECT_NEAR(body.colour->blue, 0.0, 1e-6);
        // The body is red and one face has its own blue, so the face colour must survive beside
        // the body colour instead of being replaced by it.
        ASSERT_EQ(body.face_colours.size(), 1u);
        EXPECT_NEAR(body.face_colours.begin()->second.blue, 1.0, 1e-6);
    }
}

TEST(ExchangeReader, SewsLooseIgesFacesIntoTheSolid)
{
    TestFolder folder;
    const std::string path = folder.file("plate.Iges");
    write_face_iges(make_bent_plate(), path);

    const FlattenResult read = read_flattened_bodies(path, FileKind::iges);
    ASSERT_EQ(read.bodies.size(), 1u);
    const ShapeMeasure m = measure(read.bodies[0].shape);
    EXPECT_EQ(m.solids, 1);
    EXPECT_EQ(m.faces, BentPlate::face_count);
    // The size is compared without its sign because a solid turned inside out measures negative;
    // the next check then reports the direction separately.
    EXPECT_NEAR(std::abs(m.volume), BentPlate::volume(), BentPlate::volume() * volume_tolerance);
    EXPECT_GT(m.volume, 0.0) << "the sewn solid must face outwards";
    EXPECT_TRUE(std::any_of(read.notes.begin(), read.notes.end(),
                            [](const std::string& n) { return n.find("sewn into 1 solid") != std::string::npos; }));
    // The IGES writer turned the bend and hole cylinders into surfaces of
    // revolution; they come back as the analytic surfaces they are.
    EXPECT_TRUE(std::any_of(read.notes.begin(), read.notes.end(), [](const std::string& n) {
        return n.find("4 swept surfaces of an unnamed shape made analytic") != std::string::npos;
    }));
}

// The first share of the file's lines, closed as a complete file.
std::string lines_then_end(const std::string& text, double share)
{
    // The product of lines and share is cut down to a whole number: 11 lines at 0.6 give 6.6, so 6
    // are kept and end stands just past the sixth newline. Keep share between 0 and 1; beyond the
    // last newline find returns npos, and adding 1 wraps end back to 0.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::size_t end = 0;
    for (std::size_t kept = 0; kept < static_cast<std::size_t>(static_cast<double>(lines) * share); ++kept)
        end = text.find('\n', end) + 1;
    return text.substr(0, end) + "ENDSEC;\nEND-ISO-10303-21;\n";
}

TEST(ExchangeReader, RefusesFilesItCannotRead)
{
    TestFolder folder;
    const std::string valid = folder.file("valid.step");
    write_plain_step(make_bent_plate(), valid);
    const std::string valid_text = read_text(valid);

    const struct {
        const char* name;
        // A std::string, because the binary row holds zero bytes and needs its length of 10
        // stated. Its literal is split after \x7f since the E that follows would otherwise be read
        // as another hex digit.
        std::string text;
        FileKind kind;
    } cases[] = {
        {"garbage.step", "this is not a STEP file\n", FileKind::step},
        {"binary.step",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         FileKind::step},
        {"header_only.step", valid_text.substr(0, valid_text.find("DATA;")) + "DATA;\nENDSEC;\nEND-ISO-10303-21;\n",
         FileKind::step},
        {"garbage.igs", "this is not an IGES file either\n", FileKind::iges},
        // Cut at a line end and closed again: well-formed, but entities
        // point at ones that are gone. Read on, the solid would lose faces.
        {"cut_short.step", lines_then_end(valid_text, 0.6), FileKind::step},
        {"cut_early.step", lines_then_end(valid_text, 0.3), FileKind::step},
    };
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        write_text(path, c.text);
        const ExchangeLoad load = load_exchange_document(path, c.kind);
        // A file counts as refused when loading gives no document or when flattening the document
        // gives no bodies.
        bool refused = !load.document;
        if (load.document)
            refused = flatten_to_bodies(*load.document).bodies.empty();
        EXPECT_TRUE(refused) << c.name;
        // The code belongs to the load result, so it is checked just for files turned away at that
        // step.
        if (!load.document) {
            EXPECT_EQ(load.code, ExitCode::input_corrupt) << c.name << ": " << load.message;
        }
    }
}

}  // namespace
