// The bent plate with its bend faces given as exact B-spline surfaces (as
// imported parts often carry them) unfolds through the whole run to the
// same flat pattern as with the analytic bend: through the strip of its
// rulings, and through the cylinder developer when the face is recognised.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine_test_support.h"
#include "options/options_unfolder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "../spline/spline_test_faces.h"
#include "sheet_part_run.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

using spline_test_faces::convert_to_bspline;

class SplineBendUnfold : public UnfoldRunTest {
protected:
    ~SplineBendUnfold() override
    {
        for (SheetPart* p : {&analytic, &converted})
            if (p->body != nullptr)
                api_delent(p->body);
    }

    // The flat length along the sheet of the bent plate, its bend faces
    // converted or not.
    double flat_length(SheetPart& part, bool convert_bend, bool recognise_cylinders)
    {
        part = make_sheet_part(bent_plate_shape());
        EXPECT_NE(part.body, nullptr);
        const SkinFaces skins = locate_skin_faces(part);
        if (convert_bend) {
            EXPECT_TRUE(convert_to_bspline(skins.left[1]));
            EXPECT_TRUE(convert_to_bspline(skins.right[1]));
        }
        SheetPartRun run;
        // A converted bend must reach the run as a spline face.
        EXPECT_TRUE(prepare_sheet_part_run(skins, 2.0, run, convert_bend)) << run.error;
        if (convert_bend) {
            EXPECT_NE(dynamic_cast<const GeSplineSurface*>(run.input.GetAt(1)), nullptr);
        }
        COptionsHolder::GetUnfolder().m_blnCheckIsSplineACylinder = recognise_cylinders;
        EXPECT_EQ(produce_sheet_part_flat(part, run), 1) << run.error;
        GePoint4 lo, hi;
        output_box(run.output, lo, hi);
        EXPECT_NEAR(hi.x - lo.x, 40.0, 1e-3);
        return hi.y - lo.y;
    }

    SheetPart analytic;
    SheetPart converted;
};

TEST_F(SplineBendUnfold, ABSplineBendUnfoldsToTheFlatLengthOfTheAnalyticBend)
{
    const double expected = flat_length(analytic, false, true);
    EXPECT_NEAR(expected, 80.0 + 4.0 * std::numbers::pi / 2.0, 1e-3);
    // Through the strip of its rulings, laid flat on the middle layer.
    EXPECT_NEAR(flat_length(converted, true, false), expected, 0.01);
}

TEST_F(SplineBendUnfold, ARecognisedBSplineBendGoesToTheCylinderDeveloper)
{
    const double expected = flat_length(analytic, false, true);
    EXPECT_NEAR(flat_length(converted, true, true), expected, 1e-3);
}

TEST_F(SplineBendUnfold, ADoublyCurvedFaceIsRefusedByNameThroughTheWholeRun)
{
    // A flat plate and, beside it, a bump whose four boundary lines are
    // straight: it meets the plate along a shared edge but cannot be
    // developed.
    const spline bump = spline_test_faces::bump();
    GeDatabase input, output;
    GeFlatPattern pattern;
    add_surface(input, make_plane({P(0, -10, 0), P(10, -10, 0), P(10, 0, 0), P(0, 0, 0)}));
    auto face = std::make_unique<GeSplineSurface>();
    face->SetSpline(&bump, false);
    auto loop = std::make_unique<GeBoundedCurve>();
    const GePoint4 corners[] = {P(0, 0, 0), P(10, 0, 0), P(10, 10, 0), P(0, 10, 0)};
    for (int i = 0; i < 4; ++i)
        loop->AddCurve(std::make_unique<GeLine>(corners[i], corners[(i + 1) % 4]));
    face->AddLoop(std::move(loop));
    add_surface(input, std::move(face));
    // Its boundary is flat, but the plane test still does not take it for a plane.
    COptionsHolder::GetUnfolder().m_blnCheckIfSplineIsAPlane = true;
    GeUnfold unfold;
    unfold.Prepare(&input, &output, &pattern);
    unfold.SetUnfoldOrder({0, 1});
    unfold.SetPartners({-3, -3});
    unfold.SetThickness(2.0);
    EXPECT_EQ(unfold.ProduceFlatPatern(P(0, 0, 0), P(0, 0, 0)), 0);
    EXPECT_NE(unfold.GetErrorText().find("The spline face 1 is doubly curved and cannot be developed."),
              std::string::npos)
        << unfold.GetErrorText();
}

}  // namespace
