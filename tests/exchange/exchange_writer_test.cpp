/*
 * Writes the named, coloured plate with write_exchange_file and judges the outcome in three ways.
 * The first test reads the file back through the reader, so a fault in the reader can fail it too.
 * The header tests search the raw STEP text instead and do not depend on the reader. The last
 * tests ask for writes that must fail and look at the message returned.
 */
#include "exchange/translator/exchange_writer.h"

#include "exchange/translator/exchange_reader.h"

#include "test_folder.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using namespace exchange_testing;

// Written by our writer, read back by our reader: shape, name and colours
// survive.
TEST(ExchangeWriter, WritesBodiesThatReadBackWhole)
{
    const struct {
        const char* file;
        FileKind kind;
        double volume_tolerance;  // relative
        // When false, the file read back may have more than one face with its own colour, so the
        // test asks for at least one instead of exactly one.
        bool keeps_face_colours;
    } cases[] = {
        {"panel.step", FileKind::step, 1e-6, true},
        {"panel.igs", FileKind::iges, 1e-6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestFolder folder;
        const std::string path = folder.file(c.file);
        const ExchangeWriteResult written = write_exchange_file({named_coloured_plate()}, path, c.kind);
        // Stops before the load, so a failed write is reported with the writer's message and not
        // as an unreadable file.
        ASSERT_TRUE(written.ok) << written.message;

        const ExchangeLoad load = load_exchange_document(path, c.kind);
        ASSERT_TRUE(load.document) << load.message;
        const FlattenResult read = flatten_to_bodies(*load.document);
        ASSERT_EQ(read.bodies.size(), 1u);
        const TranslatedBody& body = read.bodies[0];
        const ShapeMeasure m = measure(body.shape);
        EXPECT_EQ(m.solids, 1);
        EXPECT_EQ(m.faces, BentPlate::face_count);
        EXPECT_NEAR(m.volume, BentPlate::volume(), BentPlate::volume() * c.volume_tolerance);
        EXPECT_EQ(body.name, "Side panel");
        ASSERT_TRUE(body.colour.has_value());
        EXPECT_NEAR(body.colour->red, 0.25, 1e-3);
        EXPECT_NEAR(body.colour->green, 0.5, 1e-3);
        EXPECT_NEAR(body.colour->blue, 0.75, 1e-3);
        if (c.keeps_face_colours) {
            ASSERT_EQ(body.face_colours.size(), 1u);
        } else {
            ASSERT_GE(body.face_colours.size(), 1u);
        }
        // The yellow face is the same face of the plate, wherever the file
        // put it in the face order.
        const auto yellow = body.face_colours.begin();
        EXPECT_NEAR(yellow->second.red, 1.0, 1e-3);
        EXPECT_NEAR(yellow->second.blue, 0.0, 1e-3);
        // 7 is the index of the yellow face in the plate as built, and yellow->first is its index
        // in the shape read back. The two may differ, so the faces are matched by their centres.
        const auto expected_centre = face_centre(named_coloured_plate().shape, 7);
        const auto centre = face_centre(body.shape, yellow->first);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(centre[static_cast<std::size_t>(axis)], expected_centre[static_cast<std::size_t>(axis)], 1e-6);
    }
}

TEST(ExchangeWriter, NamesTheStepSchemaAskedFor)
{
    const struct {
        StepSchema schema;
        const char* header_text;
    } cases[] = {
        {StepSchema::ap203, "CONFIG_CONTROL_DESIGN"},
        {StepSchema::ap214, "AUTOMOTIVE_DESIGN"},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        const std::string path = folder.file("plate.step");
        ASSERT_TRUE(write_exchange_file({named_coloured_plate()}, path, FileKind::step, c.schema).ok);
        const std::string text = read_text(path);
        // Looking at 80 characters from FILE_SCHEMA on keeps a match elsewhere in the file from
        // counting. Without that keyword find gives npos and substr throws, which fails the test.
        const std::string schema_line = text.substr(text.find("FILE_SCHEMA"), 80);
        EXPECT_NE(schema_line.find(c.header_text), std::string::npos) << schema_line;
    }
}

TEST(ExchangeWriter, NamesKorvaneAsTheOriginatingSystem)
{
    TestFolder folder;
    const std::string path = folder.file("plate.step");
    ASSERT_TRUE(write_exchange_file({named_coloured_plate()}, path, FileKind::step).ok);
    const std::string text = read_text(path);
    const std::size_t file_name = text.find("FILE_NAME(");
    ASSERT_NE(file_name, std::string::npos);
    // Cuts out the FILE_NAME entry up to its first closing ");", so the quoted name has to stand
    // in that entry and not somewhere else in the file.
    const std::string entry = text.substr(file_name, text.find(");", file_name) - file_name);
    EXPECT_NE(entry.find("'Korvane'"), std::string::npos) << entry;
}

TEST(ExchangeWriter, RefusesKindsItDoesNotWrite)
{
    TestFolder folder;
    const ExchangeWriteResult written =
        write_exchange_file({named_coloured_plate()}, folder.file("plate.sat"), FileKind::sat);
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.message.find("cannot write SAT"), std::string::npos);
}

// A file that cannot be written names the system's reason: a device with no
// space left, a folder that is a file.
TEST(ExchangeWriter, AFailedWriteSaysWhy)
{
    TestFolder folder;
    write_text(folder.file("blocker"), "a file where a folder should be");
    // The two rows fail at different moments. On Linux /dev/full opens normally and refuses the
    // bytes, which may show as late as the flush, while a path through a regular file cannot be
    // opened at all.
    const std::pair<std::string, int> cases[] = {
        {"/dev/full", ENOSPC},
        {folder.file("blocker/out.step"), ENOTDIR},
    };
    for (const auto& [path, reason] : cases) {
        // Both formats must report the reason, so each path is tried with each kind.
        for (const FileKind kind : {FileKind::step, FileKind::iges}) {
            SCOPED_TRACE(path + (kind == FileKind::step ? " STEP" : " IGES"));
            const ExchangeWriteResult written = write_exchange_file({named_coloured_plate()}, path, kind);
            EXPECT_FALSE(written.ok);
            // The expected text is built from the same error number with strerror, so it follows
            // the wording of the system the test runs on.
            EXPECT_NE(written.message.find("could not be written: " + std::string(std::strerror(reason))),
                      std::string::npos)
                << written.message;
        }
    }
}

}  // namespace
