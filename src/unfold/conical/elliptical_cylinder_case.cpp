// The elliptical cylinder: developed on the middle surface, x the arc length
// around its section ellipse from the cut at the reference point, y along
// the axis. Arcs and circles are divided into chords; ellipses that are
// sections of the cylinder develop as horizontal lines.

#include <cmath>

#include "unfold/conical/conical_cases.h"
#include "unfold/conical/elliptic_cylinder_completion.h"
#include "unfold/conical/elliptic_cylinder_stages.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"

namespace {

// Lays a face of an elliptical cylinder out flat by handing lines, chords and section ellipses to
// the stage functions. Prepare must run first: it measures the section and fixes the start angle,
// which the later calls read from section_ and the shared state. Curves declined with false here
// are left to the caller, and CompleteLoop closes the work on the loop gathered in the state.
class EllipticalCylinderCase : public ConicalCase {
public:
    int StateCode() const override { return 128; }

    bool Prepare(ConicalDevelopState& s) override
    {
        section_ = make_elliptic_section(s);
        s.developed_length = section_.perimeter;
        s.pass1_length = s.developed_length;
        s.start_angle = get_point_angle_on_elliptic_cylinder(s.reference_point, s.centre, s.axis, s.major_axis);
        // An angle a rounding error short of a full turn is the same generator as 0, so 2pi - 4e-9
        // becomes 0 while 2pi - 1e-6 stays.
        if (std::fabs(s.start_angle - ge::two_pi) < 1e-8)
            s.start_angle = 0.0;
        return true;
    }

    void DevelopSegment(const GePoint4& p1, const GePoint4& p2, ConicalDevelopState& s, bool chord,
                        int curve_number) override
    {
        develop_elliptic_cylinder_segment(p1, p2, section_, s, chord, curve_number);
    }

    bool DevelopArc(const GeArc&, double, ConicalDevelopState&) override { return false; }

    void DevelopCircle(const GeCircle&, ConicalDevelopState&) override {}
    bool DividesCircles() const override { return true; }

    bool DevelopEllipse(const GeEllipse& ellipse, ConicalDevelopState& s) override
    {
        const GePoint4 centre = ellipse.GetCentre();
        GePoint4 foot;
        const GeLine axis_line(s.centre, s.centre.AddVector(s.axis));
        GeVector3 normal;
        ellipse.GetNormal(normal);
        normal = normal.Normalized();
        const bool forward = normal.IsEqual(s.axis, ge::point_tol);
        // The ellipse must be centred on the axis and have its normal along it, either way round;
        // an oblique cut fails the normal test and is declined.
        const bool section = axis_line.ProjectPoint(centre, foot) < ge::zero_length &&
                             (forward || normal.IsEqual(s.axis.Negated(), ge::point_tol));
        if (!section)
            return false;
        const GePoint4 start = ellipse.ComputeStartPoint();
        const GePoint4 end = ellipse.ComputeEndPoint();
        // Ends that coincide within the point tolerance mean a closed ellipse, which has no start
        // or end to develop between.
        if (!start.AsVector().IsEqual(end, ge::point_tol)) {
            develop_elliptic_cylinder_section_arc(centre, start, end, forward, section_, s);
        } else if (s.query_only && s.pass == 1) {
            // A first-pass query needs only the full-turn flag, so nothing is developed.
            s.full_turn_out = true;
        } else {
            develop_elliptic_cylinder_full_section(centre, section_, s);
        }
        return true;
    }

    bool IsCircular() const override { return false; }

    // The completion sees s but not section_, so it can know the perimeter only through the
    // lengths Prepare stored there.
    CompletionResult CompleteLoop(ConicalDevelopState& s) override { return complete_elliptic_cylinder_loop(s); }

private:
    EllipticSection section_;
};

}  // namespace

std::unique_ptr<ConicalCase> make_elliptical_cylinder_case() { return std::make_unique<EllipticalCylinderCase>(); }
