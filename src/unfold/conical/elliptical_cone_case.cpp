// The elliptical cone: developed on its neutral surface (the K-factor the
// compensation table gives it) into a sector about the origin, the developed
// apex, opening counter-clockwise from +X, then moved onto the true
// development of the neutral surface. Every curve but a line is divided
// into chords.

#include <optional>

#include "unfold/conical/cone_compensation.h"
#include "unfold/conical/cone_completion.h"
#include "unfold/conical/conical_cases.h"
#include "unfold/conical/conical_messages.h"
#include "unfold/conical/elliptical_cone_neutral_surface.h"
#include "unfold/conical/elliptical_cone_stages.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_ellipse.h"

namespace {

class EllipticalConeCase : public ConicalCase, private ConePointDevelopers {
public:
    int StateCode() const override { return 264; }

    bool Prepare(ConicalDevelopState& s) override
    {
        if (!make_elliptic_cone_frame(s, frame_)) {
            s.error = conical_messages::no_apex;
            return false;
        }
        // Looked up where the major axis meets the base, as the circular
        // cone is at its base circle: a cone of nearly equal axes takes the
        // K-factor the circular one would.
        if (!apply_cone_compensation(s.major_axis.Length(), frame_.half_angle, s))
            return false;
        neutral_.emplace(s, frame_.apex_height, frame_.full_turn_angle);
        frame_.neutral_slant_shift = neutral_->SectorShift();
        return true;
    }

    void DevelopSegment(const GePoint4& p1, const GePoint4& p2, ConicalDevelopState& s, bool chord,
                        int curve_number) override
    {
        develop_elliptic_cone_segment(p1, p2, frame_, s, chord, curve_number);
    }

    bool DevelopArc(const GeArc&, double, ConicalDevelopState&) override { return false; }
    void DevelopCircle(const GeCircle&, ConicalDevelopState&) override {}
    bool DividesCircles() const override { return true; }
    bool IsCircular() const override { return false; }

    // Divided like every other ellipse; only a query learns at once from a
    // closed ellipse about the axis that the face closes around it.
    bool DevelopEllipse(const GeEllipse& ellipse, ConicalDevelopState& s) override
    {
        if (!s.query_only || s.pass != 1)
            return false;
        if (!ellipse.ComputeStartPoint().AsVector().IsEqual(ellipse.ComputeEndPoint(), ge::point_tol))
            return false;
        GeVector3 normal;
        ellipse.GetNormal(normal);
        normal = normal.Normalized();
        if (!normal.IsEqual(s.axis, ge::point_tol) && !normal.IsEqual(s.axis.Negated(), ge::point_tol))
            return false;
        s.full_turn_out = true;
        return true;
    }

    CompletionResult CompleteLoop(ConicalDevelopState& s) override
    {
        const CompletionResult done = complete_cone_loop(*this, s);
        if (done == CompletionResult::go_on && s.pass == 2)
            neutral_->MoveFlatFace(s);
        return done;
    }

private:
    bool DevelopBendLine(const GePoint4& p1, const GePoint4& p2, const ConicalDevelopState& s, GePoint4& q1,
                         GePoint4& q2) const override
    {
        return develop_elliptic_cone_ruling(p1, p2, frame_, s, q1, q2);
    }
    void DevelopPoints(const GePoint4& p1, const GePoint4& p2, const ConicalDevelopState& s, GePoint4& q1,
                       GePoint4& q2) const override
    {
        develop_elliptic_cone_point_pair(p1, p2, frame_, s, q1, q2);
    }

    EllipticConeFrame frame_;
    std::optional<EllipticConeNeutralSurface> neutral_;
};

}  // namespace

std::unique_ptr<ConicalCase> make_elliptical_cone_case() { return std::make_unique<EllipticalConeCase>(); }
