#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/geometry/bs3_surface.h"
#include "platform/kernel/math/spa_transf.h"
#include "wave_surface_data.h"

// A spline surface keeps its inversion answers until it changes: asked
// again, it must give the very bits a surface asking afresh gives, and once
// moved it must answer for where it now is.
namespace {

std::vector<SPAposition> asked_points()
{
    std::vector<SPAposition> all;
    for (int i = 0; i < 60; ++i) {
        const double f = i / 59.0;
        all.emplace_back(120.0 * f - 10.0, 100.0 * std::fabs(std::sin(i * 1.3)), 15.0 * std::cos(i * 0.4));
    }
    return all;
}

struct Inversion {
    SPApar_pos uv;
    SPAposition foot;
};

Inversion invert(const SPAposition& p, bs3_surface s)
{
    Inversion a;
    a.uv = bs3_surface_invert(p, s, &a.foot);
    return a;
}

bool same_bits(const Inversion& a, const Inversion& b)
{
    const double x[5] = {a.uv.u, a.uv.v, a.foot.x(), a.foot.y(), a.foot.z()};
    const double y[5] = {b.uv.u, b.uv.v, b.foot.x(), b.foot.y(), b.foot.z()};
    return std::memcmp(x, y, sizeof x) == 0;
}

// Each point asked of a surface of its own, which has kept nothing yet.
std::vector<Inversion> asked_afresh(const bs3_surface_data& data, const std::vector<SPAposition>& at)
{
    std::vector<Inversion> answers;
    for (const SPAposition& p : at) {
        bs3_surface s = bs3_surface_from_ctrlpts(data);
        answers.push_back(invert(p, s));
        bs3_surface_delete(s);
    }
    return answers;
}

TEST(SplineInversion, AKeptAnswerIsTheOneAskingAfreshGives)
{
    const bs3_surface_data data = bicubic_wave_data();
    const std::vector<SPAposition> at = asked_points();
    const std::vector<Inversion> fresh = asked_afresh(data, at);
    bs3_surface kept = bs3_surface_from_ctrlpts(data);
    for (int round = 0; round < 3; ++round)
        for (std::size_t k = 0; k < at.size(); ++k) {
            // Forwards, then backwards, then forwards again.
            const std::size_t i = round == 1 ? at.size() - 1 - k : k;
            EXPECT_TRUE(same_bits(invert(at[i], kept), fresh[i])) << "point " << i << ", round " << round;
        }
    bs3_surface_delete(kept);
}

TEST(SplineInversion, AMovedSurfaceAnswersForWhereItIsNow)
{
    const bs3_surface_data data = bicubic_wave_data();
    const std::vector<SPAposition> at = asked_points();
    bs3_surface kept = bs3_surface_from_ctrlpts(data);
    for (const SPAposition& p : at)
        (void)invert(p, kept);
    const SPAtransf shift = translate_transf(SPAvector(3.0, -2.0, 5.0));
    bs3_surface_trans(kept, shift);
    bs3_surface_data moved = data;
    for (SPAposition& p : moved.ctrlpts)
        p *= shift;
    const std::vector<Inversion> fresh = asked_afresh(moved, at);
    for (std::size_t i = 0; i < at.size(); ++i)
        EXPECT_TRUE(same_bits(invert(at[i], kept), fresh[i])) << "point " << i;
    bs3_surface_delete(kept);
}

}  // namespace
