// Developing elliptical cone faces: the flat face is a piece of a sector
// about the developed apex whose rims are as long as the rims of the
// neutral surface at the compensation table's K-factor (the middle surface
// without a table) and whose generators keep their length; a cone with
// equal axes develops as the circular cone does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compensation/compensation_table.h"
#include "cone_faces.h"
#include "elliptic_cone_faces.h"
#include "options/options_compensation.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "unfold/conical/conical_messages.h"
#include "unfold/conical/developed_loop_lines.h"
#include "unfold/conical/elliptical_cone_stages.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

using elliptic_cone_faces::EllipticCone;
using elliptic_cone_faces::frustum_piece;

constexpr double cone_sheet_thickness = 2.0;
constexpr double z_low = 0.0;
constexpr double z_high = 10.0;

// Fine chords on the rims, so that chord sums stand for lengths.
class EllipticConeUnfold : public ::testing::Test {
protected:
    EllipticConeUnfold()
    {
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        COptionsHolder::GetUnfolder().m_intNbPointsOnEllipse = 720;
    }
    ~EllipticConeUnfold() override { COptionsHolder::Destroy(); }

    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
};

struct EllipticConeDevelopment {
    std::unique_ptr<GePlaneSurface> flat;
    GePointArray mapped;
    bool full_turn = false;
    std::string error;
};

EllipticConeDevelopment develop_elliptic_cone(const GeConicalSurface& face, int side, const GePoint4& reference,
                                              const GePointArray& points = {},
                                              const compensation::CompensationTable* compensation = nullptr)
{
    EllipticConeDevelopment d;
    GePointArray pair;
    GeVector3 direction;
    double sweep = 0.0;
    d.flat = face.Unfold(points, d.mapped, {}, pair, direction, compensation, cone_sheet_thickness, side, reference,
                         false, d.full_turn, sweep, &d.error);
    return d;
}

compensation::CompensationTable constant_k_factor(int percent)
{
    compensation::CompensationTable table;
    table.SetMethod(compensation_constant);
    table.SetConstantKFactor(percent);
    return table;
}

double radius_of(const GePoint4& p) { return std::hypot(p.x, p.y); }
double angle_of(const GePoint4& p) { return std::atan2(p.y, p.x); }

std::vector<const GeLine*> lines_of(const GePlaneSurface& flat)
{
    std::vector<const GeLine*> lines;
    for (int l = 0; l < flat.GetLoopCount(); ++l)
        for (int i = 0; i < flat.GetLoop(l)->GetCurveCount(); ++i)
            if (const auto* line = dynamic_cast<const GeLine*>(flat.GetLoop(l)->GetCurve(i)))
                lines.push_back(line);
    return lines;
}

// The lengths of the developed rims (chords of the low and the high
// section, which come first and second in the face's loop and so carry the
// smaller and the larger curve number) and of the straight lines.
struct FlatLengths {
    double low_rim = 0.0;
    double high_rim = 0.0;
    std::vector<double> straight;
};

FlatLengths measure(const GePlaneSurface& flat)
{
    FlatLengths m;
    int low_tag = 1 << 30;
    for (const GeLine* line : lines_of(flat))
        if (line->GetTag() != 0)
            low_tag = std::min(low_tag, line->GetTag());
    for (const GeLine* line : lines_of(flat)) {
        const double length = line->GetStart().DistanceTo(line->GetEnd());
        if (line->GetTag() == 0)
            m.straight.push_back(length);
        else if (line->GetTag() == low_tag)
            m.low_rim += length;
        else
            m.high_rim += length;
    }
    return m;
}

// The polar extent of every curve end of the flat face.
struct PolarExtent {
    double least_angle = 1e9;
    double most_angle = -1e9;
    double least_radius = 1e9;
    double most_radius = 0.0;
};

PolarExtent polar_extent(const GePlaneSurface& flat)
{
    PolarExtent e;
    for (int l = 0; l < flat.GetLoopCount(); ++l)
        for (int i = 0; i < flat.GetLoop(l)->GetCurveCount(); ++i) {
            GePoint4 ends[2];
            flat.GetLoop(l)->GetCurve(i)->GetStartPoint(ends[0]);
            flat.GetLoop(l)->GetCurve(i)->GetEndPoint(ends[1]);
            for (const GePoint4& p : ends) {
                double a = angle_of(p);
                if (a < -1e-9)
                    a += 2.0 * M_PI;
                e.least_angle = std::min(e.least_angle, a);
                e.most_angle = std::max(e.most_angle, a);
                e.least_radius = std::min(e.least_radius, radius_of(p));
                e.most_radius = std::max(e.most_radius, radius_of(p));
            }
        }
    return e;
}

// The unit normal of the cone at parameter u, pointing away from the axis:
// the cross product of the tangents along u and along z.
GeVector3 outward_normal(const EllipticCone& cone, double u)
{
    const double k = cone.ratio;
    return GeVector3(k * std::cos(u), std::sin(u), -k * std::tan(cone.half_angle)).Normalized();
}

// Length of the section at height z carried along the face normal onto the
// neutral surface of the sheet, k t/2 out from the inner skin (the middle
// for k = 1): the face is the outer skin (side 1), the inner skin (side 2)
// or the middle surface (side 3).
double neutral_rim_length(const EllipticCone& cone, double z, int side, double k, double u0 = 0.0,
                          double u1 = 2.0 * M_PI)
{
    const double t = cone_sheet_thickness;
    const double face_from_inner = side == 1 ? t : side == 2 ? 0.0 : t / 2.0;
    const double shift = k * t / 2.0 - face_from_inner;
    const int n = 20000;
    double length = 0.0;
    GePoint4 last;
    for (int i = 0; i <= n; ++i) {
        const double u = u0 + (u1 - u0) * i / n;
        const GePoint4 p = cone.at(u, z).AddVector(outward_normal(cone, u).Scaled(shift));
        if (i > 0)
            length += p.DistanceTo(last);
        last = p;
    }
    return length;
}

TEST_F(EllipticConeUnfold, BandDevelopsWithTheLengthsOfItsRimsAndGenerators)
{
    const EllipticCone cone;
    const auto band = frustum_piece(cone, 0.0, 2.0 * M_PI, z_low, z_high);
    const EllipticConeDevelopment d = develop_elliptic_cone(*band, 3, cone.at(0.0, z_low));
    ASSERT_NE(d.flat, nullptr) << d.error;
    EXPECT_EQ(d.flat->m_state, 264);
    EXPECT_TRUE(d.full_turn);
    EXPECT_EQ(messages_->message_box_count(), 0u);

    const double generator = cone.at(0.0, z_low).DistanceTo(cone.at(0.0, z_high));
    const GePoint4 apex(0, 0, cone.apex_z());
    const double low_slant = cone.at(0.0, z_low).DistanceTo(apex);
    const FlatLengths m = measure(*d.flat);
    const double low_perimeter = cone.section_length(z_low, 0.0, 2.0 * M_PI);
    const double high_perimeter = cone.section_length(z_high, 0.0, 2.0 * M_PI);
    EXPECT_NEAR(m.low_rim, low_perimeter, 2e-5 * low_perimeter);
    EXPECT_NEAR(m.high_rim, high_perimeter, 2e-5 * high_perimeter);
    // The two edges of the cut are the seam generator, laid flat twice.
    ASSERT_EQ(m.straight.size(), 2u);
    for (const double length : m.straight)
        EXPECT_NEAR(length, generator, 1e-9);
    // The cut runs along +X; the minor vertices of the low rim come nearest
    // the apex, the major vertices of the high rim farthest from it.
    const PolarExtent e = polar_extent(*d.flat);
    EXPECT_NEAR(e.least_angle, 0.0, 1e-9);
    EXPECT_NEAR(e.least_radius, cone.at(M_PI / 2.0, z_low).DistanceTo(apex), 1e-9);
    EXPECT_NEAR(e.most_radius, low_slant + generator, 1e-9);
}

struct Piece {
    const char* name;
    double u0;
    double u1;
};

TEST_F(EllipticConeUnfold, SkinsDevelopToTheRimsOfTheMiddleSurface)
{
    // The middle surface's generators do not meet in one apex: a piece about
    // the major vertex, where they bend most, misses the middle rim by a
    // tenth of its length if laid out as a sector about one apex. Within
    // 2e-6 here; 720 chords a section leave about 1e-6.
    const EllipticCone cone;
    for (const Piece piece :
         {Piece{"band", 0.0, 2.0 * M_PI}, Piece{"half", 0.0, M_PI}, Piece{"quarter", M_PI / 2.0, M_PI},
          Piece{"about the major vertex", -M_PI / 8.0, M_PI / 8.0},
          Piece{"about the minor vertex", 3.0 * M_PI / 8.0, 5.0 * M_PI / 8.0}}) {
        const auto face = frustum_piece(cone, piece.u0, piece.u1, z_low, z_high);
        for (const int side : {1, 2, 3}) {
            const EllipticConeDevelopment d = develop_elliptic_cone(*face, side, cone.at(piece.u1, z_low));
            ASSERT_NE(d.flat, nullptr) << piece.name << " side " << side << ": " << d.error;
            const FlatLengths m = measure(*d.flat);
            for (const auto& [rim, z] : {std::pair{m.low_rim, z_low}, std::pair{m.high_rim, z_high}}) {
                const double expected = neutral_rim_length(cone, z, side, 1.0, piece.u0, piece.u1);
                EXPECT_NEAR(rim, expected, 2e-6 * expected) << piece.name << " side " << side << " at z " << z;
            }
            // Sections are cut square to the axis: the middle surface's
            // generators between them are as long as the face's.
            const double first = cone.at(piece.u0, z_low).DistanceTo(cone.at(piece.u0, z_high));
            const double last = cone.at(piece.u1, z_low).DistanceTo(cone.at(piece.u1, z_high));
            for (const double length : m.straight)
                EXPECT_LT(std::min(std::fabs(length - first), std::fabs(length - last)), 1e-9)
                    << piece.name << " side " << side;
        }
    }
}

// At the table's K-factor each skin develops onto the neutral surface:
// both rims as long as the sections carried k t/2 out from the inner skin,
// the generators as long as the face's. Checked on the whole band and on
// the piece about the major vertex, where the generators bend most.
TEST_F(EllipticConeUnfold, SkinsDevelopToTheRimsOfTheNeutralSurfaceAtTheTablesKFactor)
{
    const EllipticCone cone;
    for (const int percent : {100, 50}) {
        const compensation::CompensationTable table = constant_k_factor(percent);
        const double k = percent / 100.0;
        for (const Piece piece :
             {Piece{"band", 0.0, 2.0 * M_PI}, Piece{"about the major vertex", -M_PI / 8.0, M_PI / 8.0}}) {
            const auto face = frustum_piece(cone, piece.u0, piece.u1, z_low, z_high);
            for (const int side : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << "K " << k << ", " << piece.name << ", side " << side);
                const EllipticConeDevelopment d =
                    develop_elliptic_cone(*face, side, cone.at(piece.u1, z_low), {}, &table);
                ASSERT_NE(d.flat, nullptr) << d.error;
                const FlatLengths m = measure(*d.flat);
                for (const auto& [rim, z] : {std::pair{m.low_rim, z_low}, std::pair{m.high_rim, z_high}}) {
                    const double expected = neutral_rim_length(cone, z, side, k, piece.u0, piece.u1);
                    EXPECT_NEAR(rim, expected, 0.01) << "at z " << z;
                    EXPECT_NEAR(rim, expected, 2e-6 * expected) << "at z " << z;
                }
                const double first = cone.at(piece.u0, z_low).DistanceTo(cone.at(piece.u0, z_high));
                const double last = cone.at(piece.u1, z_low).DistanceTo(cone.at(piece.u1, z_high));
                for (const double length : m.straight)
                    EXPECT_LT(std::min(std::fabs(length - first), std::fabs(length - last)), 1e-9);
            }
        }
    }
    EXPECT_EQ(messages_->message_box_count(), 0u);
}

// The bend lines of a band record the K-factor it was developed with.
TEST_F(EllipticConeUnfold, BendLinesRecordTheTablesKFactor)
{
    const EllipticCone cone;
    for (const int percent : {50, 100, 150}) {
        SCOPED_TRACE(percent);
        const auto band = frustum_piece(cone, 0.0, 2.0 * M_PI, z_low, z_high);
        GePointArray starts;
        GePointArray ends;
        starts.Add(cone.at(M_PI, z_low));
        ends.Add(cone.at(M_PI, z_high));
        band->SetBendLines(starts, ends, {90.0}, {0}, {1});
        band->SetBendLineMarks({1});
        const compensation::CompensationTable table = constant_k_factor(percent);
        const EllipticConeDevelopment d = develop_elliptic_cone(*band, 2, cone.at(0.0, z_low), {}, &table);
        ASSERT_NE(d.flat, nullptr) << d.error;
        const GeBendingInformation* bending = d.flat->GetBendingInformation();
        ASSERT_NE(bending, nullptr);
        ASSERT_EQ(bending->GetExtraLineCount(), 1);
        EXPECT_DOUBLE_EQ(bending->extra_line_factors[0], percent / 100.0);
        EXPECT_DOUBLE_EQ(bending->GetKFactor(), percent / 100.0);
    }
}

// A K-factor that would put the neutral surface on or inside the inner skin,
// or beyond the outer one, is refused with its message; nothing is developed.
TEST_F(EllipticConeUnfold, AnUnusableKFactorIsRefused)
{
    const EllipticCone cone;
    const auto band = frustum_piece(cone, 0.0, 2.0 * M_PI, z_low, z_high);
    std::size_t shown = 0;
    for (const int percent : {0, -20, 250}) {
        SCOPED_TRACE(percent);
        const compensation::CompensationTable table = constant_k_factor(percent);
        const EllipticConeDevelopment d = develop_elliptic_cone(*band, 1, cone.at(0.0, z_low), {}, &table);
        EXPECT_EQ(d.flat, nullptr);
        EXPECT_EQ(d.error, conical_messages::bad_k_factor);
        ASSERT_EQ(messages_->message_box_count(), ++shown);
        EXPECT_EQ(messages_->message_boxes().back().text, conical_messages::bad_k_factor);
    }
}

TEST_F(EllipticConeUnfold, EqualAxesDevelopAsTheCircularCone)
{
    // Axes equal within 2e-8 take the elliptical path; the circular cone
    // of the same size develops to the closed-form annulus sector.
    cone_faces::Cone circular;
    circular.base_radius = 20.0;
    EllipticCone nearly;
    nearly.ratio = 1.0 + 2e-8;
    const auto as_circle = cone_faces::frustum_band(circular, z_low, z_high);
    const auto as_ellipse = frustum_piece(nearly, 0.0, 2.0 * M_PI, z_low, z_high);
    for (const int side : {1, 2, 3}) {
        const EllipticConeDevelopment c = develop_elliptic_cone(*as_circle, side, circular.at(0.0, z_low));
        const EllipticConeDevelopment e = develop_elliptic_cone(*as_ellipse, side, nearly.at(0.0, z_low));
        ASSERT_NE(c.flat, nullptr) << c.error;
        ASSERT_NE(e.flat, nullptr) << e.error;
        EXPECT_EQ(c.flat->m_state, 64);
        EXPECT_EQ(e.flat->m_state, 264);
        const PolarExtent pc = polar_extent(*c.flat);
        const PolarExtent pe = polar_extent(*e.flat);
        // The sector of the middle surface: 2pi sin(a), radii the slant
        // distances of the rims' middle points from the middle apex.
        EXPECT_NEAR(pe.most_angle, 2.0 * M_PI * std::sin(circular.half_angle), 1e-6) << "side " << side;
        EXPECT_NEAR(pe.most_angle, pc.most_angle, 1e-6) << "side " << side;
        EXPECT_NEAR(pe.least_radius, pc.least_radius, 1e-6) << "side " << side;
        EXPECT_NEAR(pe.most_radius, pc.most_radius, 1e-6) << "side " << side;
        const double shift = side == 1 ? -1.0 : side == 2 ? 1.0 : 0.0;
        const double middle_low =
            circular.base_radius + shift * (cone_sheet_thickness / 2.0) * std::cos(circular.half_angle);
        EXPECT_NEAR(pe.least_radius, middle_low / std::sin(circular.half_angle), 1e-6) << "side " << side;
    }
}

// The developed angle between the generators over the parameters u0 and
// u1 of the section at z = 0, from the apex angle summed over fine steps.
double developed_angle(const EllipticCone& cone, double u0, double u1)
{
    const GePoint4 apex(0, 0, cone.apex_z());
    const int n = 100000;
    double angle = 0.0;
    GeVector3 last = cone.at(u0, 0.0).Subtract(apex).Normalized();
    for (int i = 1; i <= n; ++i) {
        const GeVector3 next = cone.at(u0 + (u1 - u0) * i / n, 0.0).Subtract(apex).Normalized();
        angle += std::acos(std::clamp(last.Dot(next), -1.0, 1.0));
        last = next;
    }
    return angle;
}

TEST_F(EllipticConeUnfold, PieceDevelopsFromItsReferenceGenerator)
{
    // A quarter piece from the minor vertex to the far major vertex. Seen
    // from the base towards the apex the parameter runs the other way: the
    // development starts on the generator at u1.
    const EllipticCone cone;
    const double u0 = M_PI / 2.0;
    const double u1 = M_PI;
    const auto piece = frustum_piece(cone, u0, u1, z_low, z_high);
    GePointArray corners;
    corners.Add(cone.at(u0, z_low));
    corners.Add(cone.at(u1, z_low));
    corners.Add(cone.at(u1, z_high));
    corners.Add(GePoint4(100, 100, 100));  // not on the face
    const EllipticConeDevelopment d = develop_elliptic_cone(*piece, 3, cone.at(u1, z_low), corners);
    ASSERT_NE(d.flat, nullptr) << d.error;
    EXPECT_FALSE(d.full_turn);
    ASSERT_EQ(d.mapped.GetSize(), 4);
    const GePoint4 apex(0, 0, cone.apex_z());
    // The reference generator lies on +X; every image keeps its slant
    // distance; the other edge lies at the developed angle of the quarter.
    EXPECT_NEAR(d.mapped[1].y, 0.0, 1e-9);
    EXPECT_NEAR(d.mapped[2].y, 0.0, 1e-9);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(radius_of(d.mapped[i]), corners[i].DistanceTo(apex), 1e-9) << i;
    EXPECT_NEAR(angle_of(d.mapped[0]), developed_angle(cone, u0, u1), 1e-6);
    EXPECT_DOUBLE_EQ(d.mapped[3].x, 9.99e-30);
    const FlatLengths m = measure(*d.flat);
    const double quarter = cone.section_length(z_low, u0, u1);
    EXPECT_NEAR(m.low_rim, quarter, 2e-5 * quarter);
    // The generators at the minor and at the major vertex keep their lengths.
    std::vector<double> straight = m.straight;
    std::sort(straight.begin(), straight.end());
    ASSERT_EQ(straight.size(), 2u);
    EXPECT_NEAR(straight[0], cone.at(u0, z_low).DistanceTo(cone.at(u0, z_high)), 1e-9);
    EXPECT_NEAR(straight[1], cone.at(u1, z_low).DistanceTo(cone.at(u1, z_high)), 1e-9);
}

TEST_F(EllipticConeUnfold, PieceAcrossTheCutComesOutInOnePiece)
{
    // The major-axis generator, where the development starts, runs through
    // the piece off its middle: the part beyond the cut is turned back, and
    // the rim chords the cut split are joined again.
    const EllipticCone cone;
    const double u0 = -M_PI / 4.0;
    const double u1 = M_PI / 2.0;
    COptionsHolder::GetUnfolder().m_intNbPointsOnEllipse = 25;  // no chord end on the cut
    const auto face = frustum_piece(cone, u0, u1, z_low, z_high);
    // One piece: it opens as wide as the piece developed from its edge.
    const auto spread = [](const GePlaneSurface& flat) {
        double low = 1e9;
        double high = -1e9;
        for (const GeLine* line : lines_of(flat))
            for (const GePoint4& p : {line->GetStart(), line->GetEnd()}) {
                low = std::min(low, angle_of(p));
                high = std::max(high, angle_of(p));
            }
        return high - low;
    };
    for (const int side : {3, 1, 2}) {
        const EllipticConeDevelopment a = develop_elliptic_cone(*face, side, cone.at(0.0, z_low));
        const EllipticConeDevelopment b = develop_elliptic_cone(*face, side, cone.at(u1, z_low));
        ASSERT_NE(a.flat, nullptr) << a.error;
        ASSERT_NE(b.flat, nullptr) << b.error;
        EXPECT_FALSE(a.full_turn);
        if (side == 3) {
            EXPECT_NEAR(spread(*a.flat), spread(*b.flat), 1e-9);
            EXPECT_NEAR(polar_extent(*a.flat).least_radius, polar_extent(*b.flat).least_radius, 1e-9);
        }
        const FlatLengths ma = measure(*a.flat);
        const FlatLengths mb = measure(*b.flat);
        EXPECT_NEAR(ma.low_rim, mb.low_rim, 1e-6 * mb.low_rim) << "side " << side;
        EXPECT_NEAR(ma.high_rim, mb.high_rim, 1e-6 * mb.high_rim) << "side " << side;
        EXPECT_EQ(lines_of(*a.flat).size(), lines_of(*b.flat).size()) << "side " << side;
    }
    EXPECT_EQ(messages_->message_box_count(), 0u);
}

TEST_F(EllipticConeUnfold, HolesStayWithTheirPartOfAPieceAcrossTheCut)
{
    // Two four-sided holes with corners on the cone: one across the cut,
    // one wholly beyond it, where the part turned back lies. Developed
    // across the cut or from the piece's edge, the holes' corners and the
    // piece's far corner keep their distances (the flat faces differ by a
    // rigid motion only).
    const EllipticCone cone;
    const double u0 = -M_PI / 4.0;
    const double u1 = M_PI / 2.0;
    COptionsHolder::GetUnfolder().m_intNbPointsOnEllipse = 25;
    auto face = frustum_piece(cone, u0, u1, z_low, z_high);
    GePointArray points;
    for (const auto& [a, b] : {std::pair{-0.2, 0.3}, std::pair{0.6, 1.0}}) {
        GePointArray corners;
        for (const auto& [u, z] : {std::pair{a, 3.0}, std::pair{b, 3.0}, std::pair{b, 7.0}, std::pair{a, 7.0}})
            corners.Add(cone.at(u, z));
        auto hole = std::make_unique<GeBoundedCurve>();
        for (int i = 0; i < 4; ++i)
            hole->AddCurve(std::make_unique<GeLine>(corners[i], corners[(i + 1) % 4]));
        face->AddLoop(std::move(hole));
        points.Append(corners);
    }
    points.Add(cone.at(u1, z_high));
    for (const int side : {3, 1}) {
        const EllipticConeDevelopment across = develop_elliptic_cone(*face, side, cone.at(0.0, z_low), points);
        const EllipticConeDevelopment beside = develop_elliptic_cone(*face, side, cone.at(u1, z_low), points);
        ASSERT_NE(across.flat, nullptr) << across.error;
        ASSERT_NE(beside.flat, nullptr) << beside.error;
        for (int i = 0; i < points.GetSize(); ++i)
            for (int j = i + 1; j < points.GetSize(); ++j)
                EXPECT_NEAR(across.mapped[i].DistanceTo(across.mapped[j]),
                            beside.mapped[i].DistanceTo(beside.mapped[j]), 1e-6)
                    << "side " << side << " points " << i << ", " << j;
        // The generator sides of the holes keep their lengths.
        for (const int i : {1, 5})
            EXPECT_NEAR(across.mapped[i].DistanceTo(across.mapped[i + 1]), points[i].DistanceTo(points[i + 1]), 1e-9);
    }
    EXPECT_EQ(messages_->message_box_count(), 0u);
}

TEST_F(EllipticConeUnfold, BandTakesTheGeneratorsOffTheCutAsBendLines)
{
    // Marked bend lines: a generator half a turn round, one on the cut and
    // one slanting across the face. Developed from the outer skin, so that
    // the bend line and the face's own points move onto the middle surface
    // alike.
    const EllipticCone cone;
    const auto band = frustum_piece(cone, 0.0, 2.0 * M_PI, z_low, z_high);
    GePointArray starts;
    GePointArray ends;
    for (const auto& [u0, u1] : {std::pair{M_PI, M_PI}, std::pair{0.0, 0.0}, std::pair{1.0, 2.0}}) {
        starts.Add(cone.at(u0, z_low));
        ends.Add(cone.at(u1, z_high));
    }
    band->SetBendLines(starts, ends, {90.0, 90.0, 90.0}, {0, 0, 0}, {1, 1, 1});
    band->SetBendLineMarks({1, 1, 1});
    GePointArray corners;
    corners.Add(cone.at(M_PI, z_low));
    corners.Add(cone.at(M_PI, z_high));
    GePointArray pair;
    pair.Add(cone.at(M_PI / 2.0, z_low));
    pair.Add(cone.at(M_PI / 2.0, z_high));
    GePointArray mapped;
    GePointArray mapped_pair;
    GeVector3 direction;
    bool full_turn = false;
    double sweep = 0.0;
    const auto flat = band->Unfold(corners, mapped, pair, mapped_pair, direction, nullptr, cone_sheet_thickness, 1,
                                   cone.at(0.0, z_low), false, full_turn, sweep);
    ASSERT_NE(flat, nullptr);
    const GeBendingInformation* bending = flat->GetBendingInformation();
    ASSERT_NE(bending, nullptr);
    ASSERT_EQ(bending->GetExtraLineCount(), 1);
    const GeLine& line = *bending->extra_lines[0];
    EXPECT_NEAR(line.GetStart().DistanceTo(mapped[0]), 0.0, 1e-9);
    EXPECT_NEAR(line.GetEnd().DistanceTo(mapped[1]), 0.0, 1e-9);
    EXPECT_NEAR(line.GetStart().DistanceTo(line.GetEnd()), corners[0].DistanceTo(corners[1]), 1e-9);
    // The pair keeps the length of its generator; its direction is the
    // developer's fixed answer.
    ASSERT_EQ(mapped_pair.GetSize(), 2);
    EXPECT_NEAR(mapped_pair[0].DistanceTo(mapped_pair[1]), pair[0].DistanceTo(pair[1]), 1e-9);
    EXPECT_EQ(direction.y, 1.0);
}

TEST_F(EllipticConeUnfold, QueryTellsWhetherTheFaceClosesAroundTheAxis)
{
    const EllipticCone cone;
    struct Case {
        double u1;
        bool closes;
    };
    for (const Case c : {Case{2.0 * M_PI, true}, Case{M_PI, false}}) {
        const auto face = frustum_piece(cone, 0.0, c.u1, z_low, z_high);
        GePointArray mapped, pair;
        GeVector3 direction;
        bool full_turn = !c.closes;
        double sweep = 0.0;
        EXPECT_EQ(face->Unfold({}, mapped, {}, pair, direction, nullptr, cone_sheet_thickness, 1, cone.at(0.0, z_low),
                               true, full_turn, sweep),
                  nullptr);
        EXPECT_EQ(full_turn, c.closes) << c.u1;
        EXPECT_DOUBLE_EQ(sweep, 2.0 * M_PI);
    }
}

TEST(EllipticConeSeamCrossing, ChordMeetsTheCutWhereItsStraightLineDoes)
{
    // The far end lies farther from the apex than the near one but meets
    // the cut nearer: the crossing follows the chord, not the radii.
    const double sector = 2.0;
    struct Case {
        double rho_low, psi_low, rho_high, psi_high;
    };
    for (const Case c : {Case{10.0, 0.05, 10.002, sector - 0.4}, Case{10.0, 0.3, 9.0, sector - 0.1},
                         Case{10.0, 0.1, 10.0, sector - 0.1}, Case{8.0, 0.2, 12.0, sector - 0.05}}) {
        // The chord from the near end to the far end turned back by the sector.
        const double x0 = c.rho_low * std::cos(c.psi_low);
        const double y0 = c.rho_low * std::sin(c.psi_low);
        const double x1 = c.rho_high * std::cos(c.psi_high - sector);
        const double y1 = c.rho_high * std::sin(c.psi_high - sector);
        const double expected = x0 + (x1 - x0) * y0 / (y0 - y1);
        EXPECT_NEAR(cone_seam_crossing_radius(c.rho_low, c.psi_low, c.rho_high, c.psi_high, sector), expected, 1e-12)
            << c.rho_low << " " << c.psi_low << " " << c.rho_high << " " << c.psi_high;
    }
}

}  // namespace
