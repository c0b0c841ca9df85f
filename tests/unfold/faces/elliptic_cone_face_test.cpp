// The side of an elliptical frustum made with the kernel: converted into an
// elliptical conical surface and developed, its rims keep the lengths of
// the kernel's section ellipses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "face_test_bodies.h"
#include "options/options_unfolder.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/face_surface.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"

using namespace face_bodies;

namespace {

using EllipticConeFaces = FaceTest;

// Perimeter of the ellipse of semi-axes a and b (fine chords).
double perimeter(double a, double b)
{
    const int n = 200000;
    double length = 0.0;
    for (int i = 0; i < n; ++i) {
        const double u0 = 2.0 * M_PI * i / n;
        const double u1 = 2.0 * M_PI * (i + 1) / n;
        length += std::hypot(a * (std::cos(u1) - std::cos(u0)), b * (std::sin(u1) - std::sin(u0)));
    }
    return length;
}

TEST_F(EllipticConeFaces, FrustumSideDevelopsWithTheLengthsOfItsRims)
{
    // Height 10 from z = -5, base semi-axes 20 and 10, top major semi-axis
    // 25: the sections at both ends are ellipses of ratio 1/2.
    COptionsHolder::GetUnfolder().m_intNbPointsOnEllipse = 720;
    BODY* frustum = nullptr;
    ASSERT_TRUE(api_make_frustum(10.0, 20.0, 10.0, 25.0, frustum).ok());
    const std::vector<FACE*> sides = faces_where(frustum, is_CONE);
    ASSERT_EQ(sides.size(), 1u);
    std::unique_ptr<GeSurface> surface;
    std::string error;
    ASSERT_TRUE(CreateGeSurfaceFromFace(sides[0], surface, false, &error)) << error;
    const auto* cone = dynamic_cast<const GeConicalSurface*>(surface.get());
    ASSERT_NE(cone, nullptr);
    EXPECT_NEAR(cone->GetRadiusRatio(), 0.5, 1e-12);
    EXPECT_FALSE(cone->IsCylinder());

    GePointArray mapped, pair;
    GeVector3 direction;
    bool full_turn = false;
    double sweep = 0.0;
    const auto flat = cone->Unfold({}, mapped, {}, pair, direction, nullptr, 2.0, 3, GePoint4(20, 0, -5), false,
                                   full_turn, sweep, &error);
    ASSERT_NE(flat, nullptr) << error;
    EXPECT_EQ(flat->m_state, 264);
    EXPECT_TRUE(full_turn);
    EXPECT_EQ(messages_->message_box_count(), 0u);

    // The chords of each rim carry their ellipse's curve number; the cut
    // edges are the generator at the reference point.
    std::vector<std::pair<int, double>> rims;
    double straight = 0.0;
    int straight_count = 0;
    for (int i = 0; i < flat->GetLoop(0)->GetCurveCount(); ++i) {
        const auto* line = dynamic_cast<const GeLine*>(flat->GetLoop(0)->GetCurve(i));
        ASSERT_NE(line, nullptr);
        const double length = line->GetStart().DistanceTo(line->GetEnd());
        if (line->GetTag() == 0) {
            straight += length;
            ++straight_count;
            continue;
        }
        auto at = std::find_if(rims.begin(), rims.end(), [&](const auto& r) { return r.first == line->GetTag(); });
        if (at == rims.end())
            rims.emplace_back(line->GetTag(), length);
        else
            at->second += length;
    }
    ASSERT_EQ(rims.size(), 2u);
    double short_rim = std::min(rims[0].second, rims[1].second);
    double long_rim = std::max(rims[0].second, rims[1].second);
    EXPECT_NEAR(short_rim, perimeter(20.0, 10.0), 2e-6 * short_rim);
    EXPECT_NEAR(long_rim, perimeter(25.0, 12.5), 2e-6 * long_rim);
    EXPECT_EQ(straight_count, 2);
    EXPECT_NEAR(straight, 2.0 * std::hypot(5.0, 10.0), 1e-9);
    delete_body(frustum);
}

}  // namespace
