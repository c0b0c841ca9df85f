/*
 * Runs the GEO writer from a list of parts to its text or file and checks the header, the
 * placement, the refusals and the messages. The fixture installs a pattern source backed by a map,
 * so a test first creates a part, then stores a pattern under its address, and only then lets the
 * writer format or write. Messages go to a recorder and files to a temporary folder, which lets
 * the failure tests count both. Two tests compare whole files with golden ones, while the others
 * look at header values or pieces of the text.
 */
#include "export/contours_geo/writer/geo_writer.h"

#include "export/contours_geo/punch_record_sets.h"
#include "geo_test_support.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using namespace export_geo;
using geo_test::xy;

// Binary mode keeps line endings as they are on disk, so golden files are compared byte for byte.
// A file that cannot be opened reads as an empty string.
std::string read_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GeoWriterTest : public ::testing::Test {
protected:
    // Members are constructed in the order of their declaration and destroyed in reverse. Since
    // patterns_ stands before installed_, it exists when its address is handed over and outlives
    // the installation.
    GeoWriterTest() : installed_(&patterns_) {}

    // Returns a writer that already has its parts, so a test only needs to have the patterns
    // stored by the time it formats or writes. An empty list is allowed and gives a writer without
    // parts.
    GeoWriter writer_for(std::initializer_list<smpart*> parts)
    {
        GeoExportSettings settings;
        settings.LoadSettings(false);
        GeoWriter writer(settings);
        ENTITY_LIST list;
        for (smpart* p : parts)
            list.add(p);
        writer.SetParts(list);
        // A fixed date keeps the written text the same on whatever day the test runs, which the
        // golden comparison depends on.
        writer.set_date_source([] { return std::string("2026-12-13"); });
        return writer;
    }

    std::filesystem::path target(const char* name) const { return folder_.path() / name; }

    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    geo_test::temp_folder folder_;
    geo_test::fixed_patterns patterns_;
    ScopedNeighbour<FlatPatternSource> installed_;
};

TEST_F(GeoWriterTest, PlateMatchesItsGoldenFile)
{
    auto t = geo_test::make_part("Part1", 2.0);
    // The edges come clockwise, starting with the bottom edge.
    GeoFlatPattern pattern = geo_test::plate_pattern(0, 0, 100, 100);
    auto& edges = pattern.loops[0].edges;
    // Only the edges are replaced. The loop's region stays that of the square, because turning the
    // direction round changes neither its box nor its area.
    edges = {geo_test::line(xy(100, 0), xy(0, 0)), geo_test::line(xy(0, 0), xy(0, 100)),
             geo_test::line(xy(0, 100), xy(100, 100)), geo_test::line(xy(100, 100), xy(100, 0))};
    patterns_.patterns[t.part] = pattern;
    GeoWriter writer = writer_for({t.part});
    // ASSERT ends the test here if writing fails, so the comparison below is reached only with a
    // file that was reported as written.
    ASSERT_TRUE(writer.WriteGeoFile(target("plate.geo")).ok());
    EXPECT_EQ(read_bytes(target("plate.geo")), read_bytes(GEO_GOLDEN_DIR "/plate.geo"));
    EXPECT_EQ(messages_->message_box_count(), 0u);
}

TEST_F(GeoWriterTest, PlateWithHoleAndBendsMatchesItsGoldenFile)
{
    auto t = geo_test::make_part("Part1", 2.0);
    geo_test::add_bend_line(t.flat, xy(0, 70), xy(100, 70), 180, true, 0.5, 0.5);
    geo_test::add_bend_line(t.flat, xy(0, 30), xy(100, 30), 90, true, 1.0, 1.0);
    GeoFlatPattern pattern = geo_test::plate_pattern(0, 0, 100, 100);
    // The hole is recognised as round: it is written by the punch output.
    pattern.loops.push_back(geo_test::circle_loop(xy(50, 50), 5));
    // The recognised shape has to describe the same hole as the loop: diameter 10 for the radius 5
    // above, and the same centre (50, 50).
    GeLoopShape round;
    round.shape = round.kind = ge_shape_round;
    round.diameter = 10;
    round.SetCentre(xy(50, 50));
    pattern.loops.back().shape = round;
    // plate_pattern set the face to the full 100 x 100, so the hole's pi * 5 * 5 is taken off
    // here.
    pattern.face.area = 10000 - M_PI * 25;
    patterns_.patterns[t.part] = pattern;
    GeoWriter writer = writer_for({t.part});
    ASSERT_TRUE(writer.WriteGeoFile(target("bent.geo")).ok());
    EXPECT_EQ(read_bytes(target("bent.geo")), read_bytes(GEO_GOLDEN_DIR "/plate_hole_bends.geo"));
}

TEST_F(GeoWriterTest, TheLowerLeftCornerOfAllPatternsBecomesTheOrigin)
{
    auto t = geo_test::make_part("Part1", 2.0, 100, 50, 300, 150);
    patterns_.patterns[t.part] = geo_test::plate_pattern(100, 50, 300, 150);
    GeoWriter writer = writer_for({t.part});
    std::string why;
    const auto text = writer.FormatGeoText(why);
    ASSERT_TRUE(text) << why;
    // The corner (100, 50) moves to (0, 0), and with it the opposite corner (300, 150) to (200,
    // 100).
    EXPECT_NEAR(writer.header().box_high.x(), 200, 1e-12);
    EXPECT_NEAR(writer.header().box_high.y(), 100, 1e-12);
    EXPECT_NE(text->find("0.0000000000000000 0.0000000000000000 0.0000000000000000\n"
                         "200.0000000000000000 100.0000000000000000 0.0000000000000000\n"),
              std::string::npos);
    EXPECT_NE(text->find("P\n4\n200.0000000000000000 100.0000000000000000 0.0000000000000000\n"), std::string::npos);
    // 300 is the plate's largest x in the model. Finding it in the text would mean that some
    // coordinate was written without being moved.
    EXPECT_EQ(text->find("300.0000000000000000"), std::string::npos);
}

TEST_F(GeoWriterTest, DifferingThicknessesAskOnceAndCancelKeepsTheLastPart)
{
    // One run with three parts: the second part's thickness, what the chooser answers, and how
    // often it should be asked.
    struct Case {
        double second;
        bool answer;
        int asked;
    };
    // The last part's thickness (2) is the one the writer would use.
    for (const Case c : {Case{3, false, 1}, Case{3, true, 1}, Case{2.000000005, true, 0}}) {
        SCOPED_TRACE(c.second);
        auto a = geo_test::make_part("A", 2.0);
        auto b = geo_test::make_part("B", c.second, 200, 0, 300, 100);
        auto d = geo_test::make_part("D", 2.0, 400, 0, 500, 100);
        // The three plates lie side by side with gaps of 100, so their outlines do not overlap.
        patterns_.patterns[a.part] = geo_test::plate_pattern(0, 0, 100, 100);
        patterns_.patterns[b.part] = geo_test::plate_pattern(200, 0, 300, 100);
        patterns_.patterns[d.part] = geo_test::plate_pattern(400, 0, 500, 100);
        GeoWriter writer = writer_for({a.part, b.part, d.part});
        int asked = 0;
        // The chooser stands in for the question to the user. It captures the counter and the case
        // by reference, so the writer must not outlive this pass of the loop.
        writer.set_thickness_chooser([&](const std::vector<double>& list, double& thickness) {
            ++asked;
            // Three parts give two entries, because the thickness 2 of the first and the last is
            // listed once. The thickness passed in is preset with the last part's.
            EXPECT_EQ(list, (std::vector<double>{2.0, c.second}));
            EXPECT_EQ(thickness, 2.0);
            // The value is changed even when the answer is a cancel. That shows the writer drops
            // it then: the header has 2.5 after true but stays at 2 after false.
            thickness = 2.5;
            return c.answer;
        });
        std::string why;
        ASSERT_TRUE(writer.FormatGeoText(why)) << why;
        EXPECT_EQ(asked, c.asked);
        // 2.000000005 differs from 2 by only 5e-9, which counts as the same thickness. Nobody is
        // asked, and the header has the last part's exact 2.
        if (c.asked == 0)
            EXPECT_EQ(writer.header().thickness, 2.0);
        else
            EXPECT_EQ(writer.header().thickness, c.answer ? 2.5 : 2.0);
        EXPECT_EQ(writer.header().part_count, 3);
    }
}

TEST_F(GeoWriterTest, UnitCodeAndAreaOfTheHeader)
{
    auto a = geo_test::make_part("A", 2.0);
    auto b = geo_test::make_part("B", 2.0, 200, -20, 250, 30);
    patterns_.patterns[a.part] = geo_test::plate_pattern(0, 0, 100, 100);
    patterns_.patterns[b.part] = geo_test::plate_pattern(200, -20, 250, 30);
    GeoWriter writer = writer_for({a.part, b.part});
    std::string why;
    ASSERT_TRUE(writer.FormatGeoText(why)) << why;
    EXPECT_EQ(writer.header().unit_code, 1);
    // The areas of the parts add up: 100 * 100 for A and 50 * 50 for B give 12500.
    EXPECT_EQ(writer.header().total_area, 12500);
    EXPECT_NEAR(writer.header().box_high.x(), 250, 1e-12);
    // B reaches down to y = -20 while A reaches up to 100, so the common box is 120 high although
    // neither part is.
    EXPECT_NEAR(writer.header().box_high.y(), 120, 1e-12);
}

// A part whose flat pattern cannot be read, or whose contour does not close,
// stops the export with a message naming the part; no file is written and an
// old file keeps its bytes.
TEST_F(GeoWriterTest, APartThatCannotBeReadStopsTheExportAndLeavesTheOldFile)
{
    auto good = geo_test::make_part("Good", 2.0);
    auto bad = geo_test::make_part("Broken", 2.0, 200, 0, 300, 100);
    geo_test::add_bend_line(bad.flat, xy(200, 50), xy(300, 50), 90, true, 1.0);
    patterns_.patterns[good.part] = geo_test::plate_pattern(0, 0, 100, 100);
    const auto old_file = target("old.geo");
    {
        // The stream is a temporary that is destroyed at the end of this statement, so the
        // contents are on disk before the writer is called.
        std::ofstream(old_file) << "old contents";
    }
    geo_test::punch_kinds punch_kinds;
    // Answers the question whether a feature is a punch for the length of this test. It says no
    // until a case names a feature.
    ScopedNeighbour<FeatureKindsNeighbour> kinds(&punch_kinds);

    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* reason;
    };
    // The cases share the pattern map and the punch neighbour and build on one another. The last
    // one puts the closed contour back before it marks the feature, and that mark is not taken
    // away again, so a case added after it would start with a punch feature.
    const Case cases[] = {
        {"unreadable", [&] { patterns_.patterns.erase(bad.part); }, "flat pattern"},
        {"open contour",
         [&] {
             GeoFlatPattern open = geo_test::plate_pattern(200, 0, 300, 100);
             // Drops the edge from (200, 100) back to (200, 0), which leaves three edges whose
             // ends do not meet.
             open.loops[0].edges.pop_back();
             patterns_.patterns[bad.part] = open;
         },
         "outer contour does not close"},
        {"punches",
         [&] {
             patterns_.patterns[bad.part] = geo_test::plate_pattern(200, 0, 300, 100);
             punch_kinds.punch_feature = bad.feature;
         },
         "punch collection is not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder gathers messages over the whole test, so it is emptied for each case to
        // make the count below that of this case.
        messages_->clear();
        c.arrange();
        GeoWriter writer = writer_for({good.part, bad.part});
        // Writing once over an existing file and once to a new name covers both outcomes: the old
        // bytes stay, and no new file appears. Each attempt reports its own message, hence two.
        EXPECT_FALSE(writer.WriteGeoFile(old_file).ok());
        EXPECT_FALSE(writer.WriteGeoFile(target("new.geo")).ok());
        EXPECT_EQ(read_bytes(old_file), "old contents");
        EXPECT_FALSE(std::filesystem::exists(target("new.geo")));
        ASSERT_EQ(messages_->message_box_count(), 2u);
        const std::string text = messages_->message_boxes()[0].text;
        EXPECT_NE(text.find("\"Broken\""), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }
    // Just old.geo may be in the folder after all cases. A leftover temporary file would raise the
    // count as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

// The target cannot be replaced (it is a folder holding a file): the failure
// comes at the rename, after the whole text was written to the temporary file.
TEST_F(GeoWriterTest, AnUnwritableTargetIsReportedAndLeftAsItWas)
{
    auto t = geo_test::make_part("Part1", 2.0);
    patterns_.patterns[t.part] = geo_test::plate_pattern(0, 0, 100, 100);
    const auto target_path = target("a.geo");
    std::filesystem::create_directory(target_path);
    {
        // The file inside makes the folder non-empty, and its contents show afterwards that the
        // folder was not touched.
        std::ofstream(target_path / "inside") << "old contents";
    }
    GeoWriter writer = writer_for({t.part});
    EXPECT_FALSE(writer.WriteGeoFile(target_path).ok());
    EXPECT_EQ(read_bytes(target_path / "inside"), "old contents");
    ASSERT_EQ(messages_->message_box_count(), 1u);
    // The message, then the system's reason on a line of its own.
    EXPECT_EQ(messages_->message_boxes()[0].text, target_path.string() + " is currently in use or is read only.\n" +
                                                      target_path.string() +
                                                      " cannot be saved: a folder of that name is in the way.");
    // No temporary file is left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(GeoWriterTest, AMissingFolderIsReportedLikeAnUnwritableFile)
{
    auto t = geo_test::make_part("Part1", 2.0);
    patterns_.patterns[t.part] = geo_test::plate_pattern(0, 0, 100, 100);
    GeoWriter writer = writer_for({t.part});
    // The parent folder does not exist, so there is no place to write to. The writer reports this
    // with the same sentence and does not create the folder.
    EXPECT_FALSE(writer.WriteGeoFile(folder_.path() / "no such folder" / "a.geo").ok());
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_NE(messages_->message_boxes()[0].text.find("is currently in use or is read only."), std::string::npos);
}

// Punch hits as the punch collection will hand them over.
class fixed_punches : public PunchRecordCollector {
public:
    bool collect(const smpart&, PunchRecordArrays& arrays, std::string&) override
    {
        // The arrays hold pointers, so each call puts fresh heap copies into them. The records
        // here stay intact, and one collector can serve several exports. Polygons go to index 4,
        // other shapes to index 0.
        for (const GeLoopShape& record : records)
            arrays[record.shape == ge_shape_polygon ? 4 : 0].push_back(new GeLoopShape(record));
        return true;
    }
    // Filled by the test and read anew at each collection, so a record added between two exports
    // shows up in the second.
    std::vector<GeLoopShape> records;
};

TEST_F(GeoWriterTest, PunchesAreWrittenAndOneThatCannotBeDrawnStopsTheExport)
{
    auto t = geo_test::make_part("Punched", 2.0, 100, 50, 200, 150);
    patterns_.patterns[t.part] = geo_test::plate_pattern(100, 50, 200, 150);
    fixed_punches punches;
    PunchRecordCollector* previous = NeighbourSlot<PunchRecordCollector>::install(&punches);
    GeLoopShape round;
    round.shape = round.kind = ge_shape_round;
    round.diameter = 8;
    round.SetCentre(xy(110, 70));  // model frame: (10, 20) in the file
    punches.records.push_back(round);
    GeoWriter writer = writer_for({t.part});
    std::string why;
    const auto text = writer.FormatGeoText(why);
    ASSERT_TRUE(text) << why;
    // The outline's corner (100, 50) becomes the origin, which puts the punch at (10, 20). With
    // radius 4 its box runs from (6, 16) to (14, 24), and its area is 16 * pi, about 50.2655. The
    // last digits are left out of the comparison.
    EXPECT_NE(text->find("2 24 1\n0\n0.0000000000000000 0.0000000000000000 1.0000000000000000\n"
                         "6.0000000000000000 16.0000000000000000 0.0000000000000000\n"
                         "14.0000000000000000 24.0000000000000000 0.0000000000000000\n"
                         "10.0000000000000000 20.0000000000000000 0.0000000000000000\n"
                         "50.2654824574366"),
              std::string::npos)
        << *text;
    EXPECT_NE(text->find("CIR\n1 0\n"), std::string::npos);

    // Two sides do not make a polygon, so this record cannot be drawn. It joins the valid round
    // one, which shows that a single bad punch stops the whole file.
    GeLoopShape two_sided;
    two_sided.shape = two_sided.kind = ge_shape_polygon;
    two_sided.sideCount = 2;
    two_sided.diameter = 10;
    two_sided.SetCentre(xy(150, 100));
    punches.records.push_back(two_sided);
    EXPECT_FALSE(writer.WriteGeoFile(target("punched.geo")).ok());
    NeighbourSlot<PunchRecordCollector>::install(previous);
    EXPECT_FALSE(std::filesystem::exists(target("punched.geo")));
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_NE(messages_->message_boxes()[0].text.find("\"Punched\""), std::string::npos);
}

TEST_F(GeoWriterTest, NothingHappensWithoutPathOrParts)
{
    auto t = geo_test::make_part("Part1", 2.0);
    patterns_.patterns[t.part] = geo_test::plate_pattern(0, 0, 100, 100);
    GeoWriter writer = writer_for({t.part});
    // An empty path and an empty part list both fail quietly: the result is not ok, but no message
    // appears. That differs from a part that cannot be read.
    EXPECT_FALSE(writer.WriteGeoFile({}).ok());
    GeoWriter empty = writer_for({});
    EXPECT_FALSE(empty.WriteGeoFile(target("a.geo")).ok());
    EXPECT_FALSE(std::filesystem::exists(target("a.geo")));
    EXPECT_EQ(messages_->message_box_count(), 0u);
    // A part without features is not taken.
    auto* bare = new smpart(nullptr, 1.0, 1.0, "bare");
    // The part is passed in like the others, but SetParts leaves it out, so the writer ends up
    // with none.
    GeoWriter none = writer_for({bare});
    EXPECT_EQ(none.parts().count(), 0);
}

// The built-in source unites the part's flat bodies itself; a part that was
// never regenerated has none and is refused with the reason.
TEST_F(GeoWriterTest, TheBuiltInSourceRefusesAPartWithoutFlatBody)
{
    // Takes the fixture's patterns out of the way by installing no source, so the writer falls
    // back on its built-in one.
    ScopedNeighbour<FlatPatternSource> none(nullptr);
    auto t = geo_test::make_part("Part1", 2.0);
    GeoWriter writer = writer_for({t.part});
    EXPECT_FALSE(writer.WriteGeoFile(target("a.geo")).ok());
    ASSERT_EQ(messages_->message_box_count(), 1u);
    EXPECT_NE(messages_->message_boxes()[0].text.find("it has no flat body"), std::string::npos);
}

}  // namespace
