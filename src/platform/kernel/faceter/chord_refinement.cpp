#include "platform/kernel/faceter/chord_refinement.h"

#include <Geom_Surface.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

// Rounds of refinement at most: each halves the sides too deep, so a
// handful reach any tolerance the engine's grid missed by a fraction.
constexpr int most_refinement_rounds = 6;

std::uint64_t refinement_side_key(int a, int b)
{
    const auto lo = static_cast<std::uint64_t>(std::min(a, b));
    const auto hi = static_cast<std::uint64_t>(std::max(a, b));
    return (hi << 32) | lo;
}

// At a pole or an apex one parameter names no place: every value of it
// gives the same point, and the engine puts such a point into the mesh
// with whichever value suited its neighbours. Interpolated as it stands it
// pulls the points between it and its neighbours round the pole, beside the
// triangle, and the pieces cut there fold over. Within a triangle or a side
// such a corner takes that parameter from the corners that are no pole.
struct degenerate_corners {
    std::vector<unsigned char> in_u, in_v;  // per point: that parameter names no place

    degenerate_corners(const Geom_Surface& surface, const refinable_mesh& m)
    {
        add(surface, m, 0);
    }
    void add(const Geom_Surface& surface, const refinable_mesh& m, std::size_t from)
    {
        for (std::size_t i = from; i < m.uvs.size(); ++i) {
            gp_Pnt p;
            gp_Vec du, dv;
            surface.D1(m.uvs[i].X(), m.uvs[i].Y(), p, du, dv);
            const double scale = std::max(du.Magnitude(), dv.Magnitude());
            in_u.push_back(du.Magnitude() <= 1e-9 * scale ? 1 : 0);
            in_v.push_back(dv.Magnitude() <= 1e-9 * scale ? 1 : 0);
        }
    }
};

// The parameters of the corners given, with those of a pole or an apex
// taken from the other corners where they name no place.
template <std::size_t N>
std::array<gp_XY, N> corner_params(const refinable_mesh& m, const degenerate_corners& d,
                                   const std::array<int, N>& corners)
{
    std::array<gp_XY, N> uv;
    for (std::size_t k = 0; k < N; ++k)
        uv[k] = m.uvs[static_cast<std::size_t>(corners[k])].XY();
    for (int direction = 0; direction < 2; ++direction) {
        const std::vector<unsigned char>& degenerate = direction == 0 ? d.in_u : d.in_v;
        double sum = 0;
        int regular = 0;
        for (std::size_t k = 0; k < N; ++k)
            if (!degenerate[static_cast<std::size_t>(corners[k])]) {
                sum += uv[k].Coord(direction + 1);
                ++regular;
            }
        if (regular == 0 || regular == static_cast<int>(N))
            continue;
        for (std::size_t k = 0; k < N; ++k)
            if (degenerate[static_cast<std::size_t>(corners[k])])
                uv[k].SetCoord(direction + 1, sum / regular);
    }
    return uv;
}

// How far the point at weights w of the triangle lies from the surface
// point at the same weights of its parameters.
double sample_deviation(const Geom_Surface& surface, const refinable_mesh& m, const degenerate_corners& d,
                        const std::array<int, 3>& t, const std::array<double, 3>& w)
{
    const std::array<gp_XY, 3> uvs = corner_params(m, d, t);
    gp_XYZ p(0, 0, 0);
    gp_XY uv(0, 0);
    for (int k = 0; k < 3; ++k) {
        p += w[k] * m.points[static_cast<std::size_t>(t[k])].XYZ();
        uv += w[k] * uvs[static_cast<std::size_t>(k)];
    }
    return surface.Value(uv.X(), uv.Y()).Distance(gp_Pnt(p));
}

bool too_deep(const Geom_Surface& surface, const refinable_mesh& m, const degenerate_corners& d,
              const std::array<int, 3>& t, double chord)
{
    constexpr double third = 1.0 / 3;
    static const std::array<std::array<double, 3>, 4> samples = {
        {{third, third, third}, {0.5, 0.5, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}}};
    return std::any_of(samples.begin(), samples.end(),
                       [&](const std::array<double, 3>& w) { return sample_deviation(surface, m, d, t, w) > chord; });
}

// The triangle (or its pieces) with the sides given split at their middle
// points; mid[k] is the middle of the side from corner k to k + 1, or -1.
void split_triangle(const std::array<int, 3>& t, const std::array<int, 3>& mid, std::vector<std::array<int, 3>>& out)
{
    const int splits = static_cast<int>(std::count_if(mid.begin(), mid.end(), [](int m) { return m >= 0; }));
    if (splits == 0) {
        out.push_back(t);
        return;
    }
    if (splits == 3) {
        out.push_back({t[0], mid[0], mid[2]});
        out.push_back({mid[0], t[1], mid[1]});
        out.push_back({mid[2], mid[1], t[2]});
        out.push_back({mid[0], mid[1], mid[2]});
        return;
    }
    // Turned so that side 0 is the one split (one split) or side 2 the one
    // left whole (two splits); turning keeps the triangle's sense.
    int turn = 0;
    for (int k = 0; k < 3; ++k)
        if ((splits == 1 && mid[k] >= 0) || (splits == 2 && mid[k] < 0))
            turn = splits == 1 ? k : (k + 1) % 3;
    const int a = t[turn], b = t[(turn + 1) % 3], c = t[(turn + 2) % 3];
    const int ab = mid[turn], bc = mid[(turn + 1) % 3];
    if (splits == 1) {
        out.push_back({a, ab, c});
        out.push_back({ab, b, c});
        return;
    }
    out.push_back({ab, b, bc});
    out.push_back({a, ab, bc});
    out.push_back({a, bc, c});
}

// One round: returns false when no triangle was too deep or none could be
// split.
bool refine_once(const Geom_Surface& surface, double chord, refinable_mesh& m, degenerate_corners& d)
{
    std::unordered_map<std::uint64_t, int> side_uses;
    for (const auto& t : m.triangles)
        for (int k = 0; k < 3; ++k)
            ++side_uses[refinement_side_key(t[k], t[(k + 1) % 3])];
    std::unordered_map<std::uint64_t, int> middles;  // side -> new point, -1 until made
    for (const auto& t : m.triangles) {
        if (!too_deep(surface, m, d, t, chord))
            continue;
        for (int k = 0; k < 3; ++k)
            if (const std::uint64_t s = refinement_side_key(t[k], t[(k + 1) % 3]); side_uses[s] == 2)
                middles.emplace(s, -1);
    }
    if (middles.empty())
        return false;
    std::vector<std::array<int, 3>> refined;
    refined.reserve(m.triangles.size() * 2);
    for (const auto& t : m.triangles) {
        std::array<int, 3> mid = {-1, -1, -1};
        for (int k = 0; k < 3; ++k) {
            const auto it = middles.find(refinement_side_key(t[k], t[(k + 1) % 3]));
            if (it == middles.end())
                continue;
            if (it->second < 0) {
                const std::array<gp_XY, 2> ends = corner_params(m, d, std::array<int, 2>{t[k], t[(k + 1) % 3]});
                const gp_Pnt2d uv((ends[0] + ends[1]) / 2);
                it->second = static_cast<int>(m.points.size());
                m.uvs.push_back(uv);
                m.points.push_back(surface.Value(uv.X(), uv.Y()));
            }
            mid[k] = it->second;
        }
        split_triangle(t, mid, refined);
    }
    d.add(surface, m, d.in_u.size());
    m.triangles = std::move(refined);
    return true;
}

}  // namespace

void refine_to_chord(const Geom_Surface& surface, double chord, refinable_mesh& mesh)
{
    degenerate_corners degenerate(surface, mesh);
    for (int round = 0; round < most_refinement_rounds && refine_once(surface, chord, mesh, degenerate); ++round) {}
}
