#pragma once
// The points a face of an imported body splits between: for every edge of
// the face, the snap points the user's settings ask for (ends, middles,
// centres, quadrant points, evenly spaced points, the foot of the
// perpendicular from the cursor), each with the two ends of the split line
// through it. On a plane both ends are the point itself and the user picks
// a start and an end; on a cylinder the line runs along the ruling through
// the point from one end of the face to the other, on a cone along the line
// from the point towards the apex, and on a spline face that is straight
// in one parameter direction along that direction's line through the
// point, so one point defines it. The split itself is one undo step
// (imported_body_edits.h).

#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"

class EDGE;
class FACE;

// The snap kinds, also the bits of the snap setting.
namespace split_snap {
constexpr int end = 1;
constexpr int middle = 2;
constexpr int quadrant = 4;
constexpr int on_curve = 8;
constexpr int centre = 32;
constexpr int perpendicular = 64;
}  // namespace split_snap

struct SplitFaceSettings {
    int snap_bits = split_snap::end | split_snap::quadrant;
    int on_curve_count = 2;  // evenly spaced points inside each edge
    int quadrant_count = 4;  // quadrant points per full turn, a multiple of 4
    bool draw_points = true;
    double curved_tolerance = 0.2;
};

// Stored settings out of range as the dialog takes them: fewer than 2 on
// curve points give 2, fewer than 4 quadrant points give 4 (other counts
// round down to a multiple of 4), a tolerance below 1e-8 gives 1e-8, and
// no snap kind at all gives ends and quadrants.
SplitFaceSettings corrected(SplitFaceSettings settings);

struct SplitCandidate {
    SPAposition point;
    SPAposition first_end;
    SPAposition second_end;
    int kind = 0;
};

class SplitFacePoints {
public:
    // The face kinds of the surface classification.
    static constexpr int plane = 0;
    static constexpr int cylinder = 1;
    static constexpr int elliptical_cylinder = 2;
    static constexpr int cone = 3;
    static constexpr int elliptical_cone = 4;
    static constexpr int spline = 5;

    void Reset();
    // Takes a plane, cylinder or cone face, or a spline face straight along
    // u or v within the settings' curved tolerance. Any other face is
    // refused with "Can not split face. Please try again": false, no face.
    bool SetFace(FACE* face);
    FACE* GetFace() const { return face_; }
    int face_kind() const { return kind_; }
    // Centres and perpendicular feet only on a plane or on a spline face
    // straight both ways.
    bool CanSnapCenter() const
    {
        return face_ != nullptr && (kind_ == plane || (kind_ == spline && straight_u_ && straight_v_));
    }
    // On a plane the user picks both ends; elsewhere one point is the line.
    bool IsTwoPointMode() const { return kind_ == plane; }

    SplitFaceSettings& settings() { return settings_; }
    const std::vector<EDGE*>& edges() const { return edges_; }

    // The candidates of one edge of the face in model space; the foot of
    // the perpendicular from cursor is added for a straight edge when that
    // kind is on. Empty for an edge that is not the face's.
    std::vector<SplitCandidate> EdgeSplitPoints(EDGE* edge, const SPAposition* cursor = nullptr) const;

    // Splits the face along the line; equal points are refused. A point
    // off the face, or a failed split, says "Can not split face. Please
    // try again". True when split.
    bool SplitFace(const SPAposition& first, const SPAposition& second) const;

private:
    // The two ends of the split line through a model-space point.
    void line_ends(SplitCandidate& candidate) const;
    void spline_line_ends(SplitCandidate& candidate) const;
    void take_axis();
    bool on_face(const SPAposition& point) const;

    FACE* face_ = nullptr;
    int kind_ = -1;
    std::vector<EDGE*> edges_;
    SPAtransf body_transf_;
    // Cylinder and cone: the axis (model space), the face's extent along
    // it and, for a cone, its apex.
    SPAposition axis_root_;
    SPAvector axis_;
    double axis_low_ = 0.0;
    double axis_high_ = 0.0;
    bool has_apex_ = false;
    SPAposition apex_;
    // Spline: which parameter lines are straight, and the stretch of the
    // parameters the face covers.
    bool straight_u_ = false;
    bool straight_v_ = false;
    double u_start_ = 0.0;
    double u_end_ = 0.0;
    double v_start_ = 0.0;
    double v_end_ = 0.0;
    SplitFaceSettings settings_;
};
