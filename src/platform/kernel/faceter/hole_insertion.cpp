/*
 * Cuts new holes into an existing planar mesh by replacing only the triangles around them. The
 * points are projected into the plane, find_cavity picks the triangles to remove, and the gap
 * between the cavity's sides and the holes is triangulated using a compact local numbering. The
 * fill is checked by orientation and total area before anything is written to the result. Then the
 * kept triangles are copied and the fill is appended, translated back to the face's numbering.
 */
#include "platform/kernel/faceter/hole_insertion.h"

#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/faceter/mesh_cavity.h"
#include "platform/kernel/faceter/region_triangulation.h"

#include <cmath>
#include <unordered_map>

namespace {

// Coordinates in the face's plane, counter-clockwise seen from its normal.
class plane_frame {
public:
    plane_frame(const SPAposition& origin, const SPAunit_vector& normal) : origin_(origin)
    {
        // The starting axis must not be parallel to the normal, or nothing would be left after its
        // normal part is removed. For normal (0,0,1) the x axis is used, giving u = (1,0,0) and v
        // = (0,1,0); for (1,0,0) it is the y axis.
        const SPAvector across = std::fabs(normal.x()) < 0.9 ? SPAvector(1, 0, 0) : SPAvector(0, 1, 0);
        u_ = normalise(across - (across % normal) * normal);
        v_ = normalise(normal * u_);
    }
    plane_point at(const SPAposition& p) const
    {
        const SPAvector d = p - origin_;
        return {d % u_, d % v_};
    }

private:
    SPAposition origin_;
    SPAunit_vector u_, v_;
};

}  // namespace

bool insert_holes(const face_facets& before, const std::vector<std::vector<SPAposition>>& holes, face_facets& after)
{
    if (before.points.empty() || before.normals.empty() || before.triangles.empty() || holes.empty() ||
        holes.front().empty())
        return false;
    const SPAunit_vector normal = before.normals.front();
    const plane_frame frame(holes.front().front(), normal);
    std::vector<plane_point> points;
    points.reserve(before.points.size());
    for (const SPAposition& p : before.points)
        points.push_back(frame.at(p));
    std::vector<std::vector<plane_point>> hole_points(holes.size());
    for (std::size_t h = 0; h < holes.size(); ++h)
        for (const SPAposition& p : holes[h])
            hole_points[h].push_back(frame.at(p));

    const plane_mesh mesh(std::move(points), before.triangles);
    mesh_cavity cavity;
    if (!find_cavity(mesh, hole_points, cavity))
        return false;

    // The cavity's points and the holes' in one list, the holes running
    // clockwise (the face on their left).
    std::vector<plane_point> local;
    std::vector<int> global;  // local index -> face point
    std::unordered_map<int, int> local_of;
    // Gives a face point its local index on first use and the same index after that, so triangles
    // and sides that share a point also share its index.
    auto use = [&](int p) {
        auto [it, fresh] = local_of.emplace(p, static_cast<int>(local.size()));
        if (fresh) {
            local.push_back(mesh.points()[static_cast<std::size_t>(p)]);
            global.push_back(p);
        }
        return it->second;
    };
    std::vector<std::array<int, 2>> sides;
    // Every corner of a removed triangle is listed, even one that no cavity side touches, so that
    // it is still among the points handed to the triangulation.
    for (int t : cavity.triangles)
        for (int p : mesh.triangle(t))
            use(p);
    for (const auto& [a, b] : cavity.sides)
        sides.push_back({use(a), use(b)});
    double holes_area = 0;
    // Hole points are numbered after the existing ones in the order they are appended below. With
    // 100 points and holes of 4 and 3, they become 100 to 103 and 104 to 106; both loops must keep
    // the same order.
    int next_point = static_cast<int>(before.points.size());
    for (const std::vector<plane_point>& hole : hole_points) {
        const double area = signed_area(hole);
        if (area == 0)
            return false;
        holes_area += std::fabs(area);
        const int first = static_cast<int>(local.size());
        const int n = static_cast<int>(hole.size());
        for (int i = 0; i < n; ++i) {
            local.push_back(hole[static_cast<std::size_t>(i)]);
            global.push_back(next_point++);
        }
        for (int i = 0; i < n; ++i) {
            const int a = first + i, b = first + (i + 1) % n;
            // A hole with positive area has its sides reversed: four points from index 10 give
            // 11-10, 12-11, 13-12 and 10-13. The incoming polyline may therefore run either way.
            sides.push_back(area > 0 ? std::array<int, 2>{b, a} : std::array<int, 2>{a, b});
        }
    }
    std::vector<int> filled;
    if (!triangulate_region(local, sides, filled))
        return false;
    // The fill must cover the cavity less the holes, no more and no less.
    double filled_area = 0;
    for (std::size_t i = 0; i + 2 < filled.size(); i += 3) {
        const plane_point& a = local[static_cast<std::size_t>(filled[i])];
        const plane_point& b = local[static_cast<std::size_t>(filled[i + 1])];
        const plane_point& c = local[static_cast<std::size_t>(filled[i + 2])];
        const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // A flat or reversed triangle would spoil the mesh and could also cancel out an error in
        // the area sum, so either one rejects the fill.
        if (twice <= 0)
            return false;
        filled_area += twice / 2;
    }
    // For a cavity of area 10 and a hole of area 2 the fill must come to 8, within 1e-8.
    const double expected = cavity.area - holes_area;
    if (expected <= 0 || std::fabs(filled_area - expected) > 1e-9 * cavity.area)
        return false;

    // Nothing is written to after before this point, which keeps it untouched on every false
    // return. It must not be the same object as before, whose triangles are still read after these
    // are cleared.
    after.face = before.face;
    // All earlier points stay in place, used or not, so the kept triangles need no renumbering.
    after.points = before.points;
    after.normals = before.normals;
    for (const std::vector<SPAposition>& hole : holes) {
        after.points.insert(after.points.end(), hole.begin(), hole.end());
        after.normals.insert(after.normals.end(), hole.size(), normal);
    }
    std::vector<char> removed(before.triangles.size() / 3, 0);
    for (int t : cavity.triangles)
        removed[static_cast<std::size_t>(t)] = 1;
    after.triangles.clear();
    after.triangles.reserve(before.triangles.size() + filled.size());
    for (std::size_t t = 0; t < removed.size(); ++t)
        if (!removed[t])
            after.triangles.insert(after.triangles.end(), before.triangles.begin() + static_cast<long>(3 * t),
                                   before.triangles.begin() + static_cast<long>(3 * t + 3));
    for (int i : filled)
        after.triangles.push_back(global[static_cast<std::size_t>(i)]);
    return true;
}
