#include "platform/kernel/faceter/body_facets.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/faceter/facet_cache.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

#include <GeomLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>

namespace {

face_facets mesh_face(const TopoDS_Face& f, FACE* face)
{
    face_facets out;
    out.face = face;
    TopLoc_Location loc;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(f, loc);
    if (tri.IsNull())
        return out;
    const gp_Trsf& t = loc.Transformation();
    const bool reversed = f.Orientation() == TopAbs_REVERSED;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(f);
    for (int i = 1; i <= tri->NbNodes(); ++i) {
        out.points.push_back(kernel_position(tri->Node(i).Transformed(t)));
        gp_Dir n(0, 0, 1);
        if (tri->HasUVNodes()) {
            const gp_Pnt2d uv = tri->UVNode(i);
            GeomLProp_SLProps props(surface, uv.X(), uv.Y(), 1, 1e-9);
            if (props.IsNormalDefined())
                n = props.Normal();
        }
        if (reversed)
            n.Reverse();
        out.normals.emplace_back(n.X(), n.Y(), n.Z());
    }
    for (int i = 1; i <= tri->NbTriangles(); ++i) {
        int a = 0, b = 0, c = 0;
        tri->Triangle(i).Get(a, b, c);
        if (reversed)
            std::swap(b, c);
        out.triangles.insert(out.triangles.end(), {a - 1, b - 1, c - 1});
    }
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

double default_tolerance(const BODY* body)
{
    const SPAbox box = get_body_box(body);
    const double diagonal = (box.high() - box.low()).len();
    return diagonal > 0 && std::isfinite(diagonal) ? diagonal * 1e-3 : 0.01;
}

std::shared_ptr<body_facets> facet(BODY* body, double chord)
{
    occ_shape shape;
    outcome r = api_body_to_occ(body, shape, false);
    if (!r.ok())
        sys_error(r.error_number(), r.error_info_ref());
    const TopoDS_Shape& s = occ_native(shape);
    try {
        BRepMesh_IncrementalMesh mesher(s, chord, false, 0.5, true);
    } catch (const Standard_Failure& f) {
        sys_error(API_FAILED, std::string("faceting failed: ") + f.GetMessageString());
    }
    TopTools_IndexedMapOfShape fmap, emap;
    TopExp::MapShapes(s, TopAbs_FACE, fmap);
    TopExp::MapShapes(s, TopAbs_EDGE, emap);
    auto out = std::make_shared<body_facets>();
    out->chord_tolerance = chord;
    ENTITY_LIST faces, edges;
    get_faces(body, faces);
    get_edges(body, edges);
    for (ENTITY* f : faces) {
        const int i = shape.index_of(f);
        if (i > 0)
            out->faces.push_back(mesh_face(TopoDS::Face(fmap(i)), static_cast<FACE*>(f)));
    }
    for (ENTITY* e : edges) {
        const int i = shape.index_of(e);
        if (i > 0)
            out->edges.push_back(mesh_edge(TopoDS::Edge(emap(i)), static_cast<EDGE*>(e), chord));
    }
    return out;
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
        if (auto cached = facet_cache::instance().find(body, chord, fingerprint)) {
            facets = cached;
            return;
        }
        std::shared_ptr<const body_facets> fresh = facet(body, chord);
        refuse_empty_mesh(body, *fresh);
        facet_cache::instance().store(body, chord, fingerprint, fresh);
        facets = fresh;
    });
}

void drop_body_facets(const BODY* body) { facet_cache::instance().drop(body); }
void clear_facet_cache() { facet_cache::instance().clear(); }
int facet_cache_size() { return facet_cache::instance().size(); }
