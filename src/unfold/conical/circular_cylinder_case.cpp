// The circular cylinder: developed on its neutral fibre, x around the axis
// from the cut at the reference point, y along the axis.

#include <cmath>

#include "unfold/conical/conical_cases.h"
#include "unfold/conical/cylinder_completion.h"
#include "unfold/conical/cylinder_stages.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/construction/measure_side.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"

namespace {

// Keeps no data of its own: everything carried from one step to the next lives in the
// ConicalDevelopState passed in, so Prepare has to run before the segments and arcs are developed.
class CircularCylinderCase : public ConicalCase {
public:
    int StateCode() const override { return 32; }

    bool Prepare(ConicalDevelopState& s) override
    {
        // Pass 1 develops on the middle surface (K-factor 1.0).
        s.developed_length = get_cylinder_developed_length(s.major_axis, s.thickness, 1.0, s.measure_side);
        s.pass1_length = s.developed_length;
        s.start_angle = get_point_angle_on_cylinder(s.reference_point, s.centre, s.axis, s.major_axis);
        // A full turn and zero are the same direction. An angle of 6.283185306 is about 1.2e-9
        // short of two pi, so it becomes 0 and the unrolling does not start a whole turn on.
        if (std::fabs(s.start_angle - ge::two_pi) < 1e-8)
            s.start_angle = 0.0;
        return true;
    }

    void DevelopSegment(const GePoint4& p1, const GePoint4& p2, ConicalDevelopState& s, bool chord,
                        int curve_number) override
    {
        develop_cylinder_segment(p1, p2, s, chord, curve_number);
    }

    bool DevelopArc(const GeArc& arc, double centre_distance, ConicalDevelopState& s) override
    {
        GeVector3 normal;
        arc.GetNormal(normal);
        normal = normal.Normalized();
        // The arc's normal may point either way along the axis, as the sense of the arc does not
        // change the plane it lies in.
        const bool across_axis =
            normal.IsEqual(s.axis, ge::point_tol) || normal.Negated().IsEqual(s.axis, ge::point_tol);
        // The distance is compared exactly, so even 1e-12 is declined. False tells the caller that
        // the arc was not developed here.
        if (!across_axis || centre_distance != 0.0)
            return false;
        develop_cylinder_cross_section_arc(arc, s);
        return true;
    }

    void DevelopCircle(const GeCircle& circle, ConicalDevelopState& s) override { develop_cylinder_circle(circle, s); }

    bool IsCircular() const override { return true; }

    CompletionResult CompleteLoop(ConicalDevelopState& s) override { return complete_cylinder_loop(s); }
};

}  // namespace

std::unique_ptr<ConicalCase> make_circular_cylinder_case() { return std::make_unique<CircularCylinderCase>(); }
