#include "unfold/faces/face_surface.h"

#include <algorithm>
#include <vector>

#include "options/options_unfolder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/settings_profile.h"
#include "unfold/faces/closed_face_seam.h"
#include "unfold/faces/collinear_edges.h"
#include "unfold/faces/edge_loop_builder.h"
#include "unfold/faces/face_queries.h"
#include "unfold/geometry/near_point_grid.h"
#include "unfold/faces/spline_face_range.h"
#include "unfold/faces/spline_face_recognition.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

constexpr double pinch_tol = 1e-5;

// "face 3 of its body" (listing order), for messages.
std::string describe_face(FACE* face)
{
    ENTITY* owner = nullptr;
    ENTITY_LIST faces;
    if (face != nullptr && api_get_owner(face, owner).ok() && owner != nullptr && owner != face &&
        api_get_faces(owner, faces).ok()) {
        const int index = faces.lookup(face);
        if (index >= 0)
            return "face " + std::to_string(index + 1) + " of its body";
    }
    return "the face";
}

bool profile_flag(std::string_view section, std::string_view name)
{
    return services::SettingsProfile::current().get_int(section, name, 1) != 0;
}

struct Choice {
    std::unique_ptr<GeSurface> surface;
    bool curved = false;             // resolve the seam of a closed face afterwards
    bool spline_made_plane = false;  // spline edges sampled more densely
    bool closed_spline = false;      // its loops are not split at pinch points
};

std::unique_ptr<GePlaneSurface> plane_surface(const SPAunit_vector& normal, double area, const SPAtransf& t,
                                              bool reversed)
{
    SPAunit_vector n = normal * t;
    if (reversed)
        n = SPAunit_vector(-n);
    auto plane = std::make_unique<GePlaneSurface>();
    plane->SetNormal(GeVector3(n));
    plane->SetFaceArea(area);
    return plane;
}

std::unique_ptr<GeConicalSurface> conical_surface(const ConeParameters& c, const SPAtransf& t)
{
    return std::make_unique<GeConicalSurface>(GePoint4(c.centre * t), GeVector3(SPAvector(c.axis * t)),
                                              GeVector3(c.major_axis * t), c.radius_ratio, GeVector3(c.angle_values));
}

// The part of the spline's parameter box the face covers, kept with the
// surface: round a closed direction the face may reach across the spline's
// seam, and the surface's centre and rulings must be the face's own.
void save_face_reach(FACE* face, GeSplineSurface& s)
{
    GeSplineSurface::ParameterBox box;
    if (!s.GetParameterRange(box))
        return;
    SplineFaceRange range{box.u_start, box.u_length, box.v_start, box.v_length};
    if (!get_spline_face_param_range(face, range))
        return;
    box.u_start = range.u_start;
    box.u_length = range.u_length;
    box.u_end = range.u_start + range.u_length;
    box.v_start = range.v_start;
    box.v_length = range.v_length;
    box.v_end = range.v_start + range.v_length;
    s.SetSavedParameters(box);
}

// The surface kind for the face, or the reason there is none.
bool choose_surface(FACE* face, bool no_cylinder_recognition, const SPAtransf& t, Choice& choice, std::string& why)
{
    const SURFACE* geometry = face->geometry();
    const bool reversed = face->sense() == REVERSED;
    const COptionsUnfolder& o = unfolder_settings();
    if (geometry == nullptr) {
        why = "it has no surface";
        return false;
    }
    if (is_PLANE(geometry)) {
        double area = 0.0, accuracy = 0.0;
        if (profile_flag(COptionsUnfolder::section, "m_blnUnfoldCalculateAreaToFace") &&
            !api_ent_area(face, 0.001, area, accuracy).ok())
            area = 0.0;
        choice.surface = plane_surface(static_cast<const PLANE*>(geometry)->normal(), area, t, reversed);
        return true;
    }
    if (is_CONE(geometry)) {
        ConeParameters c;
        get_cone_parameters(face, c);
        choice.surface = conical_surface(c, t);
        choice.curved = true;
        return true;
    }
    if (!is_SPLINE(geometry)) {
        why = std::string("its surface is a ") + geometry->equation().type_name() + ", which cannot be unfolded";
        return false;
    }
    SPAposition seam;
    choice.closed_spline = find_closed_face_seam(face, seam);
    SplineFacePoints samples;  // the tests below read the same first rows
    ConeParameters c;
    SPAunit_vector normal;
    SPAposition point;
    double area = 0.0;
    if (o.m_blnCheckIsSplineACylinder && !no_cylinder_recognition && !choice.closed_spline &&
        get_cone_parameters(face, c, &samples)) {
        choice.surface = conical_surface(c, t);
    } else if (o.m_blnCheckIfSplineIsAPlane && !choice.closed_spline &&
               get_planar_face_normal_and_area(face, normal, point, area)) {
        choice.surface = plane_surface(normal, area, t, reversed);
        choice.spline_made_plane = true;
    } else if (o.m_blnCheckIfSplineIsSingelCurved && !is_face_single_curved(face, &samples)) {
        why = "its spline surface is curved in both directions and cannot be developed";
        return false;
    } else {
        auto spline_surface = std::make_unique<GeSplineSurface>();
        // The surface keeps its own copy: the face may end while the unfold
        // sheet still holds the surface.
        const auto& equation = static_cast<const spline&>(geometry->equation());
        spline_surface->SetOwnedSpline(std::make_shared<const spline>(equation), reversed);
        save_face_reach(face, *spline_surface);
        choice.surface = std::move(spline_surface);
        choice.curved = true;
    }
    return true;
}

// The edges of one kernel loop in coedge order and, when the loop touches
// itself at a vertex, the part split off there (in loop order).
struct LoopEdges {
    std::vector<ENTITY*> edges;  // split-off entries cleared
    std::vector<ENTITY*> split_off;
    bool pinched = false;
};

// The loop's edge ends met so far, filed by place: a loop of thousands of
// edges asks after each new end how often it was met, and a scan of all
// the ends would make the walk quadratic.
class loop_ends {
public:
    void add(const SPAposition& p)
    {
        grid_.add(static_cast<int>(ends_.size()), p);
        ends_.push_back(p);
    }

    // How many ends lie within the pinch tolerance of p.
    int count_near(const SPAposition& p) const
    {
        near_.clear();
        grid_.candidates_near(p, near_);
        return static_cast<int>(std::count_if(near_.begin(), near_.end(), [&](int i) {
            return (ends_[static_cast<std::size_t>(i)] - p).len() < pinch_tol;
        }));
    }

private:
    std::vector<SPAposition> ends_;
    near_point_grid grid_{pinch_tol};
    mutable std::vector<int> near_;
};

void world_ends(ENTITY* e, const SPAtransf& t, SPAposition& s, SPAposition& end)
{
    const EDGE* edge = static_cast<const EDGE*>(e);
    s = edge->start_pos() * t;
    end = edge->end_pos() * t;
}

// Walks back from edge k, whose end q is met for the third time, to where
// the loop left q, and moves that part of the loop out.
void split_at_pinch(LoopEdges& loop, const SPAtransf& t, std::size_t k, const SPAposition& q, SPAposition r)
{
    std::vector<ENTITY*> run;
    for (std::size_t j = k; j-- > 0;) {
        if (loop.edges[j] == nullptr)
            continue;
        SPAposition s, e;
        world_ends(loop.edges[j], t, s, e);
        if (is_equal(s, r) || is_equal(e, r)) {
            if (j == k - 1) {
                run.push_back(loop.edges[k]);
                loop.edges[k] = nullptr;
            }
            r = is_equal(s, r) ? e : s;
            run.push_back(loop.edges[j]);
            loop.edges[j] = nullptr;
        } else if (j == k - 1) {
            if (is_equal(s, q))
                r = e;
            else if (is_equal(e, q))
                r = s;
            run.push_back(loop.edges[j]);
            loop.edges[j] = nullptr;
        }
        if (is_equal(r, q))
            break;
    }
    std::reverse(run.begin(), run.end());
    loop.split_off = std::move(run);
}

LoopEdges collect_loop_edges(LOOP* kernel_loop, const SPAtransf& t, bool pinch_tests)
{
    LoopEdges loop;
    loop_ends ends;
    COEDGE* first = kernel_loop->start();
    COEDGE* c = first;
    // A ring of coedges always returns to its start; the bound only guards
    // against a broken ring.
    for (int guard = 0; c != nullptr && guard < 1000000; ++guard) {
        loop.edges.push_back(c->edge());
        ENTITY* e = c->edge();
        if (pinch_tests && !loop.pinched && e != nullptr) {
            SPAposition s, end;
            world_ends(e, t, s, end);
            if (!is_equal(s, end)) {
                ends.add(s);
                ends.add(end);
                const std::size_t k = loop.edges.size() - 1;
                if (ends.count_near(s) > 2) {
                    loop.pinched = true;
                    split_at_pinch(loop, t, k, s, end);
                } else if (ends.count_near(end) > 2) {
                    loop.pinched = true;
                    split_at_pinch(loop, t, k, end, s);
                }
            }
        }
        c = c->next();
        if (c == first)
            break;
    }
    return loop;
}

int count_edges(const std::vector<ENTITY*>& list)
{
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](ENTITY* e) { return e != nullptr; }));
}

void lose_all(ENTITY_LIST& edges)
{
    for (ENTITY* e : edges)
        api_del_entity(e);
    edges.clear();
}

}  // namespace

bool CreateGeSurfaceFromFace(FACE* face, std::unique_ptr<GeSurface>& result, bool no_cylinder_recognition,
                             std::string* error)
{
    result.reset();
    const auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = "Cannot convert " + describe_face(face) + " for unfolding: " + why + ".";
        return false;
    };
    if (face == nullptr)
        return fail("there is no face");

    const COptionsUnfolder& o = unfolder_settings();
    FaceConversionState state;
    state.transform = get_owner_transform(face);
    state.inverse_transform = state.transform.inverse();
    state.spline_curve_tol = o.GetSplineCurveTol();

    Choice choice;
    std::string why;
    if (!choose_surface(face, no_cylinder_recognition, state.transform, choice, why))
        return fail(why);
    std::unique_ptr<GeSurface> surface = std::move(choice.surface);
    if (auto* plane = dynamic_cast<GePlaneSurface*>(surface.get())) {
        state.plane_result = true;
        state.plane_normal = plane->GetNormal();
    }
    state.spline_points = o.m_intNbPointsOnSpline * (choice.spline_made_plane ? 3 : 1);
    surface->SetFace(face);
    surface->m_state = 2;

    const bool inner_loops_at_shared_points = profile_flag("Unfolder", "blnCreateInnerLoopsHasSamePointAsOuterLoop");
    const CollinearTolerances merge_tol{1e-8, 0.01, state.spline_curve_tol, state.spline_curve_tol};
    for (LOOP* kernel_loop = face->loop(); kernel_loop != nullptr; kernel_loop = kernel_loop->next()) {
        LoopEdges loop = collect_loop_edges(kernel_loop, state.transform, !choice.closed_spline);
        std::vector<ENTITY*> edges = loop.edges;
        ENTITY_LIST temporary;
        if (!loop.pinched) {
            edges.clear();
            merge_collinear_edges(loop.edges, merge_tol, edges, temporary);
            if (count_edges(edges) != count_edges(loop.edges))
                surface->SetLooseMatch(true);
        }
        std::vector<std::vector<ENTITY*>> lists = {edges};
        if (loop.pinched && inner_loops_at_shared_points)
            lists.push_back(loop.split_off);
        for (const auto& list : lists) {
            std::unique_ptr<GeBoundedCurve> ge_loop = build_loop_from_edges(list, *surface, state);
            if (ge_loop == nullptr) {
                lose_all(temporary);
                return fail(state.failure);
            }
            surface->AddLoop(std::move(ge_loop));
        }
        lose_all(temporary);
    }

    if (state.shortest_edge_length < 1e16)
        surface->SetShortestCurveLength(state.shortest_edge_length);
    surface->SetLargestEndGap(state.largest_gap);
    if (choice.curved)
        surface->ResolveSeam();
    result = std::move(surface);
    return true;
}
