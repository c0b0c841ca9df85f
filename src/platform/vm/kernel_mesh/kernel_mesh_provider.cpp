/*
 * Turns a kernel body, or a single face or edge of one, into triangles and polylines in model
 * space. BuildMesh finds the owning body, refuses a transform that cannot be inverted, has the
 * kernel facet the body in its own coordinates and passes the facets through to_model_space into a
 * local mesh. That mesh replaces the caller's only on success; a failure returns false, with the
 * reason in *why if the caller gave a string. The chord tolerance is kept in the provider, so it
 * must be set before the BuildMesh call it is meant for.
 */
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"

#include <cmath>
#include <memory>

#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/transform.h"
#include "platform/vm/math/spa_convert.h"

namespace {
// Carries body coordinates into model space. Normals go through the
// inverse transpose so that they stay normal under scaling and shear; a
// mirroring transform turns every triangle round to keep it facing out.
class to_model_space {
public:
    // The transform must be invertible, which BuildMesh checks first, because its inverse is taken
    // here. Reading the inverse with swapped indices stores the transpose, which normal() then
    // applies to a row vector.
    explicit to_model_space(const SPAtransf& t) : t_(t), mirrors_(t.reflect())
    {
        const SPAmatrix inverse = t.inverse().linear();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                normal_[i][j] = inverse.element(j, i);
    }
    vm_vec3 point(const SPAposition& p) const { return vm_from_spa(p * t_); }
    vm_vec3 normal(const SPAunit_vector& n) const
    {
        const double v[3] = {n.x(), n.y(), n.z()};
        vm_vec3 out;
        out.x = v[0] * normal_[0][0] + v[1] * normal_[1][0] + v[2] * normal_[2][0];
        out.y = v[0] * normal_[0][1] + v[1] * normal_[1][1] + v[2] * normal_[2][1];
        out.z = v[0] * normal_[0][2] + v[1] * normal_[1][2] + v[2] * normal_[2][2];
        return normalized(out);
    }
    bool mirrors() const { return mirrors_; }

private:
    SPAtransf t_;
    bool mirrors_;
    double normal_[3][3];
};

void add_face(const face_facets& facets, const to_model_space& space, vm_mesh& mesh)
{
    std::vector<vm_vec3> points, normals;
    points.reserve(facets.points.size());
    for (const auto& p : facets.points)
        points.push_back(space.point(p));
    // Normals go along only when there is one per point; otherwise the list stays empty rather
    // than pairing up wrongly.
    if (facets.normals.size() == facets.points.size())
        for (const auto& n : facets.normals)
            normals.push_back(space.normal(n));
    std::vector<std::uint32_t> triangles;
    triangles.reserve(facets.triangles.size());
    // The t + 2 bound ignores an incomplete last triple: seven indices give two triangles.
    for (std::size_t t = 0; t + 2 < facets.triangles.size(); t += 3) {
        const int a = facets.triangles[t], b = facets.triangles[t + 1], c = facets.triangles[t + 2];
        // The mesh drops triangles whose indices lie outside the face's points.
        if (a < 0 || b < 0 || c < 0)
            continue;
        const auto ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b),
                   uc = static_cast<std::uint32_t>(c);
        if (space.mirrors())
            triangles.insert(triangles.end(), {ua, uc, ub});
        else
            triangles.insert(triangles.end(), {ua, ub, uc});
    }
    mesh.add_face(facets.face, points, normals, triangles);
}

void add_edge(const edge_facets& facets, const to_model_space& space, vm_mesh& mesh)
{
    std::vector<vm_vec3> points;
    points.reserve(facets.points.size());
    for (const auto& p : facets.points)
        points.push_back(space.point(p));
    mesh.add_edge(facets.edge, std::move(points));
}

void fail(std::string* why, std::string text)
{
    if (why)
        *why = std::move(text);
}
}  // namespace

void vm_kernel_mesh_provider::set_chord_tolerance(double chord)
{
    // NaN, infinity, zero and negative values all become 0, which BuildMesh hands on as a chord of
    // 0.
    chord_tolerance_ = std::isfinite(chord) && chord > 0 ? chord : 0;
}

bool vm_kernel_mesh_provider::BuildMesh(ENTITY* entity, vm_mesh& mesh, std::string* why)
{
    if (!entity) {
        fail(why, "no entity to facet");
        return false;
    }
    // A face or edge is shown from its body's facets, alone.
    ENTITY* only = is_FACE(entity) || is_EDGE(entity) ? entity : nullptr;
    ENTITY* owner = only ? get_owner(entity) : entity;
    if (!owner || !is_BODY(owner)) {
        fail(why, "only bodies and the faces and edges of bodies can be faceted");
        return false;
    }
    auto* body = static_cast<BODY*>(owner);
    const SPAtransf placement = body->transform() ? body->transform()->transform() : SPAtransf();
    if (!placement.invertible()) {
        fail(why, "the body's transform collapses it");
        return false;
    }

    // The faceter works in body coordinates: a scaled body needs a finer or
    // coarser chord there to keep the requested one in model space.
    const double scale = std::abs(placement.scaling());
    // With a tolerance of 0.1 and a scaling of 2 the faceter gets 0.05, which grows back to 0.1 in
    // model space.
    const double chord = chord_tolerance_ > 0 && scale > 0 ? chord_tolerance_ / scale : 0;
    std::shared_ptr<const body_facets> facets;
    const outcome result = api_facet_body(body, chord, facets);
    if (!result.ok() || !facets) {
        fail(why, result.ok() ? "the body cannot be faceted" : result.message());
        return false;
    }

    const to_model_space space(placement);
    vm_mesh built;
    // For a whole body the filter is null and lets everything through; otherwise the entity's
    // pointer picks out its own facets.
    for (const auto& f : facets->faces)
        if (!only || f.face == only)
            add_face(f, space, built);
    for (const auto& e : facets->edges)
        if (!only || e.edge == only)
            add_edge(e, space, built);
    // An empty result is an error just for a single face or edge; a body without facets succeeds
    // with an empty mesh.
    if (only && built.faces().empty() && built.edges().empty()) {
        fail(why, "the faceter gave nothing for the entity");
        return false;
    }
    mesh = std::move(built);
    return true;
}

vm_kernel_mesh_provider& vm_kernel_mesh()
{
    // Created on first use and never deleted, so references to it stay valid even while static
    // objects are destroyed at exit.
    static auto* provider = new vm_kernel_mesh_provider;
    return *provider;
}

void vm_provide_kernel_mesh()
{
    if (!vm_get_mesh_provider())
        NeighbourSlot<vm_mesh_provider>::install(&vm_kernel_mesh());
}
