#include "model/neighbours/dimensions_neighbour.h"
#include "pipe_test_document.h"
#include "pipes/branched_pipe_builders.h"
#include "pipes/mitred_pipe_builders.h"
#include "pipes/round_pipe_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Records the builders' dimension calls; each made dimension is a stand-in
// entity the builder may hide.
class RecordingDimensions final : public DimensionsNeighbour {
public:
    bool shown = true;
    std::vector<std::string> calls;
    std::vector<std::string> texts;
    std::vector<entity_qvl*> made;
    std::vector<std::pair<DimensionLeg, DimensionLeg>> angle_legs;
    ~RecordingDimensions() override
    {
        for (entity_qvl* e : made)
            e->lose();
    }
    bool is_reference_dimension(const ENTITY* e) override
    {
        return std::find(made.begin(), made.end(), e) != made.end();
    }
    bool create_reference_dimension(const SPAposition&, const SPAposition&, const SPAposition&, int, int, double,
                                    const std::string& text) override
    {
        return note("distance", text);
    }
    bool create_reference_dimension_in_plane(const SPAposition&, const SPAposition&, const SPAposition&, int,
                                             const DimensionPlanePoints&, double, const std::string& text) override
    {
        return note("distance in plane", text);
    }
    bool create_reference_dimension_between_lines(const DimensionLeg&, const DimensionLeg&, const SPAposition&, int,
                                                double, const std::string& text) override
    {
        return note("angle", text);
    }
    bool create_reference_dimension_between_lines_in_plane(const DimensionLeg& first, const DimensionLeg& second,
                                                           const SPAposition&, const DimensionPlanePoints&, double,
                                                           const std::string& text) override
    {
        angle_legs.emplace_back(first, second);
        return note("angle in plane", text);
    }
    bool reference_dimensions_shown() override { return shown; }
    ENTITY* last_reference_dimension() override { return made.empty() ? nullptr : made.back(); }

private:
    bool note(const std::string& call, const std::string& text)
    {
        calls.push_back(call);
        texts.push_back(text);
        made.push_back(new entity_qvl());
        return true;
    }
};

const pipes::RoundSplitFlags dimension_test_seam_at_180{false, false, true, false};

// The No05 defaults: height, bottom cut, both slopes and the wall; no
// relative-angle dimension while the angle is 0.
TEST(PipeDimensions, TheSlantCutPipeDimensionsItsEnteredValues)
{
    RecordingDimensions dimensions;
    ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
    pipes_test::RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, 15, 0, 2, dimension_test_seam_at_180, 0));
    const std::vector<std::string> expected{"distance", "distance", "angle in plane", "angle in plane", "distance"};
    EXPECT_EQ(dimensions.calls, expected);
    for (const std::string& text : dimensions.texts)
        EXPECT_EQ(text, "<>");
    for (entity_qvl* e : dimensions.made)
        EXPECT_FALSE(e->get_Hidden());
}

// Each slope angle's legs run to the side where its cut drops: a negative
// slope mirrors both legs (and swaps them), at the bottom and at the top.
TEST(PipeDimensions, ASlopeAnglesLegsRunToTheSideWhereTheCutDrops)
{
    for (const double slope : {15.0, -15.0}) {
        SCOPED_TRACE(slope);
        RecordingDimensions dimensions;
        ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
        pipes_test::RecordingPipeDocument document;
        ASSERT_TRUE(
            pipes::CreatePipeObject05(400, 400, 0, 0, 400, slope, slope, 0, 2, dimension_test_seam_at_180, 0));
        ASSERT_EQ(dimensions.angle_legs.size(), 2u);
        const double half_major = 200.0 / std::cos(15.0 * M_PI / 180.0);
        for (const auto& [first, second] : dimensions.angle_legs) {
            for (const DimensionLeg& leg : {first, second}) {
                EXPECT_GT((leg.end.x() - leg.start.x()) * slope, 0.0);
                EXPECT_NEAR((leg.end - leg.start).len(), half_major, 1e-9);
            }
        }
    }
}

// While the part's dimensions are hidden every new one is hidden too; the
// pipe is built whether dimensions can be made or not.
TEST(PipeDimensions, NewDimensionsAreHiddenWhileThePartsAreHidden)
{
    RecordingDimensions dimensions;
    dimensions.shown = false;
    ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
    pipes_test::RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject02(400, 200, 50, 0, 300, 0, 2, dimension_test_seam_at_180, 0));
    ASSERT_EQ(dimensions.made.size(), 5u);  // DX, height, both diameters, wall
    for (entity_qvl* e : dimensions.made)
        EXPECT_TRUE(e->get_Hidden());
}

TEST(PipeDimensions, WithoutDimensionsThePipeIsStillBuilt)
{
    pipes_test::RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObjectCirCir(200, 400, 300, 10, 5, 20, 0, 2, dimension_test_seam_at_180, 0));
    EXPECT_EQ(document.pipes().size(), 1u);
}

// The elbow defaults (no extensions) dimension the bend angle, diameter,
// bend radius and wall; the extensions add their lengths.
TEST(PipeDimensions, TheSegmentedElbowDimensionsItsEnteredValues)
{
    RecordingDimensions dimensions;
    ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
    pipes_test::RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject07(200, 0, 0, 300, 90, 5, 2, dimension_test_seam_at_180, 0));
    EXPECT_EQ(dimensions.calls, (std::vector<std::string>{"angle", "distance", "distance", "distance"}));
    dimensions.calls.clear();
    ASSERT_TRUE(pipes::CreatePipeObject07(200, 50, 60, 300, 90, 5, 2, dimension_test_seam_at_180, 0));
    EXPECT_EQ(dimensions.calls,
              (std::vector<std::string>{"angle", "distance", "distance", "distance", "distance in plane", "distance"}));
    for (const std::string& text : dimensions.texts)
        EXPECT_EQ(text, "<>");
}

// The offset defaults make all seven dimensions; without a y offset the
// sixth is left out. Hidden dimensions stay hidden.
TEST(PipeDimensions, TheOffsetPipeDimensionsItsEnteredValues)
{
    RecordingDimensions dimensions;
    dimensions.shown = false;
    ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
    pipes_test::RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject06(150, 200, 50, 350, 100, 100, 2, dimension_test_seam_at_180, 0));
    EXPECT_EQ(dimensions.calls, (std::vector<std::string>{"distance in plane", "distance in plane", "distance in plane",
                                                          "distance", "distance", "distance", "distance"}));
    for (entity_qvl* e : dimensions.made)
        EXPECT_TRUE(e->get_Hidden());
    dimensions.calls.clear();
    ASSERT_TRUE(pipes::CreatePipeObject06(150, 200, 0, 350, 100, 100, 2, dimension_test_seam_at_180, 0));
    EXPECT_EQ(dimensions.calls.size(), 6u);
}

// The cone-cylinder's six dimensions (y0, ty, tx, Db, Dt, A) are hidden like
// every other builder's while the part's dimensions are hidden, and shown
// otherwise.
TEST(PipeDimensions, TheConeCylinderHidesItsDimensionsWhileThePartsAreHidden)
{
    for (bool shown : {false, true}) {
        RecordingDimensions dimensions;
        dimensions.shown = shown;
        ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
        pipes_test::RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObjectConeCylinder(450, 400, 200, 2, 45, 300, 300,
                                                        pipes::RoundSplitFlags{true, false, false, false}, 0));
        const std::vector<std::string> expected{"distance in plane", "distance in plane", "distance in plane",
                                                "distance in plane", "distance in plane", "angle"};
        EXPECT_EQ(dimensions.calls, expected);
        for (entity_qvl* e : dimensions.made)
            EXPECT_EQ(e->get_Hidden(), !shown);
    }
}

// The tee of cylinders at 90 degrees: main height, top diameter, branch
// diameter, height, distance, the angle and the wall; hidden while the
// part's are.
TEST(PipeDimensions, TheTeeDimensionsItsEnteredValues)
{
    RecordingDimensions dimensions;
    dimensions.shown = false;
    ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
    pipes_test::RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject03(0, 90, 250, 250, 100, 0, 250, 400, 250, 0, 2, dimension_test_seam_at_180,
                                          dimension_test_seam_at_180, 0, 4, 0));
    const std::vector<std::string> expected{"distance",          "distance",          "distance in plane",
                                            "distance in plane", "distance in plane", "angle in plane",
                                            "distance"};
    EXPECT_EQ(dimensions.calls, expected);
    for (entity_qvl* e : dimensions.made)
        EXPECT_TRUE(e->get_Hidden());
    // A branch off the main's centre line adds the offset between them.
    dimensions.calls.clear();
    ASSERT_TRUE(pipes::CreatePipeObject03(0, 90, 250, 250, 100, 30, 250, 400, 250, 0, 2, dimension_test_seam_at_180,
                                          dimension_test_seam_at_180, 0, 4, 0));
    EXPECT_EQ(dimensions.calls.size(), expected.size() + 1);
}

// The Y-branch: three heights, two distances, the wall, the bottom and both
// end diameters, all in the x-z plane; the breeches' defaults: both x
// offsets, both heights, the three diameters and the wall (no y offsets or
// tilts while they are 0). Hidden while the part's are.
TEST(PipeDimensions, TheYBranchAndTheBreechesDimensionTheirEnteredValues)
{
    const pipes::RoundSplitFlags seam{false, false, true, false};
    {
        RecordingDimensions dimensions;
        dimensions.shown = false;
        ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
        pipes_test::RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject11(200, 400, 200, 700, 300, 200, 700, 300, 2, seam, 0));
        EXPECT_EQ(dimensions.calls, std::vector<std::string>(9, "distance"));
        for (entity_qvl* e : dimensions.made)
            EXPECT_TRUE(e->get_Hidden());
    }
    RecordingDimensions dimensions;
    ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
    pipes_test::RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject01(400, 300, 0, 200, 0, 500, seam, 300, 0, 200, 0, 500, seam, 2, 0));
    const std::vector<std::string> expected{"distance", "distance",          "distance in plane", "distance in plane",
                                            "distance", "distance in plane", "distance in plane", "distance"};
    EXPECT_EQ(dimensions.calls, expected);
    for (entity_qvl* e : dimensions.made)
        EXPECT_FALSE(e->get_Hidden());
}

}  // namespace
