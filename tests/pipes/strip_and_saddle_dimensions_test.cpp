#include "model/neighbours/dimensions_neighbour.h"
#include "pipe_test_document.h"
#include "pipes/transition_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// One recorded dimension: its call, the two points it measures between
// (or the legs' far ends of an angle), its type and its text.
struct RecordedDimension {
    std::string call;
    SPAposition first;
    SPAposition second;
    int type = -1;
    std::string text;
};

// Records what the transition builders ask of the dimensions; each made
// dimension is a stand-in entity the builder may hide.
class TransitionDimensionRecorder final : public DimensionsNeighbour {
public:
    bool shown = true;
    std::vector<RecordedDimension> made_dimensions;
    std::vector<entity_qvl*> made;
    ~TransitionDimensionRecorder() override
    {
        for (entity_qvl* e : made)
            e->lose();
    }
    bool is_reference_dimension(const ENTITY* e) override
    {
        return std::find(made.begin(), made.end(), e) != made.end();
    }
    bool create_reference_dimension(const SPAposition& a, const SPAposition& b, const SPAposition&, int type, int,
                                    double, const std::string& text) override
    {
        return note({"distance", a, b, type, text});
    }
    bool create_reference_dimension_in_plane(const SPAposition& a, const SPAposition& b, const SPAposition&, int type,
                                             const DimensionPlanePoints&, double, const std::string& text) override
    {
        return note({"distance in plane", a, b, type, text});
    }
    bool create_reference_dimension_between_lines(const DimensionLeg& a, const DimensionLeg& b, const SPAposition&, int,
                                                double, const std::string& text) override
    {
        return note({"angle", a.end, b.end, -1, text});
    }
    bool create_reference_dimension_between_lines_in_plane(const DimensionLeg& a, const DimensionLeg& b,
                                                         const SPAposition&, const DimensionPlanePoints&, double,
                                                         const std::string& text) override
    {
        return note({"angle in plane", a.end, b.end, -1, text});
    }
    bool reference_dimensions_shown() override { return shown; }
    ENTITY* last_reference_dimension() override { return made.empty() ? nullptr : made.back(); }

    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        for (const RecordedDimension& d : made_dimensions)
            out.push_back(d.call);
        return out;
    }
    // The distance a type-0 (x) or type-1 (second axis) dimension shows.
    double span(std::size_t i) const
    {
        return (made_dimensions[i].second - made_dimensions[i].first).len();
    }

private:
    bool note(const RecordedDimension& d)
    {
        made_dimensions.push_back(d);
        made.push_back(new entity_qvl());
        return true;
    }
};

// The spiral dimensions the entered diameters (not the cones' corrected
// bottoms), the total height and the pitch, in that order.
TEST(TransitionDimensions, TheSpiralDimensionsItsEnteredValues)
{
    TransitionDimensionRecorder dimensions;
    ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
    pipes_test::RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObjectSpiral(40, 140, 60, 100, 40, 2, 120));
    ASSERT_EQ(dimensions.made_dimensions.size(), 6u);
    const double expected[] = {140, 40, 100, 60, 120, 40};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(dimensions.made_dimensions[i].call, "distance");
        EXPECT_NEAR(dimensions.span(i), expected[i], 1e-12) << i;
        EXPECT_EQ(dimensions.made_dimensions[i].text, "<>");
    }
    EXPECT_EQ(dimensions.made_dimensions[4].type, 1);
}

// No10's defaults: height, length, width, top diameter, slope, rotation
// and the wall; the sizes shown are the entered ones even when the outer
// surface was grown for inside sizes.
TEST(TransitionDimensions, TheSlantedRoundTransitionDimensionsItsEnteredValues)
{
    TransitionDimensionRecorder dimensions;
    ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
    pipes_test::RecordingPipeDocument document;
    const pipes::RectangleSplitFlags corners{true, false, true, false, true, false, true, false};
    ASSERT_TRUE(pipes::CreatePipeObject10(200, 150, 5, 100, 0, 0, 150, 45, 15, 2, corners, 2));
    const std::vector<std::string> expected{"distance in plane", "distance", "distance", "distance in plane",
                                            "angle in plane",    "angle in plane", "distance"};
    EXPECT_EQ(dimensions.calls(), expected);
    ASSERT_EQ(dimensions.made_dimensions.size(), expected.size());
    EXPECT_NEAR(dimensions.span(0), 150.0, 1e-12);
    EXPECT_NEAR(dimensions.span(1), 200.0, 1e-12);
    EXPECT_NEAR(dimensions.span(2), 150.0, 1e-12);
    EXPECT_NEAR(dimensions.span(3), 100.0, 1e-12);
    EXPECT_NEAR(dimensions.span(6), 2.0, 1e-12);
}

// The saddle's defaults: Ll, Lbot, H, the wall at the right end's bottom,
// D, d and the side angle; hidden with the part's dimensions.
TEST(TransitionDimensions, TheSaddleDimensionsItsValuesAndHidesThemWithThePart)
{
    TransitionDimensionRecorder dimensions;
    dimensions.shown = false;
    ScopedNeighbour<DimensionsNeighbour> scope{&dimensions};
    pipes_test::RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject12(300, 500, 100, 300, 250, 30, 2, pipes::RoundSplitFlags{false, true, false, true},
                                          0));
    ASSERT_EQ(dimensions.made_dimensions.size(), 7u);
    EXPECT_EQ(dimensions.made_dimensions[6].call, "angle");
    // Ll and H both run from the left end to the top's centre, measured
    // along x and along z.
    EXPECT_LT((dimensions.made_dimensions[0].first - SPAposition(-250, 0, 0)).len(), 1e-12);
    EXPECT_LT((dimensions.made_dimensions[0].second - SPAposition(0, 0, 300)).len(), 1e-12);
    EXPECT_NEAR(dimensions.span(1), 500.0, 1e-12);
    // Measure 0: the wall lies inside the diameter, from -R up.
    EXPECT_LT((dimensions.made_dimensions[3].first - SPAposition(250, 0, -150)).len(), 1e-12);
    EXPECT_LT((dimensions.made_dimensions[3].second - SPAposition(250, 0, -148)).len(), 1e-12);
    EXPECT_NEAR(dimensions.span(4), 300.0, 1e-12);
    EXPECT_NEAR(dimensions.span(5), 100.0, 1e-12);
    for (entity_qvl* e : dimensions.made)
        EXPECT_TRUE(e->get_Hidden());
}

}  // namespace
