// Developing circular cone faces: a frustum piece opens to the annulus
// sector of the closed form from each skin, a whole band closes its seam
// edges, a piece across the cut comes out in one piece, the caller's points
// land on the sector's corners, and an arc that cannot lie on the cone
// fails the development instead of leaving a gap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "compensation/compensation_table.h"
#include "cone_faces.h"
#include "flat_outline.h"
#include "options/options_compensation.h"
#include "platform/services/messages.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

using cone_faces::add_window;
using cone_faces::Cone;
using cone_faces::frustum_band;
using cone_faces::frustum_patch;

Development develop_cone(const GeConicalSurface& face, int side, const GePoint4& reference,
                         const GePointArray& points = GePointArray(), bool query = false,
                         const compensation::CompensationTable* compensation = nullptr)
{
    Development d;
    d.flat = face.Unfold(points, d.mapped, GePointArray(), d.pair, d.direction, compensation, 2.0, side, reference,
                         query, d.full_turn, d.sweep, &d.error);
    return d;
}

// Slant distance from the middle apex of the middle circle made from the
// face's circle at height z, for a sheet 2 thick: the middle surface is a
// cone of the same half angle, so the slant is its radius over sin a.
double middle_slant(const Cone& cone, double z, int side)
{
    const double sign = side == 1 ? -1.0 : (side == 2 ? 1.0 : 0.0);
    return (cone.radius_at(z) + sign * std::cos(cone.half_angle)) / std::sin(cone.half_angle);
}

double polar_radius(const GePoint4& p) { return std::hypot(p.x, p.y); }
double polar_angle(const GePoint4& p) { return std::atan2(p.y, p.x); }

// The annulus sector the outline spans: its two radii and its opening.
struct Sector {
    double inner = 1e300;
    double outer = 0.0;
    double low_angle = 1e300;
    double high_angle = -1e300;
    int arcs = 0;
    int lines = 0;
};

// The annulus sector of the curves whose ends both lie between the two
// distances from the apex (by default the whole outline).
Sector sector_of(const GePlaneSurface& flat, double inner = 0.0, double outer = 1e300)
{
    Sector s;
    const GeBoundedCurve* loop = flat.GetLoop(0);
    const auto within = [&](const GePoint4& p) {
        return polar_radius(p) > inner - 1e-6 && polar_radius(p) < outer + 1e-6;
    };
    for (int i = 0; i < loop->GetCurveCount(); ++i) {
        const GeCurve* c = loop->GetCurve(i);
        GePoint4 ends[2];
        c->GetStartPoint(ends[0]);
        c->GetEndPoint(ends[1]);
        if (!within(ends[0]) || !within(ends[1]))
            continue;
        ++(dynamic_cast<const GeArc*>(c) != nullptr ? s.arcs : s.lines);
        for (const GePoint4& p : ends) {
            EXPECT_NEAR(p.z, 0.0, 1e-12);
            s.inner = std::min(s.inner, polar_radius(p));
            s.outer = std::max(s.outer, polar_radius(p));
            s.low_angle = std::min(s.low_angle, polar_angle(p));
            s.high_angle = std::max(s.high_angle, polar_angle(p));
        }
    }
    return s;
}

TEST(CircularConeUnfold, FrustumPieceOpensToTheClosedFormSectorFromEachSkin)
{
    const Cone cone;
    const double a0 = 0.3;
    const double a1 = 1.8;
    const auto face = frustum_patch(cone, a0, a1, 0.0, 4.0);
    for (const int side : {1, 2, 3, -1}) {
        const Development d = develop_cone(*face, side, cone.at(a1, 0.0));
        ASSERT_NE(d.flat, nullptr) << side << ": " << d.error;
        EXPECT_EQ(d.flat->m_state, 64);
        EXPECT_TRUE(flat_outline::is_closed(*d.flat)) << side;
        const Sector s = sector_of(*d.flat);
        EXPECT_EQ(s.arcs, 2);
        EXPECT_EQ(s.lines, 2);
        EXPECT_NEAR(s.inner, middle_slant(cone, 0.0, side), 1e-6) << side;
        EXPECT_NEAR(s.outer, middle_slant(cone, 4.0, side), 1e-6) << side;
        EXPECT_NEAR(s.low_angle, 0.0, 1e-6) << side;
        EXPECT_NEAR(s.high_angle, (a1 - a0) * std::sin(cone.half_angle), 1e-6) << side;
        EXPECT_FALSE(d.full_turn);
    }
}

// With a K-factor the sector is that of the neutral surface, K t/2 out from
// the inner skin: each rim circle moves by (K t/2 - d) cos a in radius, d
// being the face's distance from the inner skin; the opening stays.
TEST(CircularConeUnfold, FrustumPieceOpensToItsNeutralSectorAtTheTablesKFactor)
{
    const Cone cone;
    const double a0 = 0.3;
    const double a1 = 1.8;
    const double t = 2.0;
    const auto face = frustum_patch(cone, a0, a1, 0.0, 4.0);
    for (const int percent : {50, 100, 150}) {
        compensation::CompensationTable table;
        table.SetMethod(compensation_constant);
        table.SetConstantKFactor(percent);
        const double k = percent / 100.0;
        for (const int side : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "K " << k << " side " << side);
            const Development d = develop_cone(*face, side, cone.at(a1, 0.0), GePointArray(), false, &table);
            ASSERT_NE(d.flat, nullptr) << d.error;
            const double face_from_inner = side == 1 ? t : side == 2 ? 0.0 : t / 2.0;
            const double offset = (k * t / 2.0 - face_from_inner) * std::cos(cone.half_angle);
            const Sector s = sector_of(*d.flat);
            EXPECT_NEAR(s.inner, (cone.radius_at(0.0) + offset) / std::sin(cone.half_angle), 1e-6);
            EXPECT_NEAR(s.outer, (cone.radius_at(4.0) + offset) / std::sin(cone.half_angle), 1e-6);
            EXPECT_NEAR(s.high_angle - s.low_angle, (a1 - a0) * std::sin(cone.half_angle), 1e-6);
        }
    }
}

// The bend lines a cone piece carries record the K-factor the piece was
// developed with, not a fixed 1.
TEST(CircularConeUnfold, BendLinesRecordTheTablesKFactor)
{
    const Cone cone{8.0, std::numbers::pi / 5.0};
    for (const int percent : {50, 100, 150}) {
        SCOPED_TRACE(percent);
        const auto face = frustum_band(cone, 1.0, 5.0);
        GePointArray starts;
        GePointArray ends;
        starts.Add(cone.at(1.5, 1.0));
        ends.Add(cone.at(1.5, 5.0));
        face->SetBendLines(starts, ends, {90.0}, {0}, {1});
        face->SetBendLineMarks({1});
        compensation::CompensationTable table;
        table.SetMethod(compensation_constant);
        table.SetConstantKFactor(percent);
        const Development d = develop_cone(*face, 2, cone.at(0.0, 1.0), GePointArray(), false, &table);
        ASSERT_NE(d.flat, nullptr) << d.error;
        ASSERT_TRUE(d.full_turn);
        const GeBendingInformation* bending = d.flat->GetBendingInformation();
        ASSERT_NE(bending, nullptr);
        ASSERT_EQ(bending->GetExtraLineCount(), 1);
        EXPECT_DOUBLE_EQ(bending->extra_line_factors[0], percent / 100.0);
        EXPECT_DOUBLE_EQ(bending->GetKFactor(), percent / 100.0);
    }
}

TEST(CircularConeUnfold, WholeBandClosesBothSeamEdges)
{
    const Cone cone{8.0, std::numbers::pi / 5.0};
    const auto face = frustum_band(cone, 1.0, 5.0);
    for (const int side : {1, 2, 3}) {
        const Development d = develop_cone(*face, side, cone.at(0.0, 1.0));
        ASSERT_NE(d.flat, nullptr) << side << ": " << d.error;
        EXPECT_TRUE(d.full_turn);
        EXPECT_TRUE(flat_outline::is_closed(*d.flat)) << side;
        const Sector s = sector_of(*d.flat);
        EXPECT_EQ(s.arcs, 2);
        EXPECT_EQ(s.lines, 2);  // one on each edge of the cut
        EXPECT_NEAR(s.inner, middle_slant(cone, 1.0, side), 1e-6);
        EXPECT_NEAR(s.outer, middle_slant(cone, 5.0, side), 1e-6);
        // The sector opens beyond pi: its arcs give the opening.
        const GeBoundedCurve* loop = d.flat->GetLoop(0);
        for (int i = 0; i < loop->GetCurveCount(); ++i)
            if (const auto* arc = dynamic_cast<const GeArc*>(loop->GetCurve(i))) {
                EXPECT_NEAR(arc->GetStartAngle(), 0.0, 1e-12);
                EXPECT_NEAR(arc->GetEndAngle(), 2.0 * std::numbers::pi * std::sin(cone.half_angle), 1e-6);
            }
    }
}

TEST(CircularConeUnfold, CornersOfThePieceMapToTheSectorCorners)
{
    const Cone cone;
    const double a0 = 0.2;
    const double a1 = 1.4;
    const auto face = frustum_patch(cone, a0, a1, 0.0, 3.0);
    GePointArray corners;
    corners.Add(cone.at(a1, 0.0));
    corners.Add(cone.at(a0, 0.0));
    corners.Add(cone.at(a0, 3.0));
    corners.Add(GePoint4(0, 0, -50));  // not on the face: keeps its marker
    const Development d = develop_cone(*face, 1, cone.at(a1, 0.0), corners);
    ASSERT_NE(d.flat, nullptr) << d.error;
    ASSERT_EQ(d.mapped.GetSize(), 4);
    const double opening = (a1 - a0) * std::sin(cone.half_angle);
    const double narrow = middle_slant(cone, 0.0, 1);
    const double wide = middle_slant(cone, 3.0, 1);
    const GePoint4 expected[3] = {{narrow, 0, 0},
                                  {narrow * std::cos(opening), narrow * std::sin(opening), 0},
                                  {wide * std::cos(opening), wide * std::sin(opening), 0}};
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(d.mapped[i].DistanceTo(expected[i]), 1e-6) << i;
    EXPECT_EQ(d.mapped[3].x, 9.99e-30);
}

TEST(CircularConeUnfold, PieceAcrossTheCutComesOutInOnePiece)
{
    const Cone cone;
    const auto face = frustum_patch(cone, -0.5, 1.0, 0.0, 4.0);
    const Development d = develop_cone(*face, 3, cone.at(0.0, 0.0));
    ASSERT_NE(d.flat, nullptr) << d.error;
    EXPECT_TRUE(flat_outline::is_closed(*d.flat));
    const Sector s = sector_of(*d.flat);
    const double sin_a = std::sin(cone.half_angle);
    // Seen from the base towards the apex the piece runs from -1.0 to 0.5.
    EXPECT_NEAR(s.low_angle, -1.0 * sin_a, 1e-6);
    EXPECT_NEAR(s.high_angle, 0.5 * sin_a, 1e-6);
    EXPECT_NEAR(s.inner, middle_slant(cone, 0.0, 3), 1e-6);
    EXPECT_NEAR(s.outer, middle_slant(cone, 4.0, 3), 1e-6);
}

TEST(CircularConeUnfold, LineSplitByTheCutComesBackAsOneLine)
{
    const Cone cone;
    auto face = cone.surface();
    auto loop = std::make_unique<GeBoundedCurve>();
    loop->AddCurve(std::make_unique<GeArc>(GePoint4(0, 0, 0), cone.radius_at(0), GeVector3(0, 0, 1), -0.5, 1.0));
    loop->AddCurve(std::make_unique<GeLine>(cone.at(1.0, 0), cone.at(1.0, 4)));
    loop->AddCurve(std::make_unique<GeLine>(cone.at(1.0, 4), cone.at(-0.5, 4)));  // crosses the cut
    loop->AddCurve(std::make_unique<GeLine>(cone.at(-0.5, 4), cone.at(-0.5, 0)));
    face->AddLoop(std::move(loop));
    const Development d = develop_cone(*face, 3, cone.at(0.0, 0.0));
    ASSERT_NE(d.flat, nullptr) << d.error;
    EXPECT_TRUE(flat_outline::is_closed(*d.flat));
    const Sector s = sector_of(*d.flat);
    EXPECT_EQ(s.lines, 3);
    EXPECT_EQ(s.arcs, 1);  // the arc the cut split is one arc again
}

// A piece from -0.5 to 1.0 about the axis, cut at 0, with a window beyond
// the cut, one across it and one before it: each window comes out whole
// inside the one-piece outline, at its own angles and distances.
TEST(CircularConeUnfold, WindowsOfAPieceAcrossTheCutStayWithTheirPart)
{
    struct Case {
        const char* name;
        double a0, a1;
    };
    const Case cases[] = {
        {"beyond the cut", 0.3, 0.7},
        {"across the cut", -0.2, 0.3},
        {"before the cut", -0.4, -0.1},
    };
    const Cone cone;
    const double sin_a = std::sin(cone.half_angle);
    for (const Case& c : cases) {
        for (const int side : {1, 2, 3}) {
            auto face = frustum_patch(cone, -0.5, 1.0, 0.0, 4.0);
            add_window(*face, cone, c.a0, c.a1, 1.0, 3.0);
            GePointArray corners;
            corners.Add(cone.at(c.a1, 1.0));
            corners.Add(cone.at(c.a0, 3.0));
            const Development d = develop_cone(*face, side, cone.at(0.0, 0.0), corners);
            ASSERT_NE(d.flat, nullptr) << c.name << " " << side << ": " << d.error;
            EXPECT_TRUE(flat_outline::is_closed(*d.flat)) << c.name << " " << side;
            const Sector whole = sector_of(*d.flat);
            EXPECT_NEAR(whole.low_angle, -1.0 * sin_a, 1e-6) << c.name << " " << side;
            EXPECT_NEAR(whole.high_angle, 0.5 * sin_a, 1e-6) << c.name << " " << side;
            const Sector w = sector_of(*d.flat, middle_slant(cone, 1.0, side), middle_slant(cone, 3.0, side));
            EXPECT_EQ(w.arcs, 2) << c.name << " " << side;  // an arc the cut split is one arc again
            EXPECT_EQ(w.lines, 2) << c.name << " " << side;
            EXPECT_NEAR(w.low_angle, -c.a1 * sin_a, 1e-6) << c.name << " " << side;
            EXPECT_NEAR(w.high_angle, -c.a0 * sin_a, 1e-6) << c.name << " " << side;
            EXPECT_NEAR(w.inner, middle_slant(cone, 1.0, side), 1e-6) << c.name << " " << side;
            EXPECT_NEAR(w.outer, middle_slant(cone, 3.0, side), 1e-6) << c.name << " " << side;
            // The window's corners map where its outline went.
            ASSERT_EQ(d.mapped.GetSize(), 2);
            const double r1 = middle_slant(cone, 1.0, side), r3 = middle_slant(cone, 3.0, side);
            const GePoint4 expected[2] = {{r1 * std::cos(-c.a1 * sin_a), r1 * std::sin(-c.a1 * sin_a), 0},
                                          {r3 * std::cos(-c.a0 * sin_a), r3 * std::sin(-c.a0 * sin_a), 0}};
            for (int i = 0; i < 2; ++i)
                EXPECT_LT(d.mapped[i].DistanceTo(expected[i]), 1e-6) << c.name << " " << side << " corner " << i;
        }
    }
}

// A whole band with a window across the cut: each edge of the cut is closed
// by two seam lines, from the band's rims to the window's, and the window
// stays open between them.
TEST(CircularConeUnfold, WindowAcrossTheCutOfAWholeBandLeavesItsEdgesOpen)
{
    const Cone cone;
    auto face = frustum_band(cone, 0.0, 4.0);
    add_window(*face, cone, -0.2, 0.3, 1.0, 3.0);
    for (const int side : {1, 2, 3}) {
        const Development d = develop_cone(*face, side, cone.at(0.0, 0.0));
        ASSERT_NE(d.flat, nullptr) << side << ": " << d.error;
        EXPECT_TRUE(d.full_turn);
        EXPECT_TRUE(flat_outline::is_closed(*d.flat)) << side;
        const double sector = 2.0 * std::numbers::pi * std::sin(cone.half_angle);
        const double r[4] = {middle_slant(cone, 0.0, side), middle_slant(cone, 1.0, side),
                             middle_slant(cone, 3.0, side), middle_slant(cone, 4.0, side)};
        for (const double edge : {0.0, sector}) {
            std::vector<std::pair<double, double>> spans;  // seam lines along this edge, nearer end first
            const GeBoundedCurve* loop = d.flat->GetLoop(0);
            for (int i = 0; i < loop->GetCurveCount(); ++i) {
                const auto* line = dynamic_cast<const GeLine*>(loop->GetCurve(i));
                if (line == nullptr)
                    continue;
                const GePoint4 a = line->GetStart(), b = line->GetEnd();
                const auto on_edge = [&](const GePoint4& p) {
                    const double angle = std::atan2(p.y, p.x);
                    return std::fabs(angle - edge) < 1e-9 || std::fabs(angle + 2.0 * std::numbers::pi - edge) < 1e-9;
                };
                if (on_edge(a) && on_edge(b))
                    spans.emplace_back(std::min(polar_radius(a), polar_radius(b)),
                                       std::max(polar_radius(a), polar_radius(b)));
            }
            std::sort(spans.begin(), spans.end());
            ASSERT_EQ(spans.size(), 2u) << side << " edge " << edge;
            EXPECT_NEAR(spans[0].first, r[0], 1e-6);
            EXPECT_NEAR(spans[0].second, r[1], 1e-6);
            EXPECT_NEAR(spans[1].first, r[2], 1e-6);
            EXPECT_NEAR(spans[1].second, r[3], 1e-6);
        }
    }
}

// A line from the cut into a whole band leaves three seam points on the
// start edge: they cannot be paired into seam lines, and an open outline
// must not pass for a flat face, so the development stops with the message.
TEST(CircularConeUnfold, OddSeamCountStopsTheDevelopment)
{
    services::ScopedMessageRecorder messages;
    const Cone cone;
    auto face = frustum_band(cone, 0.0, 4.0);
    auto line = std::make_unique<GeBoundedCurve>();
    line->AddCurve(std::make_unique<GeLine>(cone.at(0.0, 2.0), cone.at(std::numbers::pi / 2, 2.0)));
    face->AddLoop(std::move(line));
    const Development d = develop_cone(*face, 3, cone.at(0.0, 0.0));
    EXPECT_EQ(d.flat, nullptr);
    EXPECT_EQ(d.error, "Error in GeConicalSurface::Unfold().");
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "Error in GeConicalSurface::Unfold().");
}

TEST(CircularConeUnfold, QueryTellsWhetherTheFaceClosesAroundTheAxis)
{
    const Cone cone;
    const Development band = develop_cone(*frustum_band(cone, 0.0, 4.0), 3, cone.at(0.0, 0.0), {}, true);
    EXPECT_EQ(band.flat, nullptr);
    EXPECT_TRUE(band.full_turn);
    const Development piece = develop_cone(*frustum_patch(cone, 0.3, 1.8, 0.0, 4.0), 3, cone.at(1.8, 0.0), {}, true);
    EXPECT_EQ(piece.flat, nullptr);
    EXPECT_FALSE(piece.full_turn);
    EXPECT_TRUE(piece.error.empty());
}

TEST(CircularConeUnfold, ArcOffTheAxisFailsInsteadOfLeavingAGap)
{
    const Cone cone;
    const double a0 = 0.3;
    const double a1 = 1.8;
    auto face = cone.surface();
    auto loop = std::make_unique<GeBoundedCurve>();
    loop->AddCurve(std::make_unique<GeArc>(GePoint4(0, 0, 0), cone.radius_at(0), GeVector3(0, 0, 1), a0, a1));
    loop->AddCurve(std::make_unique<GeLine>(cone.at(a1, 0), cone.at(a1, 4)));
    loop->AddCurve(std::make_unique<GeArc>(GePoint4(0, 0, 4), cone.radius_at(4), GeVector3(0, 0, -1),
                                           std::numbers::pi - a1, std::numbers::pi - a0));
    // A side edge bulging as an arc in a plane through the axis: no arc of
    // that kind lies on the cone.
    const GePoint4 top = cone.at(a0, 4);
    const GePoint4 bottom = cone.at(a0, 0);
    const GePoint4 mid((top.x + bottom.x) / 2, (top.y + bottom.y) / 2, 2);
    const GeVector3 normal = GeVector3(std::cos(a0), std::sin(a0), 0).Cross(GeVector3(0, 0, 1));
    loop->AddCurve(std::make_unique<GeArc>(mid, top.DistanceTo(bottom) / 2, normal, 0.0, std::numbers::pi));
    face->AddLoop(std::move(loop));

    services::ScopedMessageRecorder messages;
    const Development d = develop_cone(*face, 3, cone.at(a1, 0.0));
    EXPECT_EQ(d.flat, nullptr);
    EXPECT_EQ(d.error, "Error: An arc of the cone face does not lie around the cone's axis.");
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, d.error);
}

TEST(CircularConeUnfold, SheetReachingAcrossTheAxisNearTheApexIsRefused)
{
    // The piece runs down to radius 0.185 near the apex; a sheet 2 thick
    // reaches cos(30 deg) = 0.866 towards the axis from its middle.
    const Cone cone;
    const double z0 = -17.0;
    ASSERT_NEAR(cone.radius_at(z0), 0.185, 1e-3);
    const auto face = frustum_patch(cone, 0.3, 1.8, z0, 0.0);
    struct Case {
        int side;
        bool develops;
    };
    for (const Case c : {Case{1, false}, Case{3, false}, Case{2, true}}) {
        services::ScopedMessageRecorder messages;
        const Development d = develop_cone(*face, c.side, cone.at(1.8, z0));
        EXPECT_EQ(d.flat != nullptr, c.develops) << c.side << ": " << d.error;
        if (!c.develops) {
            EXPECT_EQ(d.error, "Error: Could not offset surface as requested.\nChange the thickness and try again");
            EXPECT_EQ(messages->message_box_count(), 1u);
        }
    }
}

}  // namespace
