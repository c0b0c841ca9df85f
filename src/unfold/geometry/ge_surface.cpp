/*
 * Holds a surface's boundary loops, surface points and bend data, and answers questions about its
 * curves. Loops are owned here, and the methods that add, remove or move them end in LoopsChanged,
 * so that derived kinds can drop what they computed from the old ones. The link to the face is not
 * ownership: a file-wide table maps each face to the surfaces using it, SetFace and the destructor
 * keep that table current, and the kernel's callback clears the pointer when the face ends. The
 * curve queries walk loops in order and curves within each loop, so where several curves qualify
 * equally the earliest wins.
 */
#include "unfold/geometry/ge_surface.h"

#include <cmath>
#include <unordered_map>

#include "platform/kernel/entity/entity_lost_observers.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_kernel.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_tolerances.h"

void GeSurfacePoint::Transform(const GeMatrix4& m, bool flatten_z)
{
    point = point.Transform(m);
    // Flattening follows the move, because a rotation applied afterwards could give the point a
    // height again.
    if (flatten_z)
        point.z = 0.0;
}

namespace {

// The surfaces that refer to each face.
std::unordered_multimap<const ENTITY*, GeSurface*>& face_users()
{
    // A function-local static is built on first use, so the table exists whenever the first
    // surface registers.
    static std::unordered_multimap<const ENTITY*, GeSurface*> users;
    return users;
}

// Removes the entry of one surface only; other surfaces on the same face stay registered.
void stop_watching(const ENTITY* face, const GeSurface* surface)
{
    auto [first, last] = face_users().equal_range(face);
    for (auto it = first; it != last; ++it)
        if (it->second == surface) {
            // Erasing invalidates the iterator, so the loop must end here. One removal is enough,
            // since WatchFace drops the old entry before it adds a new one.
            face_users().erase(it);
            return;
        }
}

}  // namespace

GeSurface::GeSurface() = default;

// Without this the table would keep a pointer to a destroyed surface, and OnEntityLost would later
// write through it.
GeSurface::~GeSurface()
{
    if (face_ != nullptr)
        stop_watching(face_, this);
}

// Moves this surface's registration from the face still held in face_ to the new one. It leaves
// face_ itself alone, which is why SetFace assigns it only afterwards.
void GeSurface::WatchFace(FACE* face)
{
    if (face_ != nullptr)
        stop_watching(face_, this);
    if (face == nullptr)
        return;
    add_entity_lost_observer(&GeSurface::OnEntityLost);
    face_users().emplace(face, this);
}

void GeSurface::OnEntityLost(ENTITY* entity)
{
    // An entity that no surface refers to gives an empty range, so the call then changes nothing.
    auto [first, last] = face_users().equal_range(entity);
    for (auto it = first; it != last; ++it)
        it->second->face_ = nullptr;
    // The entries go as well as the pointers, so that a new entity at the same address does not
    // inherit the old surfaces.
    face_users().erase(entity);
}

std::unique_ptr<GeEntity> GeSurface::Clone() const { return std::make_unique<GeSurface>(); }

int GeSurface::WriteDxf(std::string& file, int reserved, int& handle) const
{
    for (const auto& loop : loops_)
        loop->WriteDxf(file, reserved, handle);
    return 1;
}

void GeSurface::GetBoundingBox(GePoint4& minimum, GePoint4& maximum) const { GetLoopsBoundingBox(minimum, maximum); }

int GeSurface::GetLoopsBoundingBox(GePoint4& minimum, GePoint4& maximum) const
{
    GeBoxUnion box;
    for (const auto& loop : loops_) {
        GePoint4 lo, hi;
        loop->GetBoundingBox(lo, hi);
        box.Add(lo, hi);
    }
    box.CopyTo(minimum, maximum);
    return GetLoopCount();
}

void GeSurface::AddLoop(std::unique_ptr<GeBoundedCurve> loop)
{
    if (loop == nullptr)
        return;
    const int type = LoopSurfaceType();
    if (type < 0)
        services::message_box("Wrong Surface Type!");
    else
        loop->SetSurfaceType(type);
    loops_.push_back(std::move(loop));
    LoopsChanged();
}

void GeSurface::AppendLoopAsIs(std::unique_ptr<GeBoundedCurve> loop)
{
    if (loop == nullptr)
        return;
    loops_.push_back(std::move(loop));
    LoopsChanged();
}

GeBoundedCurve* GeSurface::GetLoop(int index) const
{
    // The negative test has to come before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= GetLoopCount())
        return nullptr;
    return loops_[static_cast<std::size_t>(index)].get();
}

void GeSurface::AddSurfacePoint(std::unique_ptr<GeSurfacePoint> point)
{
    // Inserting at the front shifts the index of each earlier point up by one, while pointers from
    // GetSurfacePoint stay valid because the points live on the heap.
    if (point != nullptr)
        surface_points_.insert(surface_points_.begin(), std::move(point));
}

GeSurfacePoint* GeSurface::GetSurfacePoint(int index) const
{
    if (index < 0 || index >= GetSurfacePointCount())
        return nullptr;
    return surface_points_[static_cast<std::size_t>(index)].get();
}

void GeSurface::Transform(const GeMatrix4& m, bool flatten_z)
{
    for (auto& loop : loops_)
        loop->Transform(m, flatten_z);
    for (auto& point : surface_points_)
        point->Transform(m, flatten_z);
    LoopsChanged();
}

void GeSurface::SetFace(FACE* face)
{
    // Must run before the assignment, since it reads the old face_ to find the entry to remove.
    WatchFace(face);
    face_ = face;
    if (face == nullptr)
        return;
    transform_ = ge_kernel::get_owner_transform(face);
    // The two transforms belong together: GetNormalAt takes a model point through the inverse to
    // reach the face's own space and brings the normal back through transform_.
    inverse_transform_ = transform_.inverse();
}

std::unique_ptr<GeBoundedCurve> GeSurface::RemoveLoop(const GeBoundedCurve* loop)
{
    for (auto it = loops_.begin(); it != loops_.end(); ++it)
        if (it->get() == loop) {
            // Ownership is taken out first, because erasing a slot that still held the loop would
            // destroy it.
            std::unique_ptr<GeBoundedCurve> taken = std::move(*it);
            loops_.erase(it);
            LoopsChanged();
            return taken;
        }
    return nullptr;
}

int GeSurface::DeleteLoops()
{
    loops_.clear();
    LoopsChanged();
    return 0;
}

// Loops, surface points, bend lines and the computed ruling are not copied here.
void GeSurface::CopySurfaceState(const GeSurface& from)
{
    m_state = from.m_state;
    shortest_curve_length_ = from.shortest_curve_length_;
    flipped_ = from.flipped_;
    m_largest_end_gap = from.m_largest_end_gap;
    loose_match_ = from.loose_match_;
    m_ruling_requested = from.m_ruling_requested;
    centre_cached_ = from.centre_cached_;
    if (centre_cached_) {
        cached_centre_ = from.cached_centre_;
        cached_normal_ = from.cached_normal_;
    }
    // Going through SetFace, not a plain assignment, registers this surface in the table under its
    // own pointer, so it too is told when the face ends.
    SetFace(from.face_);
}

// ---- bend lines ----

void GeSurface::SetBendLines(const GePointArray& starts, const GePointArray& ends, const std::vector<double>& angles,
                             const std::vector<unsigned char>& first_flags,
                             const std::vector<unsigned char>& second_flags)
{
    // The old bend lines are dropped before the check, so a rejected call leaves none. Three
    // starts with two angles, for example, end with HasBendLines false.
    has_bend_lines_ = false;
    bend_starts_.RemoveAll();
    bend_ends_.RemoveAll();
    bend_angles_.clear();
    bend_first_flags_.clear();
    bend_second_flags_.clear();
    const std::size_t n = static_cast<std::size_t>(starts.GetSize());
    if (n == 0 || static_cast<std::size_t>(ends.GetSize()) != n || angles.size() != n || first_flags.size() != n ||
        second_flags.size() != n)
        return;
    bend_starts_ = starts;
    bend_ends_ = ends;
    bend_angles_ = angles;
    bend_first_flags_ = first_flags;
    bend_second_flags_ = second_flags;
    has_bend_lines_ = true;
}

bool GeSurface::GetBendLines(GePointArray& starts, GePointArray& ends, std::vector<double>& angles,
                             std::vector<unsigned char>& first_flags) const
{
    // Without bend lines the caller's arrays keep what they held.
    if (!has_bend_lines_)
        return false;
    starts.RemoveAll();
    ends.RemoveAll();
    angles.clear();
    first_flags.clear();
    const std::size_t n = static_cast<std::size_t>(bend_starts_.GetSize());
    if (n == 0 || static_cast<std::size_t>(bend_ends_.GetSize()) != n || bend_angles_.size() != n ||
        bend_first_flags_.size() != n)
        return false;
    starts = bend_starts_;
    ends = bend_ends_;
    angles = bend_angles_;
    first_flags = bend_first_flags_;
    return true;
}

bool GeSurface::GetBendLineFlags(std::vector<unsigned char>& flags) const
{
    if (!has_bend_lines_ || bend_second_flags_.empty())
        return false;
    flags.insert(flags.end(), bend_second_flags_.begin(), bend_second_flags_.end());
    return true;
}

void GeSurface::SetBendLineMarks(const std::vector<unsigned char>& marks)
{
    if (!marks.empty())
        bend_marks_ = marks;
}

bool GeSurface::GetBendLineMarks(std::vector<unsigned char>& marks) const
{
    // Marks may be stored before the bend lines, but they are handed out only once bend lines
    // exist.
    if (!has_bend_lines_ || bend_marks_.empty())
        return false;
    marks = bend_marks_;
    return true;
}

// ---- curve queries ----

namespace {

bool curve_ends(const GeCurve& c, GePoint4& s, GePoint4& e) { return c.GetStartPoint(s) && c.GetEndPoint(e); }

// A line passes by its type, whatever the tolerance; a spline has to pass IsStraight; other kinds,
// such as circles, do not count.
bool counts_as_straight(const GeCurve& c, double tol)
{
    if (dynamic_cast<const GeLine*>(&c) != nullptr)
        return true;
    return dynamic_cast<const GeSplineCurve*>(&c) != nullptr && c.IsStraight(tol);
}

}  // namespace

GePointArray GeSurface::GetCurveEndPoints(bool all_curves, double straightness_tol) const
{
    GePointArray points;
    for (const auto& loop : loops_)
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const GeCurve* c = loop->GetCurve(i);
            GePoint4 s, e;
            if (c == nullptr || !curve_ends(*c, s, e))
                continue;
            if (!all_curves && !counts_as_straight(*c, straightness_tol))
                continue;
            points.Add(s);
            points.Add(e);
        }
    // Neighbouring curves share corners: four lines round a square add eight points, of which four
    // remain.
    return points.RemoveDuplicates(ge::point_tol);
}

void GeSurface::GetStraightCurveEnds(GePointArray& starts, GePointArray& ends, double tol) const
{
    // A tolerance of practically zero, such as 0, stands for the default of 1e-4.
    if (std::fabs(tol) < 1e-8)
        tol = 1e-4;
    starts.RemoveAll();
    ends.RemoveAll();
    for (const auto& loop : loops_)
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const GeCurve* c = loop->GetCurve(i);
            GePoint4 s, e;
            if (c == nullptr || !curve_ends(*c, s, e) || !counts_as_straight(*c, tol))
                continue;
            // Both arrays grow together, so equal indexes belong to one curve. Duplicates stay in,
            // as removing them would break that pairing.
            starts.Add(s);
            ends.Add(e);
        }
}

bool GeSurface::GetFirstPoint(GePoint4& p) const
{
    for (const auto& loop : loops_)
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const GeCurve* c = loop->GetCurve(i);
            if (c == nullptr)
                continue;
            if (c->GetStartPoint(p))
                return true;
            if (const auto* circle = dynamic_cast<const GeCircle*>(c)) {
                p = circle->GetCentre();
                return true;
            }
        }
    return false;
}

GePoint4 GeSurface::GetNearestEndPoint(const GePoint4& reference) const
{
    // The 0.01 has no effect here, because asking for all curves skips the straightness test.
    const GePointArray points = GetCurveEndPoints(true, 0.01);
    if (!points.IsEmpty()) {
        double best = 1e300;
        GePoint4 nearest;
        for (const GePoint4& p : points.Points()) {
            const double d = p.DistanceTo(reference);
            // The strict comparison keeps the earlier point when two are equally near.
            if (d < best) {
                best = d;
                nearest = p;
            }
        }
        return nearest;
    }
    // Reached only when no curve has ends, as with a lone full circle. The first tessellated point
    // of the first circle then serves, whatever its distance from the reference, and a default
    // point is returned if there is none.
    for (const auto& loop : loops_)
        for (int i = 0; i < loop->GetCurveCount(); ++i)
            if (const auto* circle = dynamic_cast<const GeCircle*>(loop->GetCurve(i))) {
                const GePointArray t = circle->Tessellate(ge::pi);
                if (!t.IsEmpty())
                    return t[0];
            }
    return {};
}

double GeSurface::MatchTolerance() const
{
    const double fuzz = get_fuzz();
    // Keeps the tolerance from exceeding the shortest curve, whose two ends would otherwise match
    // each other. With a fuzz of 0.001, a shortest curve of 0.0005 gives 0.00005, while one of
    // 0.002 gives 0.001. The initial length of 1e16 gives the plain fuzz.
    return shortest_curve_length_ < fuzz ? 0.1 * shortest_curve_length_ : fuzz;
}

GeCurve* GeSurface::FindCurveByEnds(const GePoint4& a, const GePoint4& b) const
{
    const double tol = MatchTolerance();
    for (const auto& loop : loops_)
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            GeCurve* c = loop->GetCurve(i);
            GePoint4 s, e;
            if (c == nullptr || !curve_ends(*c, s, e))
                continue;
            // Each point is tested against both ends on its own, which is what makes the order of
            // a and b irrelevant.
            const bool a_on = a.AsVector().IsEqual(s, tol) || a.AsVector().IsEqual(e, tol);
            const bool b_on = b.AsVector().IsEqual(s, tol) || b.AsVector().IsEqual(e, tol);
            if (a_on && b_on)
                return c;
        }
    return nullptr;
}

int GeSurface::CollectCurves(std::vector<GeCurve*>& curves) const
{
    curves.clear();
    for (const auto& loop : loops_)
        for (int i = 0; i < loop->GetCurveCount(); ++i)
            curves.push_back(loop->GetCurve(i));
    // Counts loops, not curves: two loops of four curves fill eight entries and return 2.
    return GetLoopCount();
}
