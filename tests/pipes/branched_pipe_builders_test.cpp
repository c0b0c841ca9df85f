#include "pipe_test_document.h"
#include "pipes/branched_pipe_builders.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using pipes::RoundSplitFlags;
using pipes_test::RecordingPipeDocument;

const RoundSplitFlags tee_seam_at_180{false, false, true, false};

double body_volume(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

// The square tee of cylinders: main D 250 by 400, branch d 100 level at
// 250, both outer surfaces joined, wall 2 grown inwards.
bool build_square_tee(int link_form = 0, const RoundSplitFlags& splits = tee_seam_at_180, double d_main = 250,
                      double d_branch = 100)
{
    return pipes::CreatePipeObject03(0, 90, d_main, d_main, d_branch, 0, 250, 400, 250, 0, 2, splits, splits, 0, 4,
                                     link_form);
}

struct SquareTeeClosedForms {
    double main;
    double branch;
};

// R 125, r 50, k = r/R; the hole the branch leaves in the main covers
// 4R(E - (1 - k^2)F) of the main's height times angle, and the branch's
// wall reaches from the main's surface to its top, 2*pi*DS - 4R*E of its
// length times angle; the wall grown inwards by t holds (R^2 - (R - t)^2)/2
// per unit of those.
SquareTeeClosedForms square_tee_closed_forms()
{
    const double big = 125.0;
    const double small = 50.0;
    const double t = 2.0;
    const double k = small / big;
    const double e = std::comp_ellint_2(k);
    const double f = std::comp_ellint_1(k);
    const double pi = std::numbers::pi;
    return {(big * big - (big - t) * (big - t)) / 2.0 * (2.0 * pi * 400.0 - 4.0 * big * (e - (1.0 - k * k) * f)),
            (small * small - (small - t) * (small - t)) / 2.0 * (2.0 * pi * 250.0 - 4.0 * big * e)};
}

TEST(TeePipe, TheSquareTeeHoldsTheClosedFormVolumes)
{
    const SquareTeeClosedForms expected = square_tee_closed_forms();
    EXPECT_NEAR(expected.main, 607377.61, 0.01);
    EXPECT_NEAR(expected.branch, 80146.90, 0.01);
    RecordingPipeDocument document;
    ASSERT_TRUE(build_square_tee());
    ASSERT_EQ(document.pipes().size(), 2u);
    const pipes::pipe* main = document.pipes()[0];
    const pipes::pipe* branch = document.pipes()[1];
    EXPECT_NEAR(body_volume(main), expected.main, 1e-6 * expected.main);
    EXPECT_NEAR(body_volume(branch), expected.branch, 1e-6 * expected.branch);
    EXPECT_EQ(main->get_Thickness(), 2.0);
    EXPECT_TRUE(main->get_Flag());
    EXPECT_TRUE(branch->get_Flag());
}

}  // namespace
