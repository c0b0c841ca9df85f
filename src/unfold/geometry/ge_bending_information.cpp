/*
 * Copies and moves the data of one bend, and answers distance, projection and crossing questions
 * for a plane. Cloning goes through the setters callers use, so the presence flags and the
 * parallel extra-line arrays agree in the copy. In the plane part, IntersectLine drops a
 * perpendicular with ProjectPoint and turns its length into a step along the line.
 */
#include "unfold/geometry/ge_bending_information.h"

#include <cmath>

#include "unfold/geometry/ge_constants.h"

std::unique_ptr<GeEntity> GeBendingInformation::Clone() const { return CloneInformation(); }

std::unique_ptr<GeBendingInformation> GeBendingInformation::CloneInformation() const
{
    auto copy = std::make_unique<GeBendingInformation>();
    // Calling SetBendLine unconditionally would raise has_bend_line_ on a copy whose source has no
    // bend line.
    if (has_bend_line_)
        copy->SetBendLine(bend_line_.GetStart(), bend_line_.GetEnd());
    copy->bend_number = bend_number;
    copy->bend_angle_ = bend_angle_;
    copy->radius_ = radius_;
    copy->thickness_ = thickness_;
    copy->reference_point = reference_point;
    copy->has_axis_ = has_axis_;
    if (has_axis_) {
        copy->axis_point_ = axis_point_;
        copy->axis_direction_ = axis_direction_;
    }
    copy->direction_flag = direction_flag;
    copy->k_factor_ = k_factor_;
    // The index runs over extra_lines but reads the four value arrays too, so code that edits
    // these public arrays directly must keep them equally long.
    for (std::size_t i = 0; i < extra_lines.size(); ++i) {
        // A null entry is copied as null rather than dropped, which keeps each line at the index
        // of its values.
        std::unique_ptr<GeLine> line;
        if (extra_lines[i] != nullptr)
            line = std::make_unique<GeLine>(extra_lines[i]->GetStart(), extra_lines[i]->GetEnd());
        copy->AddExtraLine(std::move(line), extra_line_angles[i], extra_line_radii[i], extra_line_factors[i],
                           extra_line_flags[i]);
    }
    copy->bend_face = bend_face;
    return copy;
}

void GeBendingInformation::SetBendLine(const GePoint4& start, const GePoint4& end)
{
    bend_line_.SetStart(start);
    bend_line_.SetEnd(end);
    has_bend_line_ = true;
}

void GeBendingInformation::SetBendData(double angle, double radius, double thickness)
{
    bend_angle_ = angle;
    radius_ = radius;
    thickness_ = thickness;
    has_axis_ = false;
}

void GeBendingInformation::SetAxis(const GePoint4& point, const GeVector3& direction)
{
    axis_point_ = point;
    axis_direction_ = direction;
    has_axis_ = true;
}

bool GeBendingInformation::GetAxis(GePoint4& point, GeVector3& direction) const
{
    if (!has_axis_)
        return false;
    point = axis_point_;
    direction = axis_direction_;
    return true;
}

void GeBendingInformation::AddExtraLine(std::unique_ptr<GeLine> line, double angle, double radius, double factor,
                                        unsigned char flag)
{
    extra_lines.push_back(std::move(line));
    extra_line_angles.push_back(angle);
    extra_line_radii.push_back(radius);
    extra_line_factors.push_back(factor);
    extra_line_flags.push_back(flag);
}

namespace {
GePoint4 moved(const GePoint4& p, const GeMatrix4& m, bool flatten_z)
{
    GePoint4 q = p.Transform(m);
    // Flattening comes after the move, since the matrix itself may produce a z.
    if (flatten_z)
        q.z = 0.0;
    return q;
}
}  // namespace

void GeBendingInformation::Transform(const GeMatrix4& m, bool flatten_z)
{
    if (has_bend_line_)
        bend_line_.Transform(m, flatten_z);
    reference_point = moved(reference_point, m, flatten_z);
    for (auto& line : extra_lines) {
        if (line == nullptr)
            continue;
        line->SetStart(moved(line->GetStart(), m, flatten_z));
        line->SetEnd(moved(line->GetEnd(), m, flatten_z));
    }
}

double GePlaneRef::DistanceTo(const GePoint4& p) const
{
    const GeVector3 v = p.Subtract(origin_);
    const double n = normal_.Length();
    if (n < 1e-8)
        return v.Length();
    // Dividing by n makes any normal length work: v = (1,0,3) with normal (0,0,2) gives 6 / 2 = 3.
    return std::fabs(v.Dot(normal_)) / n;
}

GePoint4 GePlaneRef::ProjectPoint(GePoint4& result, const GePoint4& p, double tol) const
{
    const GeVector3 v = p.Subtract(origin_);
    const double d = v.Length();
    if (d < tol) {
        result = p;
        return result;
    }
    // d * cos(theta) is the signed height over the plane: for v = (3,0,4) and normal (0,0,1) it is
    // 5 * 0.8 = 4, and the foot is (3,0,0) from the origin.
    const double theta = v.Normalized().GetAngle(normal_, tol);
    result = p.SubtractVector(normal_.Scaled(d * std::cos(theta)));
    return result;
}

bool GePlaneRef::IntersectLine(const GeLine* line, GePoint4& point) const
{
    constexpr double tol = 1e-8;
    if (line == nullptr || normal_.Length() < tol)
        return false;
    const GePoint4 s = line->GetStart();
    const GeVector3 d = line->GetDirection();
    if (d.Length() < tol)
        return false;
    // A line lying in the plane is refused here as well, because this test precedes the one for a
    // start point on the plane.
    if (std::fabs(normal_.GetAngle(d, tol) - ge::half_pi) < tol)
        return false;
    GePoint4 foot;
    ProjectPoint(foot, s, tol);
    const double dist = s.DistanceTo(foot);
    // With the start on the plane, foot minus start has no direction to measure phi from.
    if (dist < tol) {
        point = s;
        return true;
    }
    const double phi = foot.Subtract(s).Normalized().GetAngle(d, tol);
    if (std::fabs(phi - ge::half_pi) < tol)
        return false;
    // phi below a right angle means the plane lies ahead along d, otherwise behind. With dist 2,
    // phi = 60 degrees steps 2 / 0.5 = 4 forward and 120 degrees steps 4 back, counted in lengths
    // of d.
    if (phi < ge::half_pi)
        point = s.AddVector(d.Scaled(dist / std::cos(phi)));
    else
        point = s.AddVector(d.Scaled(-dist / std::cos(ge::pi - phi)));
    return true;
}
