/*
 * Sweeps a profile along a vector, about an axis or along a path, and puts the result back into
 * the body the profile came from. The entry points check their arguments and options, then choose
 * a sweep_builder, a function that makes the engine's algorithm once it is given the profile
 * shape. sweep_in_place exports the body, picks out the profile, runs the builder and hands the
 * new shape to the body together with a history of what became of the old one. Arguments that can
 * be judged without the profile's shape are checked while the builder is chosen, before the body
 * is exported.
 */
#include "platform/kernel/modeling/sweeping.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/transform.h"

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <functional>

namespace {

using sweep_builder = std::function<std::unique_ptr<BRepBuilderAPI_MakeShape>(const TopoDS_Shape& profile)>;

// The closed wires of a wire body as planar faces (the "solid" option).
TopoDS_Shape faces_of_wires(const TopoDS_Shape& wires)
{
    TopoDS_Compound faces;
    BRep_Builder builder;
    builder.MakeCompound(faces);
    for (TopExp_Explorer x(wires, TopAbs_WIRE); x.More(); x.Next()) {
        // The flag true accepts planar wires only. Each wire becomes a face of its own, so a wire
        // inside another one does not become a hole.
        BRepBuilderAPI_MakeFace mf(TopoDS::Wire(x.Current()), true);
        if (!mf.IsDone())
            sys_error(KERN_BAD_ARGUMENT, "the profile wire is open or not planar, so it bounds no face");
        builder.Add(faces, mf.Face());
    }
    return faces;
}

// Angles within 1e-12 of zero count as no draft; the sign does not matter here.
bool drafted(double draft_angle) { return std::abs(draft_angle) > 1e-12; }

// Drafts are built along a vector only.
void check_draft(double draft_angle, const sweep_options* opts)
{
    // The angle comes either as a direct argument or in the options, so both are tested. Callers
    // pass 0.0 or null for the one they do not have.
    if (drafted(draft_angle) || (opts != nullptr && drafted(opts->get_draft_angle())))
        sys_error(KERN_NOT_AVAILABLE, "sweeping about an axis or along a path with a draft angle is not available");
}

void check_no_rails(const sweep_options* opts)
{
    if (opts != nullptr && opts->get_rail_count() > 0)
        sys_error(KERN_BAD_ARGUMENT, "rails apply to sweeps along a path only");
}

// Sweeps the profile (a face of a body, or a whole wire or sheet body) in
// place and returns the body it changed.
BODY* profile_body(ENTITY* profile, const char* what)
{
    // Anything that is neither a face nor a body leaves the pointer null, as does a face without
    // an owning body, and both fail below.
    BODY* body = is_FACE(profile) ? owning_body(static_cast<FACE*>(profile)) : nullptr;
    if (is_BODY(profile))
        body = static_cast<BODY*>(profile);
    if (body == nullptr)
        sys_error(KERN_BAD_ARGUMENT, std::string(what) + ": the profile must be a face of a body or a body");
    return body;
}

// Works in three cases. A face is swept alone while the body's other faces are kept beside the
// result; a body without faces has its wires filled to planar faces first, unless the solid option
// is off; any other body is swept as it stands. Null options count as solid on.
BODY* sweep_in_place(ENTITY* profile, const sweep_options* opts, const char* what, const sweep_builder& build)
{
    BODY* body = profile_body(profile, what);

    body_operand op;
    export_operand(body, body, op);
    const TopoDS_Shape& whole = occ_native(op.shape);
    TopoDS_Shape swept_profile = whole;
    // Collects what the body will consist of afterwards: the faces that are not swept, then the
    // swept shape.
    TopoDS_Compound rest;
    BRep_Builder builder;
    builder.MakeCompound(rest);
    if (is_FACE(profile)) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(whole, TopAbs_FACE, faces);
        // The index is used directly as a position in the face map above, so the two numberings
        // have to agree. Positions start at 1, and zero or less means the face was not found.
        const int index = op.shape.index_of(profile);
        if (index <= 0)
            sys_error(API_FAILED, std::string(what) + ": the face is not part of its body's shape");
        swept_profile = faces(index);
        for (int i = 1; i <= faces.Extent(); ++i)
            if (i != index)
                builder.Add(rest, faces(i));
    } else if (TopExp_Explorer f(whole, TopAbs_FACE); !f.More() && (opts == nullptr || opts->get_solid())) {
        swept_profile = faces_of_wires(whole);
    }

    std::unique_ptr<BRepBuilderAPI_MakeShape> algo;
    try {
        algo = build(swept_profile);
        // Some engine algorithms do their work in the constructor and others wait for Build, so
        // Build is called only if there is no result yet.
        if (!algo->IsDone())
            algo->Build();
    } catch (const Standard_Failure& f) {
        engine_failed(what, f.GetMessageString());
    }
    if (!algo->IsDone())
        engine_failed(what, "the engine could not sweep the profile");

    // The engine's sweeps come out with the material inside whichever way
    // the profile faces (a face swept against its normal and a turn of
    // negative angle included), so no orientation pass follows: the one
    // that ran here classified a point at infinity per solid, costing more
    // than the sweep, and reversed only a copy.
    const TopoDS_Shape swept = algo->Shape();
    builder.Add(rest, swept);
    TopTools_ListOfShape arguments;
    // Only the swept profile is an argument of the history; the other faces go into the result as
    // the same shapes they were.
    arguments.Append(swept_profile);
    auto history = std::make_shared<Handle(BRepTools_History)>();
    try {
        *history = new BRepTools_History(arguments, *algo);
        // Railed and drafted sweeps cap their start with a new face: the
        // profile face's successor.
        TopoDS_Shape start_cap;
        // The railed builder makes a pipe shell and the drafted one a loft. For a prism, a
        // revolution or a plain pipe start_cap stays null and nothing is added to the history.
        if (auto* pipe = dynamic_cast<BRepOffsetAPI_MakePipeShell*>(algo.get()); pipe != nullptr)
            start_cap = pipe->FirstShape();
        else if (auto* loft = dynamic_cast<BRepOffsetAPI_ThruSections*>(algo.get()); loft != nullptr)
            start_cap = loft->FirstShape();
        if (!start_cap.IsNull() && is_FACE(profile))
            for (TopExp_Explorer x(start_cap, TopAbs_FACE); x.More(); x.Next())
                (*history)->AddModified(swept_profile, x.Current());
    } catch (const Standard_Failure& f) {
        engine_failed(what, f.GetMessageString());
    }
    adopt_engine_result(body, {&op}, occ_hold(rest), history);
    return body;
}

// The path's edges as one wire, in the coordinates of frame.
TopoDS_Wire spine_of(ENTITY* path, const BODY* frame)
{
    body_operand op;
    export_path(path, frame, op);
    // MakeWire connects each edge to those added before it, so the edges must come in an order in
    // which each one touches the wire built so far. A path without edges fails the same test.
    BRepBuilderAPI_MakeWire mw;
    for (TopExp_Explorer x(occ_native(op.shape), TopAbs_EDGE); x.More(); x.Next())
        mw.Add(TopoDS::Edge(x.Current()));
    if (!mw.IsDone())
        sys_error(KERN_BAD_ARGUMENT, "the sweep path is not one connected wire");
    return mw.Wire();
}

// The planar profile's single loop (a face's, or a closed wire's).
TopoDS_Wire draft_profile(const TopoDS_Shape& profile, gp_Pln& plane)
{
    TopExp_Explorer faces(profile, TopAbs_FACE);
    if (!faces.More())
        sys_error(KERN_BAD_ARGUMENT, "a drafted sweep needs a closed planar profile");
    const TopoDS_Face face = TopoDS::Face(faces.Current());
    // Each explorer is moved past its first item, so that More() then tells whether there is a
    // second one. A face with one hole has two wires and is refused.
    faces.Next();
    TopExp_Explorer wires(face, TopAbs_WIRE);
    wires.Next();
    if (faces.More() || wires.More())
        sys_error(KERN_NOT_AVAILABLE, "drafted sweeps of faces with holes or of several faces are not available");
    BRepAdaptor_Surface surface(face);
    if (surface.GetType() != GeomAbs_Plane)
        sys_error(KERN_BAD_ARGUMENT, "a drafted sweep needs a planar profile");
    plane = surface.Plane();
    return BRepTools::OuterWire(face);
}

// Along v with the side faces leaning out by draft_angle from v (inwards
// when negative): the ruled solid between the profile and its offset at
// the far end, the sides meeting at their intersections (extended and
// natural gaps). Rounded gaps would put cones at the corners whose apex
// edges the bridge cannot carry, so they are refused as not available.
sweep_builder along_with_draft(const SPAvector& v, double draft_angle, int gap_type)
{
    // The checks run when the builder is chosen, the profile's own checks when it is called.
    if (v.len() < SPAresabs)
        sys_error(KERN_BAD_ARGUMENT, "the sweep vector has no length");
    // The offset grows with the tangent of the angle, which has no bound towards a right angle.
    // The negated comparison also refuses an angle that is not a number.
    if (!(std::abs(draft_angle) < M_PI / 2 - SPAresnor))
        sys_error(KERN_BAD_ARGUMENT, "the draft angle must be less than a right angle");
    if (gap_type == 1)
        sys_error(KERN_NOT_AVAILABLE, "drafted sweeps with rounded gaps are not available");
    return [=](const TopoDS_Shape& p) {
        gp_Pln plane;
        const TopoDS_Wire wire = draft_profile(p, plane);
        // The product of the plane's normal and the sweep direction is the sine of the angle
        // between the vector and the plane, so a value near zero means the sweep would enclose no
        // volume.
        if (std::abs(plane.Axis().Direction().Dot(gp_Dir(occ_vector(v)))) < SPAresnor)
            sys_error(KERN_BAD_ARGUMENT, "the sweep vector lies in the profile's plane");
        BRepOffsetAPI_MakeOffset offset(wire, GeomAbs_Intersection);
        // The offset distance is the sweep length times the tangent: length 10 and an angle of 0.1
        // give about 1.003. A negative angle gives a negative distance, which shrinks the profile.
        offset.Perform(v.len() * std::tan(draft_angle));
        if (!offset.IsDone())
            sys_error(API_FAILED, "the profile could not be offset by the draft");
        TopExp_Explorer far_wires(offset.Shape(), TopAbs_WIRE);
        // An inward offset can use up the whole profile, which leaves no wire for the far end. If
        // it pinches the profile into several pieces there is more than one wire, which is refused
        // below.
        if (!far_wires.More())
            sys_error(API_FAILED, "the draft closes the profile before the end of the sweep");
        TopoDS_Wire far = TopoDS::Wire(far_wires.Current());
        far_wires.Next();
        if (far_wires.More())
            sys_error(KERN_NOT_AVAILABLE, "a draft that splits the profile is not available");
        gp_Trsf shift;
        // The offset was made in the profile's plane, so it still has to be moved by v to the far
        // end.
        shift.SetTranslation(occ_vector(v));
        far = TopoDS::Wire(far.Moved(TopLoc_Location(shift)));
        // The two flags ask for a solid and for ruled sides between the sections.
        auto loft = std::make_unique<BRepOffsetAPI_ThruSections>(true, true, 1e-6);
        // With the compatibility check off, the engine neither moves the wires' starting points
        // nor splits their edges to match, so the two sections are joined just as they stand.
        loft->CheckCompatibility(false);
        // The profile goes in first because sweep_in_place takes the loft's first shape as the
        // start cap.
        loft->AddWire(wire);
        loft->AddWire(far);
        loft->Build();
        return std::unique_ptr<BRepBuilderAPI_MakeShape>(std::move(loft));
    };
}

// Without a draft the result is a plain prism and gap_type is not looked at, so a rounded gap is
// refused only together with a draft.
sweep_builder along(const SPAvector& v, double draft_angle, int gap_type)
{
    if (drafted(draft_angle))
        return along_with_draft(v, draft_angle, gap_type);
    if (v.len() < SPAresabs)
        sys_error(KERN_BAD_ARGUMENT, "the sweep vector has no length");
    return [v](const TopoDS_Shape& p) { return std::make_unique<BRepPrimAPI_MakePrism>(p, occ_vector(v)); };
}

// Only an angle near zero is refused; a negative one turns the other way. The axis needs a
// direction but its length has no effect, since gp_Dir normalises it.
sweep_builder about(const SPAposition& root, const SPAvector& axis, double angle)
{
    if (axis.len() < SPAresabs)
        sys_error(KERN_BAD_ARGUMENT, "the sweep axis has no direction");
    if (std::abs(angle) < SPAresnor)
        sys_error(KERN_BAD_ARGUMENT, "the sweep angle is zero");
    return [=](const TopoDS_Shape& p) {
        return std::make_unique<BRepPrimAPI_MakeRevol>(p, gp_Ax1(occ_point(root), gp_Dir(occ_vector(axis))), angle);
    };
}

// The profile of a railed sweep as one wire: a face's only loop, or the
// edges of a wire or sheet profile.
TopoDS_Wire rail_profile(const TopoDS_Shape& profile, bool& closed_face)
{
    // closed_face tells the caller whether the swept shell must be closed into a solid. A closed
    // wire profile also arrives here as a face when the solid option is on, because sweep_in_place
    // has filled it by then.
    TopExp_Explorer faces(profile, TopAbs_FACE);
    closed_face = faces.More();
    if (closed_face) {
        const TopoDS_Face face = TopoDS::Face(faces.Current());
        faces.Next();
        TopExp_Explorer wires(face, TopAbs_WIRE);
        wires.Next();
        if (faces.More() || wires.More())
            sys_error(KERN_NOT_AVAILABLE, "sweeping a face with holes or several faces along rails is not available");
        return BRepTools::OuterWire(face);
    }
    BRepBuilderAPI_MakeWire mw;
    // As in spine_of, the edges have to come in connected order.
    for (TopExp_Explorer x(profile, TopAbs_EDGE); x.More(); x.Next())
        mw.Add(TopoDS::Edge(x.Current()));
    if (!mw.IsDone())
        sys_error(KERN_BAD_ARGUMENT, "the profile is not one connected wire");
    return mw.Wire();
}

// Chooses between two engine algorithms: a plain pipe if there are no rails, and a pipe shell with
// a fixed direction if there are. The spine is built in the coordinates of frame, the profile's
// body, so that path and profile fit together.
sweep_builder following(ENTITY* path, const BODY* frame, const sweep_options* opts)
{
    const TopoDS_Wire spine = spine_of(path, frame);
    if (opts == nullptr || opts->get_rail_count() == 0)
        return [spine](const TopoDS_Shape& p) { return std::make_unique<BRepOffsetAPI_MakePipe>(spine, p); };
    const SPAunit_vector first = opts->get_rails().front().fixed_direction;
    // The pipe shell takes one fixed direction for the whole path, so several rails are accepted
    // only if they all agree with the first.
    for (const sweep_rail& r : opts->get_rails())
        if ((r.fixed_direction - first).len() > SPAresnor)
            sys_error(KERN_NOT_AVAILABLE, "sweeping with rails that differ along the path is not available");
    // Rails are in the path's coordinates; the sweep runs in the profile's.
    const SPAtransf to_frame =
        body_transform(is_BODY(path) ? static_cast<BODY*>(path) : nullptr) * body_transform(frame).inverse();
    // The vector stands on the left of the product, so the path's transform applies first and the
    // inverse of the frame's second.
    const SPAunit_vector fixed = first * to_frame;
    return [spine, fixed](const TopoDS_Shape& p) {
        bool closed_face = false;
        const TopoDS_Wire profile = rail_profile(p, closed_face);
        auto pipe = std::make_unique<BRepOffsetAPI_MakePipeShell>(spine);
        // This holds the sweep's binormal at the fixed direction, and it must be set before Build.
        pipe->SetMode(occ_direction(fixed));
        pipe->Add(profile);
        pipe->Build();
        // MakeSolid works on a shell that has been built, so it comes after Build. An open profile
        // stays a sheet, and a pipe that was not built is left for sweep_in_place to report.
        if (pipe->IsDone() && closed_face && !pipe->MakeSolid())
            sys_error(API_FAILED, "the railed sweep does not close into a solid");
        return pipe;
    };
}

// sweep_in_place changes the body that owns the profile, so 1 is the only value that can be
// honoured.
void check_in_place(int in_place)
{
    if (in_place != 1)
        sys_error(KERN_NOT_AVAILABLE, "a face sweep that leaves the face's body unchanged is not available");
}

}  // namespace

// On success new_body points to the profile's own body, not to a second one; on failure it is not
// assigned. Null options mean no draft and gap type 2, the same as the defaults of sweep_options.
outcome api_sweep_with_options(ENTITY* profile, const SPAvector& path, sweep_options* opts, BODY*& new_body,
                               AcisOptions*)
{
    return api_run([&] {
        check_no_rails(opts);
        const double draft = opts != nullptr ? opts->get_draft_angle() : 0.0;
        new_body = sweep_in_place(profile, opts, "sweep along a vector",
                                  along(path, draft, opts != nullptr ? opts->get_gap_type() : 2));
    });
}

outcome api_sweep_with_options(ENTITY* profile, const SPAposition& root, const SPAvector& axis, sweep_options* opts,
                               BODY*& new_body, AcisOptions*)
{
    return api_run([&] {
        check_draft(0.0, opts);
        check_no_rails(opts);
        // Without options the sweep makes a full turn, which is also the default in sweep_options.
        const double angle = opts != nullptr ? opts->get_sweep_angle() : 2 * M_PI;
        new_body = sweep_in_place(profile, opts, "sweep about an axis", about(root, axis, angle));
    });
}

outcome api_sweep_with_options(ENTITY* profile, ENTITY* path, sweep_options* opts, BODY*& new_body, AcisOptions*)
{
    return api_run([&] {
        // Rails are not refused here, unlike in the other two overloads, because following uses
        // them.
        check_draft(0.0, opts);
        new_body = sweep_in_place(profile, opts, "sweep along a path",
                                  following(path, profile_body(profile, "sweep along a path"), opts));
    });
}

// The draft angle and gap type come as arguments, so no options are passed on. The result is found
// in the face's own body.
outcome api_sw_face_vec(FACE* face, int in_place, const SPAvector& v, double draft_angle, int gap_type, AcisOptions*)
{
    return api_run([&] {
        check_in_place(in_place);
        sweep_in_place(face, nullptr, "sweep along a vector", along(v, draft_angle, gap_type));
    });
}

// The two unnamed integers are ignored, and any draft angle other than zero is refused.
outcome api_sw_face_axis(FACE* face, int in_place, const SPAposition& root, const SPAvector& axis, double angle, int,
                         double draft_angle, int, AcisOptions*)
{
    return api_run([&] {
        check_in_place(in_place);
        check_draft(draft_angle, nullptr);
        sweep_in_place(face, nullptr, "sweep about an axis", about(root, axis, angle));
    });
}

outcome api_sw_face_wire(FACE* face, int in_place, BODY* path, double draft_angle, int, AcisOptions*)
{
    return api_run([&] {
        check_in_place(in_place);
        check_draft(draft_angle, nullptr);
        // Null options mean no rails, so following picks the plain pipe. The face's body serves as
        // the frame for the path.
        sweep_in_place(face, nullptr, "sweep along a path",
                       following(path, profile_body(face, "sweep along a path"), nullptr));
    });
}
