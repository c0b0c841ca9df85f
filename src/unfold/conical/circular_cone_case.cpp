// The circular cone: developed exactly on its neutral surface (the K-factor
// the compensation table gives it) into a sector about the origin, the
// developed apex, opening counter-clockwise from +X.

#include <cmath>

#include "platform/services/messages.h"
#include "unfold/conical/cone_compensation.h"
#include "unfold/conical/cone_completion.h"
#include "unfold/conical/cone_stages.h"
#include "unfold/conical/conical_cases.h"
#include "unfold/conical/conical_messages.h"
#include "unfold/construction/angle_helpers.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"

namespace {

class CircularConeCase : public ConicalCase {
public:
    int StateCode() const override { return 64; }

    bool Prepare(ConicalDevelopState& s) override
    {
        if (!make_cone_frame(s, frame_)) {
            s.error = conical_messages::no_apex;
            return false;
        }
        s.developed_length = 0.0;
        if (!apply_cone_compensation(frame_, s))
            return false;
        s.start_angle = get_point_angle_on_cone(s.reference_point, s.centre, s.axis, s.major_axis, frame_.apex);
        if (std::fabs(s.start_angle - ge::two_pi) < 1e-8)
            s.start_angle = 0.0;
        return true;
    }

    void DevelopSegment(const GePoint4& p1, const GePoint4& p2, ConicalDevelopState& s, bool chord,
                        int curve_number) override
    {
        develop_cone_segment(p1, p2, frame_, s, chord, curve_number);
    }

    bool DevelopArc(const GeArc& arc, double centre_distance, ConicalDevelopState& s) override
    {
        GeVector3 normal;
        arc.GetNormal(normal);
        normal = normal.Normalized();
        const bool along_axis =
            normal.IsEqual(s.axis, ge::point_tol) || normal.Negated().IsEqual(s.axis, ge::point_tol);
        if (along_axis && centre_distance == 0.0) {
            develop_cone_coaxial_arc(arc, frame_, s);
            return true;
        }
        // Only an arc about the axis can lie on the cone. Another one cannot
        // be developed, and leaving it out would leave a gap in the flat
        // outline: the development fails once the pass is walked.
        if (!normal.IsParallel(s.axis, ge::point_tol) || centre_distance != 0.0) {
            arc_off_cone_ = true;
            return true;
        }
        return false;
    }

    void DevelopCircle(const GeCircle& circle, ConicalDevelopState& s) override
    {
        develop_cone_circle(circle, frame_, s);
    }

    bool IsCircular() const override { return true; }

    CompletionResult CompleteLoop(ConicalDevelopState& s) override
    {
        if (arc_off_cone_) {
            services::message_box(conical_messages::arc_off_cone);
            s.error = conical_messages::arc_off_cone;
            return CompletionResult::failed;
        }
        return complete_cone_loop(frame_, s);
    }

private:
    ConeFrame frame_;
    bool arc_off_cone_ = false;
};

}  // namespace

std::unique_ptr<ConicalCase> make_circular_cone_case() { return std::make_unique<CircularConeCase>(); }
