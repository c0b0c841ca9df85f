/*
 * Answers where a point lies relative to a body or face, which point of a face is nearest, which
 * faces a ray hits and where two edges' curves meet. Planar faces are turned into polygons and
 * handled here by winding numbers and ray parity; other shapes are converted through the bridge
 * and given to Open CASCADE. Curve crossings use the kernel's own curves, in closed form for two
 * straight edges and by repeated projection otherwise. The work runs inside api_run, and errors
 * are raised with sys_error from within it.
 */
#include "platform/kernel/queries/containment.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/geometry/plane.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/surface_entity.h"

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Lin.hxx>

#include <algorithm>
#include <cmath>

namespace {

// Engine failures arrive as its own exceptions; they become kernel errors.
template <class F>
void guarded(F&& f)
{
    // Only Standard_Failure and types derived from it are caught; any other exception passes
    // through unchanged.
    try {
        f();
    } catch (const Standard_Failure& e) {
        sys_error(KERN_INTERNAL_ERROR, std::string("the geometry engine failed: ") + e.GetMessageString());
    }
}

// Raises a failed outcome of a nested call again, so the steps after it do not run on a shape that
// was not built. The error info can be null, in which case the detail is empty.
void check(const outcome& r)
{
    if (!r.ok())
        sys_error(r.error_number(), r.get_error_info() != nullptr ? r.get_error_info()->detail() : "");
}

// A planar face as polygons in its plane's frame.
class planar_region {
public:
    // The face must lie on a PLANE and have a loop; all_planar and api_point_in_face test both
    // before building a region. Polygon corners are stored as distances along e1_ and e2_ from the
    // plane's root point.
    explicit planar_region(const FACE* f)
    {
        const plane& p = static_cast<PLANE*>(f->geometry())->def();
        origin_ = p.root_point;
        normal_ = p.normal;
        e1_ = perpendicular_direction(normal_);
        e2_ = SPAvector(normal_) * SPAvector(e1_);
        for_each_in_ring(f->loop(), [&](LOOP* l) {
            std::vector<std::pair<double, double>> ring;
            for_each_in_ring(l->start(), [&](COEDGE* c) {
                const EDGE* e = c->edge();
                if (e == nullptr)
                    return;
                // The last point of each edge is left out because the next coedge starts there. A
                // straight edge therefore gives one point and any other edge 128. A coedge that is
                // not FORWARD is run backwards to keep the ring in order: k = 32 gives f = 0.25,
                // evaluated at 0.75 of the range.
                const int steps = is_STRAIGHT(e->geometry()) ? 1 : 128;
                for (int k = 0; k < steps; ++k) {
                    const double f = double(k) / steps;
                    const double t = e->param_range().interpolate(c->sense() == FORWARD ? f : 1.0 - f);
                    ring.push_back(project(e->eval_position(t)));
                }
            });
            if (!ring.empty())
                rings_.push_back(std::move(ring));
        });
    }

    // Signed: positive on the side the normal points to, negative on the other.
    double height(const SPAposition& q) const { return (q - origin_) % normal_; }
    const SPAunit_vector& normal() const { return normal_; }
    const SPAposition& origin() const { return origin_; }

    // For a point in the plane: inside, on the boundary (within tol) or outside.
    point_face_containment classify(const SPAposition& q, double tol) const
    {
        // Only the coordinates in the plane are used, so the caller must test height() itself. The
        // boundary test runs along with the winding count and wins over it, which leaves the count
        // to decide only points farther than tol from every segment.
        const auto [x, y] = project(q);
        int winding = 0;
        for (const auto& ring : rings_) {
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const auto [x0, y0] = ring[i];
                const auto [x1, y1] = ring[(i + 1) % ring.size()];
                if (segment_distance(x, y, x0, y0, x1, y1) <= tol)
                    return point_boundary_face;
                // One end of the segment is included and the other is not, so a corner exactly at
                // height y is not counted twice. For the square (0,0), (2,0), (2,2), (0,2) and the
                // point (1,1), the right side goes upwards with cross = 2 and adds one; the left
                // side goes downwards with cross = 2 and adds nothing. The sum is 1: inside.
                if (y0 <= y) {
                    if (y1 > y && cross(x0, y0, x1, y1, x, y) > 0)
                        ++winding;
                } else if (y1 <= y && cross(x0, y0, x1, y1, x, y) < 0) {
                    --winding;
                }
            }
        }
        // The sum runs over all rings, so a hole wound against the outer ring cancels it: 1 - 1 =
        // 0 is outside.
        return winding != 0 ? point_inside_face : point_outside_face;
    }

private:
    std::pair<double, double> project(const SPAposition& p) const
    {
        const SPAvector d = p - origin_;
        return {d % e1_, d % e2_};
    }
    static double cross(double x0, double y0, double x1, double y1, double x, double y)
    {
        // Positive when (x, y) lies to the left of the line from the first point to the second.
        return (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0);
    }
    static double segment_distance(double x, double y, double x0, double y0, double x1, double y1)
    {
        const double dx = x1 - x0, dy = y1 - y0;
        const double len2 = dx * dx + dy * dy;
        // Repeated points give a segment of no length; t is then 0 and the distance is taken to
        // that point, without a division by zero.
        double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
    }

    SPAposition origin_;
    SPAunit_vector normal_;
    SPAunit_vector e1_;
    SPAvector e2_;
    std::vector<std::vector<std::pair<double, double>>> rings_;
};

// Ray parity against planar faces; answers point_unknown when a ray grazes
// an edge so that another direction must be tried.
point_containment cast_ray(const std::vector<planar_region>& faces, const SPAposition& p, const SPAvector& d,
                           double tol)
{
    // Expects a unit direction, so that t is a distance and can be compared with tol. Points on a
    // face should be sorted out beforehand, since hits at or behind p are not counted.
    int crossings = 0;
    for (const planar_region& f : faces) {
        const double h = f.height(p);
        const double dn = d % f.normal();
        if (std::fabs(dn) < 1e-9)
            continue;
        // The height along the ray is h + t * dn, which is zero at the plane. With h = 3 and dn =
        // -0.5 the ray meets it at t = 6. Nearly parallel planes were skipped above because this
        // division would blow up.
        const double t = -h / dn;
        if (t <= tol)
            continue;
        const point_face_containment c = f.classify(p + t * d, tol);
        if (c == point_boundary_face)
            return point_unknown;
        if (c == point_inside_face)
            ++crossings;
    }
    // Each crossing changes sides, so an odd count means that the ray began inside.
    return crossings % 2 == 1 ? point_inside : point_outside;
}

point_containment planar_point_in_body(BODY* body, const SPAposition& p, double tol)
{
    ENTITY_LIST list;
    get_faces(body, list);
    std::vector<planar_region> faces;
    faces.reserve(static_cast<std::size_t>(list.iteration_count()));
    bool sheet = false;
    for (ENTITY* f : list) {
        faces.emplace_back(static_cast<FACE*>(f));
        // One double-sided face is enough to treat the whole body as a sheet, which has no inside
        // for ray parity to find.
        sheet = sheet || static_cast<FACE*>(f)->sides() == DOUBLE_SIDED;
    }
    // This must come before the rays: cast_ray ignores faces within tol of the start and would
    // miscount for a point on the boundary.
    for (const planar_region& f : faces)
        if (std::fabs(f.height(p)) <= tol && f.classify(p, tol) != point_outside_face)
            return point_boundary;
    if (sheet)
        return point_outside;
    // Directions unlikely to run along edges of modelled parts.
    const SPAvector directions[] = {{0.5773, 0.5774, 0.5776},
                                    {-0.3111, 0.8123, 0.4932},
                                    {0.7071, -0.1234, -0.6963},
                                    {-0.2357, -0.4714, 0.8498},
                                    {0.9017, 0.3016, -0.3097}};
    // The first direction that grazes no edge decides. Only when all five graze does the answer
    // stay unknown.
    for (const SPAvector& d : directions) {
        const point_containment c = cast_ray(faces, p, SPAvector(normalise(d)), tol);
        if (c != point_unknown)
            return c;
    }
    return point_unknown;
}

// Within SPAresabs of one of the face's edges.
bool on_face_boundary(FACE* face, const SPAposition& p)
{
    // Both the point and the edges are taken in the face's own coordinates; the caller has to
    // bring the point there first.
    ENTITY_LIST edges;
    get_edges(face, edges);
    for (ENTITY* x : edges) {
        const EDGE* e = static_cast<EDGE*>(x);
        if (e->geometry() == nullptr)
            continue;
        const curve& c = e->geometry()->equation();
        double t = 0;
        if (!c.test_point_tol(p, SPAresabs, &t))
            continue;
        // A reversed edge runs against its curve, so its parameter is the curve's with the sign
        // changed.
        if (e->sense() == REVERSED)
            t = -t;
        const double period = c.param_period();
        const SPAinterval r = e->param_range();
        // Lifts the parameter by whole periods into the edge's range. For a range of 5 to 7 and a
        // period of 6.283, t = 0.5 becomes 6.783 and is found inside.
        if (period > 0)
            while (t < r.start_pt() - SPAresnor)
                t += period;
        if (r.contains(t, 1e-9) || is_equal(p, e->start_pos()) || is_equal(p, e->end_pos()))
            return true;
    }
    return false;
}

// Guards planar_point_in_body. A plane without loops has no polygon to test against, and a body
// without faces answers false, so both go to the engine.
bool all_planar(BODY* body)
{
    ENTITY_LIST faces;
    get_faces(body, faces);
    for (ENTITY* f : faces)
        if (!is_PLANE(static_cast<FACE*>(f)->geometry()) || static_cast<FACE*>(f)->loop() == nullptr)
            return false;
    return faces.iteration_count() > 0;
}

}  // namespace

outcome api_point_in_body(const SPAposition& test_point, BODY* body, point_containment& containment, bool use_boxes)
{
    return api_run([&] {
        if (!is_BODY(body))
            sys_error(KERN_BAD_ARGUMENT, "no body");
        const double tol = SPAresabs;
        if (use_boxes) {
            // A cheap way out for far points. The margin of ten tolerances keeps points near the
            // surface for the exact test, and an empty box decides nothing.
            const SPAbox box = get_body_box(body);
            if (!box.empty() && !box.contains(test_point, 10 * tol)) {
                containment = point_outside;
                return;
            }
        }
        if (all_planar(body)) {
            containment = planar_point_in_body(body, test_point, tol);
            return;
        }
        guarded([&] {
            occ_shape shape;
            check(api_body_to_occ(body, shape));
            const bool solid = occ_native(shape).ShapeType() == TopAbs_SOLID;
            if (!solid) {
                // Sheets and open shells: only the boundary counts.
                const TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(occ_point(test_point));
                BRepExtrema_DistShapeShape dist(v, occ_native(shape));
                containment = dist.IsDone() && dist.Value() <= tol ? point_boundary : point_outside;
                return;
            }
            BRepClass3d_SolidClassifier classifier(occ_native(shape), occ_point(test_point), tol);
            switch (classifier.State()) {
            case TopAbs_IN:
                containment = point_inside;
                break;
            case TopAbs_ON:
                containment = point_boundary;
                break;
            case TopAbs_OUT:
                containment = point_outside;
                break;
            default:
                containment = point_unknown;
                break;
            }
        });
    });
}

outcome api_point_in_face(const SPAposition& test_point, FACE* face, const SPAtransf& face_trans,
                          point_face_containment& containment)
{
    return api_run([&] {
        if (!is_FACE(face))
            sys_error(KERN_BAD_ARGUMENT, "no face");
        // face_trans takes the face's coordinates to those of the test point, so its inverse
        // brings the point to the face.
        const SPAposition local = test_point * face_trans.inverse();
        if (is_PLANE(face->geometry()) && face->loop() != nullptr) {
            const planar_region region(face);
            // A point up to 1e-3 off the plane is judged by its foot in the plane, since
            // classify() drops the height.
            containment =
                std::fabs(region.height(local)) > 1e-3 ? point_outside_face : region.classify(local, SPAresabs);
            return;
        }
        guarded([&] {
            occ_shape shape;
            check(api_face_to_occ(face, shape));
            const TopoDS_Face f = TopoDS::Face(occ_native(shape));
            // Classify the point's parameters on the engine's surface.
            // On the untrimmed surface, so that points beyond the face project too.
            Handle(Geom_Surface) surf = BRep_Tool::Surface(f);
            // Trimmed surfaces can be nested, hence a loop and not a single step.
            while (surf->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
                surf = Handle(Geom_RectangularTrimmedSurface)::DownCast(surf)->BasisSurface();
            GeomAPI_ProjectPointOnSurf projection(occ_point(local), surf);
            if (!projection.IsDone() || projection.NbPoints() == 0) {
                containment = point_unknown_face;
                return;
            }
            double u = 0, v = 0;
            // A curved surface can have several feet for one point, such as the near and far side
            // of a cylinder; the nearest one is classified.
            projection.LowerDistanceParameters(u, v);
            BRepClass_FaceClassifier classifier(f, gp_Pnt2d(u, v), SPAresabs);
            switch (classifier.State()) {
            case TopAbs_IN:
                containment = point_inside_face;
                break;
            case TopAbs_ON:
                // A seam the engine added is no boundary of ours.
                containment = on_face_boundary(face, local) ? point_boundary_face : point_inside_face;
                break;
            case TopAbs_OUT:
                containment = point_outside_face;
                break;
            default:
                containment = point_unknown_face;
                break;
            }
        });
    });
}

double find_cls_ptto_face(const SPAposition& p, FACE* face, SPAposition& closest)
{
    // Set first so that closest has a defined value if the search fails; the answer is then -1,
    // which no real distance can be.
    closest = p;
    double distance = -1;
    const outcome r = api_run([&] {
        guarded([&] {
            occ_shape shape;
            check(api_face_to_occ(face, shape));
            const TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(occ_point(p));
            BRepExtrema_DistShapeShape dist(v, occ_native(shape));
            if (!dist.IsDone() || dist.NbSolution() == 0)
                sys_error(KERN_INTERNAL_ERROR, "no nearest point found");
            // The face was passed as the second shape, so its point is the one on shape 2.
            // Solutions are numbered from 1.
            closest = kernel_position(dist.PointOnShape2(1));
            distance = dist.Value();
        });
    });
    return r.ok() ? distance : -1.0;
}

outcome api_ray_test_ents(const SPAposition& ray_point, const SPAunit_vector& ray_direction, double ray_radius,
                          int hits_wanted, const ENTITY_LIST& target_entities, ENTITY_LIST& entities_hit,
                          std::vector<double>& ray_parameters)
{
    return api_run([&] {
        if (is_zero(ray_direction))
            sys_error(KERN_BAD_ARGUMENT, "the ray has no direction");
        struct hit {
            double t;
            FACE* face;
        };
        std::vector<hit> hits;
        const gp_Lin line(occ_point(ray_point), occ_direction(ray_direction));
        // A thin or zero radius is raised to the kernel's tolerance.
        const double tol = std::max(ray_radius, SPAresabs);
        for (ENTITY* target : target_entities)
            guarded([&] {
                occ_shape shape;
                if (is_BODY(target))
                    check(api_body_to_occ(static_cast<BODY*>(target), shape));
                else if (is_FACE(target))
                    check(api_face_to_occ(static_cast<FACE*>(target), shape));
                else
                    sys_error(KERN_BAD_ARGUMENT, "rays are fired at bodies and faces");
                IntCurvesFace_ShapeIntersector intersector;
                intersector.Load(occ_native(shape), tol);
                // Starting at -tol keeps a hit on a face that the ray point itself lies on, so
                // parameters can be slightly negative.
                intersector.Perform(line, -tol, RealLast());
                // Leaves only this target's step; the remaining targets are still tried.
                if (!intersector.IsDone())
                    return;
                // The intersector reports engine faces. Their index in this map leads back to the
                // kernel face, and a hit that yields none is dropped.
                TopTools_IndexedMapOfShape fmap;
                TopExp::MapShapes(occ_native(shape), TopAbs_FACE, fmap);
                for (int i = 1; i <= intersector.NbPnt(); ++i)
                    if (FACE* f = shape.face(fmap.FindIndex(intersector.Face(i))))
                        hits.push_back({intersector.WParameter(i), f});
            });
        // Hits are gathered target by target, so they need sorting before the nearest can be
        // picked. Equal parameters keep the order of the targets.
        std::stable_sort(hits.begin(), hits.end(), [](const hit& a, const hit& b) { return a.t < b.t; });
        for (const hit& h : hits) {
            // Zero or a negative number asks for all hits. The limit counts what ray_parameters
            // held on entry: with two entries already there and three wanted, one more is added.
            if (hits_wanted > 0 && static_cast<int>(ray_parameters.size()) >= hits_wanted)
                break;
            entities_hit.add(h.face, false);
            ray_parameters.push_back(h.t);
        }
    });
}

outcome api_intersect_curves(EDGE* e1, EDGE* e2, bool bounded, std::vector<SPAposition>& points, double tol)
{
    return api_run([&] {
        if (!is_EDGE(e1) || !is_EDGE(e2) || e1->geometry() == nullptr || e2->geometry() == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "two edges with curves are needed");
        // Many starts settle on the same crossing, so a point within tol of a listed one is
        // dropped. Points the caller already had in the list count too.
        auto add = [&](const SPAposition& p) {
            for (const SPAposition& q : points)
                if (is_equal(p, q, tol))
                    return;
            points.push_back(p);
        };
        const curve& c1 = e1->geometry()->equation();
        const curve& c2 = e2->geometry()->equation();
        if (is_STRAIGHT(e1->geometry()) && is_STRAIGHT(e2->geometry())) {
            // Two lines: the closest points in closed form.
            const SPAposition p1 = e1->start_pos(), p2 = e2->start_pos();
            const SPAvector d1 = e1->end_pos() - p1, d2 = e2->end_pos() - p2;
            const SPAvector r = p1 - p2;
            const double a = d1 % d1, b = d1 % d2, c = d2 % d2, d = d1 % r, e = d2 % r;
            // Equals a * c times the squared sine of the angle between the lines, which makes the
            // limit below independent of their lengths. An edge of no length gives 0 and also
            // leaves there, so the divisions that follow have nonzero divisors.
            const double den = a * c - b * b;
            if (den <= 1e-12 * a * c)
                return;  // parallel: no single crossing point
            // Fractions along each edge, 0 at its start and 1 at its end. For (0,0,0)-(2,0,0) and
            // (1,-1,0)-(1,3,0): a = 4, b = 0, c = 16, d = -2, e = 4 and den = 64, so s1 = 0.5 and
            // s2 = 0.25, both at (1,0,0).
            const double s1 = (b * e - c * d) / den, s2 = (a * e - b * d) / den;
            const SPAposition q1 = p1 + s1 * d1, q2 = p2 + s2 * d2;
            if ((q1 - q2).len() > tol)
                return;
            // Turns tol from a length into a fraction of each edge: 0.001 on an edge of length 2
            // allows 0.0005 past either end.
            const double slack1 = tol / std::sqrt(a), slack2 = tol / std::sqrt(c);
            if (bounded && (s1 < -slack1 || s1 > 1 + slack1 || s2 < -slack2 || s2 > 1 + slack2))
                return;
            add(interpolate(0.5, q1, q2));
            return;
        }
        // Candidate points: the nearest points found from many starts on
        // the first curve, then refined against both curves.
        auto range = [&](const EDGE* e, const curve& c) {
            // Edges of length 2 and 4 with midpoints 3 apart give a reach of 10 * 9 + 1 = 91, so a
            // range of 0 to 2 grows to -91 to 93.
            if (bounded || c.closed())
                return bounded ? e->param_range() : c.param_range();
            // An unbounded straight: far enough to reach the other edge.
            const double reach = 10 * (e1->length() + e2->length() + (e1->mid_pos() - e2->mid_pos()).len()) + 1;
            const SPAinterval r = e->param_range();
            return SPAinterval(r.start_pt() - reach, r.end_pt() + reach);
        };
        const SPAinterval r1 = range(e1, c1);
        // Used only in the unbounded case, to drop points beyond the stretch searched on the
        // second curve.
        const SPAinterval r2 = range(e2, c2);
        const int n = 256;
        for (int k = 0; k <= n; ++k) {
            double t = r1.interpolate(double(k) / n);
            // Edge and curve parameters differ in sign on a reversed edge, so each range is
            // evaluated by the object it came from.
            SPAposition p = bounded ? e1->eval_position(t) : c1.eval_position(t);
            // Alternate projections converge to a common point where the
            // curves cross.
            for (int it = 0; it < 60; ++it) {
                // One round goes from p to the second curve and back to the first. It stops once p
                // no longer moves, or after 60 rounds.
                SPAposition q, p2;
                double s = 0, t2 = 0;
                c2.point_perp(p, q, s);
                c1.point_perp(q, p2, t2);
                if ((p2 - p).len() < 1e-14)
                    break;
                p = p2;
            }
            // Projects the final p once more, as the loop's q belongs to an earlier step. Where
            // the curves only come near each other the gap stays above tol and the start is given
            // up.
            SPAposition q;
            double s = 0;
            c2.point_perp(p, q, s);
            if ((q - p).len() > tol)
                continue;
            const SPAposition x = interpolate(0.5, p, q);
            if (bounded) {
                // Inside both edges' ranges.
                double a = 0, b = 0;
                if (!c1.test_point_tol(x, tol, &a) || !c2.test_point_tol(x, tol, &b))
                    continue;
                // The ends are compared as positions first, because a point within tol of an end
                // can have a parameter just outside the range. Otherwise the curve parameter is
                // given the edge's sign and lifted by whole periods, as in on_face_boundary.
                auto within = [&](const EDGE* e, const curve& c, const SPAposition& at) {
                    const SPAposition ends[] = {e->start_pos(), e->end_pos()};
                    for (const SPAposition& end : ends)
                        if (is_equal(at, end, tol))
                            return true;
                    const SPAinterval r = e->param_range();
                    double t_on = e->sense() == REVERSED ? -c.param(at) : c.param(at);
                    const double period = c.param_period();
                    if (period > 0)
                        while (t_on < r.start_pt())
                            t_on += period;
                    return r.contains(t_on, 1e-9);
                };
                if (!within(e1, c1, x) || !within(e2, c2, x))
                    continue;
            } else if (!r2.contains(s, 1e-9) && !c2.closed()) {
                continue;
            }
            add(x);
        }
    });
}
