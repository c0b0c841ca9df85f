#include "pipe_test_document.h"
#include "pipes/mitred_pipe_builders.h"
#include "pipes/mitred_pipe_pieces.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using pipes::RoundSplitFlags;
using pipes_test::RecordingPipeDocument;

const RoundSplitFlags mitred_seam_at_180{false, false, true, false};

double mitred_volume_of(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

double total_volume(const RecordingPipeDocument& document)
{
    double sum = 0.0;
    for (const pipes::pipe* p : document.pipes())
        sum += mitred_volume_of(p);
    return sum;
}

TEST(SegmentedElbow, TheDefaultElbowHoldsTheRingAreaTimesItsAxisLength)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject07(200, 0, 0, 300, 90, 5, 2, mitred_seam_at_180, 0));
    ASSERT_EQ(document.pipes().size(), 5u);
    const double half_step = 11.25 * pipes::degrees_to_radians;
    const double expected = std::numbers::pi * (100.0 * 100.0 - 98.0 * 98.0) * 2.0 * 4.0 * 300.0 * std::tan(half_step);
    EXPECT_NEAR(expected, 593906.51, 0.01);
    EXPECT_NEAR(total_volume(document), expected, 1e-6 * expected);
}

TEST(OffsetPipe, TheDefaultOffsetHoldsTheRingAreaTimesItsAxisLength)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject06(150, 200, 50, 350, 100, 100, 2, mitred_seam_at_180, 0));
    ASSERT_EQ(document.pipes().size(), 3u);
    const double expected = std::numbers::pi * (75.0 * 75.0 - 73.0 * 73.0) * (200.0 + std::sqrt(65000.0));
    EXPECT_NEAR(expected, 423064.11, 0.01);
    EXPECT_NEAR(total_volume(document), expected, 1e-6 * expected);
}

}  // namespace
