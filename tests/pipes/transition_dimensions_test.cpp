/*
 * Builds ducts through the pipe builders and checks which dimensions they ask for, in which order
 * and between which points. A test puts a recorder in place with ScopedNeighbour before it calls a
 * builder; the recorder keeps the points and text of each request. Then measured turns the point
 * pairs into straight distances and expect_lengths compares these with the wanted list. Each build
 * gets its own recorder, so a list holds the dimensions of one duct.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "pipe_test_document.h"
#include "pipes/rectangular_transition_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Records the transition builders' dimensions: the two measured points of
// each.
class TransitionDimensionRecorder final : public DimensionsNeighbour {
public:
    struct Made {
        SPAposition first;
        SPAposition second;
        std::string text;
    };
    std::vector<Made> made;
    bool create_reference_dimension(const SPAposition& first, const SPAposition& second, const SPAposition&, int, int,
                                    double, const std::string& text) override
    {
        made.push_back({first, second, text});
        return true;
    }
    // Shares one list with the plain dimensions, so the order between the two kinds is kept and a
    // test can check one sequence.
    bool create_reference_dimension_in_plane(const SPAposition& first, const SPAposition& second, const SPAposition&,
                                             int, const DimensionPlanePoints&, double,
                                             const std::string& text) override
    {
        made.push_back({first, second, text});
        return true;
    }
    bool reference_dimensions_shown() override { return true; }
};

// The distance each dimension measures, in the order made.
std::vector<double> measured(const TransitionDimensionRecorder& dims)
{
    std::vector<double> lengths;
    for (const TransitionDimensionRecorder::Made& m : dims.made) {
        EXPECT_EQ(m.text, "<>");
        lengths.push_back((m.second - m.first).len());
    }
    return lengths;
}

// The ASSERT on the sizes keeps the loop from indexing past the end of wanted. It ends only this
// helper; the calling test runs on.
void expect_lengths(const std::vector<double>& got, const std::vector<double>& wanted)
{
    ASSERT_EQ(got.size(), wanted.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], wanted[i], 1e-9) << i;
}

// The rounded duct shows height, both ends' sizes as entered, the
// displacements only when there are any, and the thickness from the
// working half length inward.
TEST(TransitionDimensions, TheRoundedDuctShowsItsEnteredSizes)
{
    pipes_test::RecordingPipeDocument document;
    {
        TransitionDimensionRecorder dims;
        ScopedNeighbour<DimensionsNeighbour> scope(&dims);
        ASSERT_TRUE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, {}, 2));
        expect_lengths(measured(dims), {150, 300, 200, 300, 200, 2});
        // The entered length 300 has the half length 150; the wall of 2 is added, so the dimension
        // starts at 152 and ends at 150.
        EXPECT_NEAR(dims.made.back().first.x(), 152.0, 1e-9);
        EXPECT_NEAR(dims.made.back().second.x(), 150.0, 1e-9);
    }
    {
        TransitionDimensionRecorder dims;
        ScopedNeighbour<DimensionsNeighbour> scope(&dims);
        ASSERT_TRUE(pipes::CreatePipeObjectRecRec(400, 300, 40, 200, 150, 20, 30, -20, 250, 2, {}, 0));
        // The height and both displacements are measured between points lying 30, -20 and 250
        // apart, so each of the three records the slanted distance of about 252.59, not its own
        // share along one axis.
        const double offset = std::sqrt(30.0 * 30.0 + 20.0 * 20.0 + 250.0 * 250.0);
        expect_lengths(measured(dims), {offset, 400, 300, 200, 150, offset, offset, 2});
    }
}

// No09: the thickness runs outward from the bottom's +x edge.
TEST(TransitionDimensions, TheRectangleDuctShowsItsThicknessOutward)
{
    pipes_test::RecordingPipeDocument document;
    TransitionDimensionRecorder dims;
    ScopedNeighbour<DimensionsNeighbour> scope(&dims);
    const pipes::TransitionSplitFlags defaults{true, false, false, false, true, false, false, false};
    ASSERT_TRUE(pipes::CreatePipeObject09(200, 200, 5, 100, 100, 0, 0, 150, 2, defaults, 2));
    // With both displacements 0 their two entries drop out, which leaves six.
    expect_lengths(measured(dims), {150, 200, 200, 100, 100, 2});
    EXPECT_NEAR(dims.made.back().first.x(), 100.0, 1e-9);
    EXPECT_NEAR(dims.made.back().second.x(), 102.0, 1e-9);
}

// No08 without displacement: height, length, width, circle, thickness.
TEST(TransitionDimensions, TheRoundOnRectangleShowsFiveWithoutDisplacement)
{
    pipes_test::RecordingPipeDocument document;
    TransitionDimensionRecorder dims;
    ScopedNeighbour<DimensionsNeighbour> scope(&dims);
    ASSERT_TRUE(pipes::CreatePipeObject08(400, 400, 20, 200, 0, 0, 300, 2, {}, 0));
    expect_lengths(measured(dims), {300, 400, 400, 200, 2});
}

}  // namespace
