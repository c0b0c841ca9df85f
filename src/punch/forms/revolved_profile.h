#pragma once
// The half-section of a revolved formed body in the form frame (x ≤ 0 in
// the plane y = 0, z the sheet normal) and its turn into a solid about the
// z axis.

#include <vector>

class BODY;

namespace punch::forms {

struct ProfilePoint {
    double x = 0.0;
    double z = 0.0;
};

constexpr ProfilePoint operator+(ProfilePoint a, ProfilePoint b) { return {a.x + b.x, a.z + b.z}; }
constexpr ProfilePoint operator-(ProfilePoint a, ProfilePoint b) { return {a.x - b.x, a.z - b.z}; }
constexpr ProfilePoint operator*(double s, ProfilePoint a) { return {s * a.x, s * a.z}; }
double length(ProfilePoint v);
ProfilePoint unit(ProfilePoint v);
// The crossing of the line through p along dp with the line through q
// along dq (the directions must not be parallel).
ProfilePoint line_crossing(ProfilePoint p, ProfilePoint dp, ProfilePoint q, ProfilePoint dq);

// A straight edge, or the shorter arc about centre from start to end.
struct ProfileEdge {
    bool arc = false;
    ProfilePoint centre;
    ProfilePoint start;
    ProfilePoint end;
};
ProfileEdge profile_line(ProfilePoint start, ProfilePoint end);
ProfileEdge profile_arc(ProfilePoint centre, ProfilePoint start, ProfilePoint end);

using RevolvedProfile = std::vector<ProfileEdge>;

// The solid swept by a full turn of the closed profile about the z axis,
// owned by the caller; with pop_down clear the profile is first mirrored in
// the sheet's mid-plane z = -thickness/2. Null when any kernel step fails;
// then nothing made on the way is left behind.
BODY* revolve_profile(const RevolvedProfile& profile, double thickness, bool pop_down);

}  // namespace punch::forms
