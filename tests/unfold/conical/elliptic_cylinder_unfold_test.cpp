// Developing elliptical cylinder faces: the flat width is the perimeter of
// the middle surface's section ellipse (sums of chords), measured from the
// cut at the reference point, whichever skin the face is.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "elliptic_cylinder_faces.h"
#include "platform/services/messages.h"
#include "unfold/geometry/ge_bending_information.h"
#include "unfold/construction/ellipse_lengths.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

using elliptic_cylinder_faces::major;
using elliptic_cylinder_faces::on_face;
using elliptic_cylinder_faces::ratio;

// The sheet is 2 thick.
constexpr double cylinder_sheet_thickness = 2.0;
constexpr double height = 5.0;
const GeVector3 cylinder_axis(0, 0, 1);

std::unique_ptr<GeConicalSurface> elliptic_cylinder()
{
    return std::make_unique<GeConicalSurface>(GePoint4(), cylinder_axis, GeVector3(major, 0, 0), ratio,
                                              GeVector3(0, 1, 0));
}

GeEllipse section(double z, double u0, double u1)
{
    return GeEllipse(GePoint4(0, 0, z), GeVector3(major, 0, 0), cylinder_axis, u0, u1, ratio);
}

// The face between the parameters u0 < u1 of the section and the heights 0
// and `height`: two section arcs joined by generators. u1 - u0 = 2pi gives a
// tube cut along the generator at u0.
std::unique_ptr<GeConicalSurface> face_between(double u0, double u1)
{
    auto face = elliptic_cylinder();
    auto loop = std::make_unique<GeBoundedCurve>();
    const GeEllipse low = section(0.0, u0, u1);
    const GeEllipse high = section(height, u0, u1);
    loop->AddCurve(low.CloneCurve());
    loop->AddCurve(std::make_unique<GeLine>(low.ComputeEndPoint(), high.ComputeEndPoint()));
    loop->AddCurve(high.CloneCurve());
    loop->AddCurve(std::make_unique<GeLine>(high.ComputeStartPoint(), low.ComputeStartPoint()));
    face->AddLoop(std::move(loop));
    return face;
}

// The perimeter of the middle surface's section for a face on the given skin.
double middle_perimeter(int side)
{
    const double shift = side == 1 ? -cylinder_sheet_thickness / 2.0 : side == 2 ? cylinder_sheet_thickness / 2.0 : 0.0;
    return 4.0 * get_ellipse_quarter_length(major + shift, major * ratio + shift, 100);
}

struct EllipticCylinderDevelopment {
    std::unique_ptr<GePlaneSurface> flat;
    GePointArray mapped;
    GePoint4 low;  // bounding box of the flat face
    GePoint4 high;
    bool full_turn = false;
    double sweep = 0.0;
    std::string error;
};

EllipticCylinderDevelopment develop_elliptic_cylinder(const GeConicalSurface& face, int side, const GePoint4& reference,
                                                      const GePointArray& points = {})
{
    EllipticCylinderDevelopment d;
    GePointArray pair;
    GeVector3 direction;
    d.flat = face.Unfold(points, d.mapped, {}, pair, direction, nullptr, cylinder_sheet_thickness, side, reference,
                         false, d.full_turn, d.sweep, &d.error);
    if (d.flat)
        d.flat->GetBoundingBox(d.low, d.high);
    return d;
}

struct Span {
    const char* name;
    double turns;  // of the section, from the major vertex
};

TEST(EllipticCylinderUnfold, DevelopsToTheMiddleSectionLengthFromEachSide)
{
    for (const Span span : {Span{"full", 1.0}, Span{"half", 0.5}, Span{"quarter", 0.25}}) {
        for (const int side : {1, 2, 3}) {
            const auto face = face_between(0.0, 2.0 * M_PI * span.turns);
            services::ScopedMessageRecorder messages;
            const EllipticCylinderDevelopment d = develop_elliptic_cylinder(*face, side, on_face(0.0, 0.0));
            ASSERT_NE(d.flat, nullptr) << span.name << " side " << side << ": " << d.error;
            EXPECT_EQ(messages->message_box_count(), 0u);
            EXPECT_EQ(d.flat->m_state, 128);
            const double width = middle_perimeter(side) * span.turns;
            EXPECT_NEAR(d.high.x - d.low.x, width, 1e-9) << span.name << " side " << side;
            EXPECT_NEAR(d.high.y - d.low.y, height, 1e-9) << span.name << " side " << side;
            // The inner skin is seen from the other side of the sheet.
            EXPECT_NEAR(side == 2 ? -d.low.x : d.high.x, width, 1e-9) << span.name << " side " << side;
            EXPECT_EQ(d.full_turn, span.turns == 1.0) << span.name << " side " << side;
            EXPECT_DOUBLE_EQ(d.sweep, 2.0 * M_PI);
        }
    }
}

TEST(EllipticCylinderUnfold, PointsDevelopToTheirArcLengthFromTheCut)
{
    const auto face = face_between(0.0, M_PI);
    GePointArray points;
    points.Add(on_face(M_PI, height));
    points.Add(on_face(0.0, 0.0));
    points.Add(GePoint4(100, 100, 100));  // not on any curve
    const EllipticCylinderDevelopment d = develop_elliptic_cylinder(*face, 3, on_face(0.0, 0.0), points);
    ASSERT_NE(d.flat, nullptr) << d.error;
    ASSERT_EQ(d.mapped.GetSize(), 3);
    const double half = middle_perimeter(3) / 2.0;
    EXPECT_NEAR(d.mapped[0].x, half, 1e-9);
    EXPECT_NEAR(d.mapped[0].y, height, 1e-9);
    EXPECT_NEAR(d.mapped[1].x, 0.0, 1e-9);
    EXPECT_NEAR(d.mapped[1].y, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(d.mapped[2].x, 9.99e-30);
}

TEST(EllipticCylinderUnfold, FaceAcrossTheCutComesOutInOnePiece)
{
    // The cut at the minor vertex runs through the middle of the half face:
    // the quarter beyond it moves back to negative x and the section lines
    // split there are joined again.
    const auto face = face_between(0.0, M_PI);
    const EllipticCylinderDevelopment d = develop_elliptic_cylinder(*face, 3, on_face(M_PI / 2.0, 0.0));
    ASSERT_NE(d.flat, nullptr) << d.error;
    const double quarter = middle_perimeter(3) / 4.0;
    EXPECT_NEAR(d.low.x, -quarter, 1e-9);
    EXPECT_NEAR(d.high.x, quarter, 1e-9);
    EXPECT_FALSE(d.full_turn);
    const GeBoundedCurve* loop = d.flat->GetLoop(0);
    int at_cut = 0;
    for (int i = 0; i < loop->GetCurveCount(); ++i) {
        const auto* line = dynamic_cast<const GeLine*>(loop->GetCurve(i));
        ASSERT_NE(line, nullptr);
        if (std::fabs(line->GetStart().x) < 1e-9 && std::fabs(line->GetEnd().x) < 1e-9)
            ++at_cut;
    }
    EXPECT_EQ(at_cut, 0) << "no edge left along the cut";
}

// Three marked bend lines: a generator half a turn round, one on the cut
// and one slanting across the face.
void add_bend_lines(GeConicalSurface& face)
{
    GePointArray starts;
    GePointArray ends;
    for (const auto& [u0, u1] : {std::pair{M_PI, M_PI}, std::pair{0.0, 0.0}, std::pair{1.0, 2.0}}) {
        starts.Add(on_face(u0, 0.0));
        ends.Add(on_face(u1, height));
    }
    face.SetBendLines(starts, ends, {90.0, 90.0, 90.0}, {0, 0, 0}, {1, 1, 1});
    face.SetBendLineMarks({1, 1, 1});
}

TEST(EllipticCylinderUnfold, ATubeTakesTheGeneratorsOffTheCutAsBendLines)
{
    const auto tube = face_between(0.0, 2.0 * M_PI);
    add_bend_lines(*tube);
    const EllipticCylinderDevelopment d = develop_elliptic_cylinder(*tube, 3, on_face(0.0, 0.0));
    ASSERT_NE(d.flat, nullptr) << d.error;
    const GeBendingInformation* bending = d.flat->GetBendingInformation();
    ASSERT_NE(bending, nullptr);
    ASSERT_EQ(bending->GetExtraLineCount(), 1);
    const GeLine& line = *bending->extra_lines[0];
    EXPECT_NEAR(line.GetStart().x, middle_perimeter(3) / 2.0, 1e-9);
    EXPECT_NEAR(line.GetEnd().x, middle_perimeter(3) / 2.0, 1e-9);
    EXPECT_NEAR(std::fabs(line.GetEnd().y - line.GetStart().y), height, 1e-9);

    // A face that does not close round the axis gets no bending information.
    const auto half = face_between(0.0, M_PI * 1.5);
    add_bend_lines(*half);
    const EllipticCylinderDevelopment open = develop_elliptic_cylinder(*half, 3, on_face(0.0, 0.0));
    ASSERT_NE(open.flat, nullptr) << open.error;
    EXPECT_EQ(open.flat->GetBendingInformation(), nullptr);
}

// A chord from the seam into the tube leaves three seam points on the start
// edge: they cannot be paired into seam lines, and an open outline must not
// pass for a flat face, so the development stops with the message.
TEST(EllipticCylinderUnfold, OddSeamCountStopsTheDevelopment)
{
    services::ScopedMessageRecorder messages;
    auto face = face_between(0.0, 2.0 * M_PI);
    auto chord = std::make_unique<GeBoundedCurve>();
    chord->AddCurve(std::make_unique<GeLine>(on_face(0.0, 2.0), on_face(M_PI / 2, 2.0)));
    face->AddLoop(std::move(chord));
    const EllipticCylinderDevelopment d = develop_elliptic_cylinder(*face, 3, on_face(0.0, 0.0));
    EXPECT_EQ(d.flat, nullptr);
    EXPECT_EQ(d.error, "Error in GeConicalSurface::Unfold().");
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "Error in GeConicalSurface::Unfold().");
}

TEST(EllipticCylinderUnfold, QueryOfATubeAnswersAFullTurn)
{
    const auto face = face_between(0.0, 2.0 * M_PI);
    GePointArray mapped;
    GePointArray pair;
    GeVector3 direction;
    bool full_turn = false;
    double sweep = 0.0;
    const auto flat = face->Unfold({}, mapped, {}, pair, direction, nullptr, cylinder_sheet_thickness, 3,
                                   on_face(0.0, 0.0), true, full_turn, sweep, nullptr);
    EXPECT_EQ(flat, nullptr);
    EXPECT_TRUE(full_turn);
    EXPECT_DOUBLE_EQ(sweep, 2.0 * M_PI);
}

}  // namespace
