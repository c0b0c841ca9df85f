#include "platform/kernel/faceter/body_facets.h"
#include "platform/kernel/faceter/engine_memory.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/faceter/chord_refinement.h"
#include "platform/kernel/faceter/facet_cache.h"
#include "platform/kernel/faceter/hole_patches.h"
#include "platform/kernel/faceter/wire_check.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Plane.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// A triangle with two corners at one point: the engine fans a pole or an
// apex with such, one per step along its degenerate edge. It covers
// nothing and faces no way; its neighbours meet along its sides all the same.
bool collapsed(const refinable_mesh& mesh, const std::array<int, 3>& t)
{
    constexpr double same_point = 1e-12;
    for (int k = 0; k < 3; ++k)
        if (mesh.points[static_cast<std::size_t>(t[k])].SquareDistance(
                mesh.points[static_cast<std::size_t>(t[(k + 1) % 3])]) <= same_point * same_point)
            return true;
    return false;
}

face_facets mesh_face(const TopoDS_Face& f, FACE* face, double chord)
{
    face_facets out;
    out.face = face;
    TopLoc_Location loc;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(f, loc);
    if (tri.IsNull())
        return out;
    const gp_Trsf& t = loc.Transformation();
    const bool reversed = f.Orientation() == TopAbs_REVERSED;
    // In the body's coordinates, as the nodes once transformed.
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
    // A plane's normal is the same everywhere: evaluated once.
    const bool planar = surface->IsKind(STANDARD_TYPE(Geom_Plane));
    const gp_Dir plane_normal = planar ? GeomLProp_SLProps(surface, 0, 0, 1, 1e-9).Normal() : gp_Dir(0, 0, 1);
    refinable_mesh mesh;
    mesh.points.reserve(static_cast<std::size_t>(tri->NbNodes()));
    for (int i = 1; i <= tri->NbNodes(); ++i) {
        mesh.points.push_back(tri->Node(i).Transformed(t));
        if (tri->HasUVNodes())
            mesh.uvs.push_back(tri->UVNode(i));
    }
    for (int i = 1; i <= tri->NbTriangles(); ++i) {
        int a = 0, b = 0, c = 0;
        tri->Triangle(i).Get(a, b, c);
        mesh.triangles.push_back({a - 1, b - 1, c - 1});
    }
    // A plane's triangles lie on it; a curved face's may sink too deep
    // between the engine's points.
    if (!planar && tri->HasUVNodes())
        refine_to_chord(*surface, chord, mesh);
    out.points.reserve(mesh.points.size());
    out.normals.reserve(mesh.points.size());
    for (std::size_t i = 0; i < mesh.points.size(); ++i) {
        out.points.push_back(kernel_position(mesh.points[i]));
        gp_Dir n(0, 0, 1);
        if (planar) {
            n = plane_normal;
        } else if (!mesh.uvs.empty()) {
            GeomLProp_SLProps props(surface, mesh.uvs[i].X(), mesh.uvs[i].Y(), 1, 1e-9);
            if (props.IsNormalDefined())
                n = props.Normal();
        }
        if (reversed)
            n.Reverse();
        out.normals.emplace_back(n.X(), n.Y(), n.Z());
    }
    out.triangles.reserve(mesh.triangles.size() * 3);
    for (const std::array<int, 3>& tr : mesh.triangles)
        if (!collapsed(mesh, tr))
            out.triangles.insert(out.triangles.end(), {tr[0], reversed ? tr[2] : tr[1], reversed ? tr[1] : tr[2]});
    return out;
}

edge_facets mesh_edge(const TopoDS_Edge& e, EDGE* edge, double chord)
{
    edge_facets out;
    out.edge = edge;
    if (BRep_Tool::Degenerated(e))
        return out;
    BRepAdaptor_Curve curve(e);
    GCPnts_TangentialDeflection points(curve, 0.5, chord);
    for (int i = 1; i <= points.NbPoints(); ++i)
        out.points.push_back(kernel_position(points.Value(i)));
    // The engine's edge runs along the curve; ours starts at its start vertex.
    if (out.points.size() > 1 && edge->start() != nullptr && edge->end() != nullptr && edge->start() != edge->end()) {
        const SPAposition s = edge->start()->position();
        if ((out.points.front() - s).len() > (out.points.back() - s).len())
            std::reverse(out.points.begin(), out.points.end());
    }
    return out;
}

// The default chord: a tenth of a percent of the body's box diagonal.
constexpr double default_chord_per_diagonal = 1e-3;

double default_tolerance(const BODY* body)
{
    const SPAbox box = get_body_box(body);
    const double diagonal = (box.high() - box.low()).len();
    if (!(diagonal > 0 && std::isfinite(diagonal)))
        return 0.01;
    // The engine bounds curved faces only to within its own precision, so
    // an edit that leaves the body's extent as it was can still move its
    // box by a fraction of the resolution (a cut whose hole wall has a
    // B-spline seam widens it by a ten-millionth). A chord that close to
    // one the body was faceted at is that one: otherwise its earlier
    // facets would not be found and the whole body would be meshed again.
    const double box_wobble = 2 * std::sqrt(3.0) * SPAresabs;
    return facet_cache::instance().chord_near(body, diagonal * default_chord_per_diagonal,
                                              box_wobble * default_chord_per_diagonal);
}

// Below this many faces the engine's worker threads cost more than they
// save: a sheet-metal body has a handful of faces, and waking the pool for
// each of hundreds of such bodies made a busy machine slower than one core.
constexpr int fewest_faces_in_parallel = 64;

// The engine's Delaunay triangulator (Delabella) gives the same triangles
// as its default one in a fraction of the time; a body of many faces is
// meshed in parallel. The check of the boundary polygons for crossings
// (the engine's model healer) runs unless no face needs it (see
// wire_check.h).
void mesh_faces(const TopoDS_Shape& faces, int face_count, double chord, bool check_wires)
{
    keep_engine_scratch_memory();
    IMeshTools_Parameters p;
    p.Deflection = chord;
    p.Angle = 0.5;
    p.Relative = false;
    p.InParallel = face_count >= fewest_faces_in_parallel;
    try {
        BRepMesh_IncrementalMesh mesher;
        mesher.SetShape(faces);
        mesher.ChangeParameters() = p;
        Handle(BRepMesh_Context) context = new BRepMesh_Context(IMeshTools_MeshAlgoType_Delabella);
        if (!check_wires)
            context->SetModelHealer(Handle(IMeshTools_ModelAlgo)());
        mesher.Perform(context);
    } catch (const Standard_Failure& f) {
        sys_error(API_FAILED, std::string("faceting failed: ") + f.GetMessageString());
    }
}

// Finds, for each signature, an equal one among the earlier signatures.
template <class Signature>
class earlier_match {
public:
    explicit earlier_match(const std::vector<Signature>* earlier) : earlier_(earlier)
    {
        if (earlier_ != nullptr)
            for (std::size_t i = 0; i < earlier_->size(); ++i)
                by_hash_.emplace((*earlier_)[i].hash(), i);
    }
    // Index into the earlier signatures, or -1.
    long find(const Signature& s) const
    {
        auto [from, to] = by_hash_.equal_range(s.hash());
        for (auto it = from; it != to; ++it)
            if ((*earlier_)[it->second] == s)
                return static_cast<long>(it->second);
        return -1;
    }

private:
    const std::vector<Signature>* earlier_;
    std::unordered_multimap<std::uint64_t, std::size_t> by_hash_;
};

// Signs each entity and gives it the facets of an equal one of the earlier
// set; returns the positions of those without (to be meshed).
template <class Entity, class Signature, class Facets>
std::vector<std::size_t> take_over(const ENTITY_LIST& entities, const std::vector<Signature>* earlier_signatures,
                                   const std::vector<Facets>* earlier_facets, std::vector<Signature>& signatures,
                                   std::vector<Facets>& facets, Entity* Facets::*owner)
{
    const earlier_match<Signature> match(earlier_signatures);
    std::vector<std::size_t> fresh;
    for (ENTITY* e : entities) {
        auto* entity = static_cast<Entity*>(e);
        signatures.emplace_back(entity);
        facets.emplace_back();
        if (const long j = match.find(signatures.back()); j >= 0)
            facets.back() = (*earlier_facets)[static_cast<std::size_t>(j)];
        else
            fresh.push_back(facets.size() - 1);
        facets.back().*owner = entity;
    }
    return fresh;
}

// The engine's shape of what must be meshed: only the new faces when they
// hold every new edge (an edit), else the whole body.
void export_for_meshing(const BODY* body, const body_facets& facets, const std::vector<std::size_t>& new_faces,
                        const std::vector<std::size_t>& new_edges, occ_shape& shape)
{
    if (!new_faces.empty() && new_faces.size() < facets.faces.size()) {
        std::vector<const FACE*> faces;
        for (std::size_t k : new_faces)
            faces.push_back(facets.faces[k].face);
        bool all_edges = api_faces_to_occ(faces, shape).ok();
        for (std::size_t k = 0; all_edges && k < new_edges.size(); ++k)
            all_edges = shape.index_of(facets.edges[new_edges[k]].edge) > 0;
        if (all_edges)
            return;
    }
    outcome r = api_body_to_occ(body, shape, false);
    if (!r.ok())
        sys_error(r.error_number(), r.error_info_ref());
}

// Meshes the faces and edges at the positions given with the engine and
// puts their facets into out; shape gets what was meshed.
void mesh_with_engine(BODY* body, double chord, const std::vector<std::size_t>& new_faces,
                      const std::vector<std::size_t>& new_edges, body_facets& out, occ_shape& shape)
{
    export_for_meshing(body, out, new_faces, new_edges, shape);
    const TopoDS_Shape& s = occ_native(shape);
    TopTools_IndexedMapOfShape fmap, emap;
    TopExp::MapShapes(s, TopAbs_FACE, fmap);
    TopExp::MapShapes(s, TopAbs_EDGE, emap);
    TopoDS_Compound to_mesh;
    BRep_Builder builder;
    builder.MakeCompound(to_mesh);
    bool check_wires = false;
    int face_count = 0;
    for (std::size_t k : new_faces)
        if (const int i = shape.index_of(out.faces[k].face); i > 0) {
            builder.Add(to_mesh, fmap(i));
            ++face_count;
            check_wires = check_wires || needs_wire_check(out.faces[k].face);
        }
    mesh_faces(to_mesh, face_count, chord, check_wires);
    for (std::size_t k : new_faces)
        if (const int i = shape.index_of(out.faces[k].face); i > 0)
            out.faces[k] = mesh_face(TopoDS::Face(fmap(i)), out.faces[k].face, chord);
    for (std::size_t k : new_edges)
        if (const int i = shape.index_of(out.edges[k].edge); i > 0)
            out.edges[k] = mesh_edge(TopoDS::Edge(emap(i)), out.edges[k].edge, chord);
    out.faces_meshed = static_cast<int>(new_faces.size());
}

// Meshes the changed faces with the engine but for the planar ones that
// only gained holes: those take the holes into their earlier facets.
// Returns false where one of them cannot, leaving out to be meshed whole.
bool mesh_patching_holes(BODY* body, double chord, const std::vector<hole_patch>& patches,
                         const std::vector<std::size_t>& new_faces, const std::vector<std::size_t>& new_edges,
                         const body_facets& earlier, body_facets& out)
{
    std::vector<std::size_t> engine_faces;
    for (std::size_t k : new_faces)
        if (std::none_of(patches.begin(), patches.end(), [&](const hole_patch& p) { return p.face == k; }))
            engine_faces.push_back(k);
    occ_shape shape;
    mesh_with_engine(body, chord, engine_faces, new_edges, out, shape);
    if (!apply_hole_patches(patches, shape, earlier.faces, out))
        return false;
    out.faces_patched = static_cast<int>(patches.size());
    return true;
}

// Facets the body. Faces and edges equal to ones of the earlier set (the
// body before its last change) take over their facets; only the rest are
// meshed. The engine meshes an edge from its own curve and the faces
// beside it, so a face kept from before still meets its remeshed
// neighbours along the same points.
cached_facets facet(BODY* body, double chord, const cached_facets& earlier)
{
    ENTITY_LIST faces, edges;
    get_faces(body, faces);
    get_edges(body, edges);
    auto out = std::make_shared<body_facets>();
    auto signatures = std::make_shared<facet_signatures>();
    out->chord_tolerance = chord;
    const facet_signatures* before = earlier.signatures.get();
    const std::vector<std::size_t> new_faces =
        take_over<FACE>(faces, before ? &before->faces : nullptr, earlier.facets ? &earlier.facets->faces : nullptr,
                        signatures->faces, out->faces, &face_facets::face);
    const std::vector<std::size_t> new_edges =
        take_over<EDGE>(edges, before ? &before->edges : nullptr, earlier.facets ? &earlier.facets->edges : nullptr,
                        signatures->edges, out->edges, &edge_facets::edge);
    if (new_faces.empty() && new_edges.empty())
        return {out, signatures};

    if (before != nullptr && earlier.facets) {
        const std::vector<hole_patch> patches =
            find_hole_patches(signatures->faces, before->faces, earlier.facets->faces, out->faces, new_faces);
        if (!patches.empty() && mesh_patching_holes(body, chord, patches, new_faces, new_edges, *earlier.facets, *out))
            return {out, signatures};
    }
    occ_shape shape;
    mesh_with_engine(body, chord, new_faces, new_edges, *out, shape);
    return {out, signatures};
}

// A body with faces that meshes to no triangle at all lost its faces on
// the way (the engine met a face it could not bound): that is a failure,
// not an empty picture.
void refuse_empty_mesh(BODY* body, const body_facets& facets)
{
    for (const face_facets& f : facets.faces)
        if (!f.triangles.empty())
            return;
    ENTITY_LIST faces;
    get_faces(body, faces);
    if (faces.iteration_count() > 0)
        sys_error(API_FAILED,
                  "faceting gave no triangles for a body with " + std::to_string(faces.iteration_count()) + " faces");
}

}  // namespace

outcome api_facet_body(BODY* body, double chord_tolerance, std::shared_ptr<const body_facets>& facets)
{
    return api_run([&] {
        if (!is_BODY(body))
            sys_error(KERN_BAD_ARGUMENT, "no body");
        const double chord = chord_tolerance > 0 ? chord_tolerance : default_tolerance(body);
        const std::uint64_t fingerprint = body_fingerprint(body);
        cached_facets earlier;
        if (auto cached = facet_cache::instance().find(body, chord, fingerprint, &earlier)) {
            facets = cached;
            return;
        }
        cached_facets fresh = facet(body, chord, earlier);
        refuse_empty_mesh(body, *fresh.facets);
        facets = fresh.facets;
        facet_cache::instance().store(body, chord, fingerprint, std::move(fresh));
    });
}

void drop_body_facets(const BODY* body) { facet_cache::instance().drop(body); }
void clear_facet_cache() { facet_cache::instance().clear(); }
int facet_cache_size() { return facet_cache::instance().size(); }
