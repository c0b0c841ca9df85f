/*
 * Turns the values of a press-brake tool into a flat sheet body in the xz plane, a dimensioned
 * picture of it and a SAT file that carries the values as an attribute. create_tool_profile runs
 * the steps in order: outline, sheet, view, dimensions, picture, attribute, save. The sheet and
 * the dimensions both take their points from place_tool_outline, so they agree on where the tool
 * stands. What the run puts into the document is temporary and is taken out again by a scope
 * guard, on success and on failure alike. The SAT file is written from the body, so whatever it
 * must hold has to hang on the body before the save.
 */
#include "press_brake_tools/tool_profile_builder.h"

#include "model/history/history_step.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/press_brake_tool_attribs.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/atomic_file.h"
#include "platform/services/string_table.h"
#include "press_brake_tools/tool_profile_views.h"
#include "unfold/construction/edge_builders.h"

#include <cmath>
#include <numbers>

namespace press_brake_tools {

namespace {

// Index of the total height H among a die kind's values.
double die_total_height(const ToolValues& values)
{
    // The position of H differs per kind, and the access is unchecked: the list must hold at least
    // five values for die_foot, four for die_single_v and die_chamfered, three for the rest. A
    // punch kind would silently get its third value, so place_tool_outline sorts punches out
    // first.
    switch (values.kind) {
    case ToolKind::die_single_v:
        return values.values[3];
    case ToolKind::die_foot:
        return values.values[4];
    case ToolKind::die_chamfered:
        return values.values[3];
    default:
        return values.values[2];
    }
}

// The header fields this save sets, put back afterwards so that model saves
// and exports keep their own.
class ProfileFileInfo {
public:
    // Must be constructed before the new header is set, because it remembers whatever is current
    // at that moment.
    ProfileFileInfo() : previous_(current_file_info()) {}
    // Restores just the two groups of fields the save changes, on the early returns too.
    ~ProfileFileInfo() { api_set_file_info(FileIdent | FileUnits, previous_); }
    ProfileFileInfo(const ProfileFileInfo&) = delete;
    ProfileFileInfo& operator=(const ProfileFileInfo&) = delete;

private:
    FileInfo previous_;
};

constexpr double profile_degree = std::numbers::pi / 180.0;

// With the first two corners of an angle dimension this puts the text halfway along the first
// flank.
SPAposition profile_middle_of(const SPAposition& a, const SPAposition& b)
{
    return SPAposition((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
}

SPAposition profile_xz_position(double x, double z) { return SPAposition(x, 0.0, z); }

ToolDimension profile_distance_dimension(const SPAposition& a, const SPAposition& b, const SPAposition& text, int kind)
{
    ToolDimension d;
    d.first = a;
    d.second = b;
    d.text = text;
    d.kind = kind;
    return d;
}

// The legs are passed as start and end of the first line, then of the second. Setting angle is
// what makes create_tool_profile call the between-lines function instead of the point-to-point
// one.
ToolDimension profile_angle_dimension(const SPAposition& a1, const SPAposition& a2, const SPAposition& b1,
                                      const SPAposition& b2, const SPAposition& text)
{
    ToolDimension d;
    d.angle = true;
    d.first_leg_start = a1;
    d.first_leg_end = a2;
    d.second_leg_start = b1;
    d.second_leg_end = b2;
    d.text = text;
    return d;
}

// Removes what the build put into the document and the windows: the
// dimensions, and the model's holder of reference dimensions when the build
// made it, so that the model is as the user left it.
class ToolProfileCleanup {
public:
    // Has to be constructed before the first dimension is made: the holder found now decides later
    // whether one that exists at the end is the user's or the build's.
    explicit ToolProfileCleanup(ToolProfileViews& views)
        : views_(views), root_(get_active_smpart_manager()),
          holder_before_(root_ != nullptr ? root_->get_ReferenceDimensionManager() : nullptr)
    {}
    // The order matters: dimensions go first, while their holder and the body still exist, then
    // the holder, then the body leaves the view before it is deleted, and the view closes last.
    ~ToolProfileCleanup()
    {
        for (ENTITY* dimension : dimensions)
            views_.erase_reference_dimension(dimension);
        // A holder that was there before the build is left alone. One the build made is first
        // unhooked from the root, so the root does not keep a pointer to a lost entity.
        if (root_ != nullptr && holder_before_ == nullptr)
            if (ENTITY* made = root_->get_ReferenceDimensionManager())
                (void)api_run([&] {
                    root_->set_ReferenceDimensionManager(nullptr);
                    made->lose();
                });
        // The body stays null when the sheet could not be built; nothing was shown then either.
        if (body != nullptr) {
            if (shown)
                views_.remove_tool_body(body);
            api_delent(body);
        }
        if (shown)
            views_.close_tools_view();
    }
    ToolProfileCleanup(const ToolProfileCleanup&) = delete;
    ToolProfileCleanup& operator=(const ToolProfileCleanup&) = delete;

    // Owned by this guard once assigned: the destructor deletes it, so no caller may delete it as
    // well.
    BODY* body = nullptr;
    // Holds the answer of show_tool_body; when false, the destructor neither removes the body from
    // the view nor closes the view.
    bool shown = false;
    std::vector<ENTITY*> dimensions;

private:
    ToolProfileViews& views_;
    smpart_manager* root_;
    ENTITY* holder_before_;
};

}  // namespace

// Maps the outline's y to z and keeps the point numbering, so indices in the outline's edges
// remain valid. A die is lowered by its total height: with H = 80 its foot at y = 0 goes to z =
// -80 and its top to z = 0. A punch is not shifted and keeps its tip at z = 0.
std::vector<SPAposition> place_tool_outline(const ToolOutline& outline, const ToolValues& values)
{
    const double shift = is_punch_kind(values.kind) ? 0.0 : die_total_height(values);
    std::vector<SPAposition> placed;
    placed.reserve(outline.points.size());
    for (const OutlinePoint& p : outline.points)
        placed.push_back(profile_xz_position(p.x, p.y - shift));
    return placed;
}

// Returns a new body that the caller owns, or null with everything made so far deleted.
BODY* build_tool_profile_sheet(const ToolOutline& outline, const ToolValues& values)
{
    const std::vector<SPAposition> placed = place_tool_outline(outline, values);
    // Counter-clockwise from x towards z is a turn about x cross z, which is (0, -1, 0). With +y
    // each arc would run the other way round its circle.
    const SPAunit_vector arc_normal(0.0, -1.0, 0.0);
    std::vector<EDGE*> edges;
    bool complete = true;
    for (const OutlineEdge& e : outline.edges) {
        const SPAposition& from = placed[static_cast<std::size_t>(e.from)];
        const SPAposition& to = placed[static_cast<std::size_t>(e.to)];
        if (e.arc && (from - to).len() < 1e-8)
            continue;  // a radius of 0: the neighbouring lines meet in a corner
        // An arc is built from its own `from` to its own `to`, even where the chain passes it
        // backwards. Swapping the ends under the same normal would give the rest of the circle
        // instead.
        EDGE* edge = e.arc ? make_arc_edge(placed[static_cast<std::size_t>(e.centre)], from, to, arc_normal)
                           : make_line_edge(from, to);
        if (edge == nullptr) {
            complete = false;
            break;
        }
        edges.push_back(edge);
    }
    BODY* body = nullptr;
    // Until the wire is made the edges are loose and belong to this function, so they are deleted
    // one by one. Afterwards they are part of the body, and deleting the body is enough.
    if (!complete || !api_make_ewire(static_cast<int>(edges.size()), edges.data(), body).ok()) {
        for (EDGE* edge : edges)
            api_delent(edge);
        return nullptr;
    }
    ENTITY_LIST faces;
    // Covering fills the closed wire with a face, and api_body_to_2d makes that face double-sided,
    // as a sheet without thickness needs.
    if (!api_cover_wires(body, nullptr, faces).ok() || !api_body_to_2d(body).ok()) {
        api_delent(body);
        return nullptr;
    }
    return body;
}

// The attribute attaches itself to the body given to its constructor and lives with it, so the
// pointer is not kept. The loops run over the attribute's own array sizes, because punches and
// dies use different numbers of the shared slots.
void attach_tool_attribute(BODY* body, const ToolValues& values)
{
    const ToolAttributeSlots slots = tool_attribute_slots(values);
    if (is_punch_kind(values.kind)) {
        auto* attribute = new attrib_vorazuz_tool_upper(body);
        for (std::size_t i = 0; i < attribute->Dimension.size(); ++i)
            attribute->Dimension[i] = slots.first[i];
        attribute->ShapeCode = static_cast<int>(values.kind);
        for (std::size_t i = 0; i < attribute->Value.size(); ++i)
            attribute->Value[i] = slots.second[i];
    } else {
        auto* attribute = new attrib_vorazuz_tool_lower(body);
        for (std::size_t i = 0; i < attribute->Dimension.size(); ++i)
            attribute->Dimension[i] = slots.first[i];
        attribute->ShapeCode = static_cast<int>(values.kind);
        for (std::size_t i = 0; i < attribute->Value.size(); ++i)
            attribute->Value[i] = slots.second[i];
    }
}

// Returns false for a null body or a refused header without setting a message; `error` may be
// null.
bool save_tool_profile(BODY* body, const std::filesystem::path& path, bool inches, std::string* error)
{
    if (body == nullptr)
        return false;
    // The text is produced completely inside the inner block, so the previous header is back in
    // force before the disk is touched.
    std::string text;
    {
        const ProfileFileInfo keep_header;
        FileInfo info;
        info.set_product_id("Korvane for Windows");
        // The SAT header states millimetres per model unit: in an inch file a length of 2 stands
        // for 50.8 mm. The coordinates themselves are not converted.
        info.set_units(inches ? 25.4 : 1.0);
        if (!api_set_file_info(FileIdent | FileUnits, info).ok())
            return false;
        ENTITY_LIST only;
        only.add(body);
        if (!api_save_entity_list_to_text(only, text).ok()) {
            if (error != nullptr)
                *error = "the profile could not be written as SAT text";
            return false;
        }
    }
    return services::write_file_atomically(path, text, error);
}

// The literal point numbers below are those compute_tool_outline gives each kind, and the indices
// into v follow that kind's value order. Renumbering points or reordering values there means
// changing the matching case here.
std::vector<ToolDimension> tool_profile_dimensions(const ToolOutline& outline, const ToolValues& values, double gap)
{
    const std::vector<SPAposition> P = place_tool_outline(outline, values);
    const auto& v = values.values;
    const auto x = [&](int i) { return P[static_cast<std::size_t>(i)].x(); };
    const auto z = [&](int i) { return P[static_cast<std::size_t>(i)].z(); };
    const auto p = [&](int i) { return P[static_cast<std::size_t>(i)]; };
    const SPAposition origin(0, 0, 0);
    std::vector<ToolDimension> dims;
    // The sharp V opening of a die with shoulder radius R at the point `shoulder`.
    const auto v_opening = [&](double A, double R, int shoulder, double text_z) {
        // Steps back from the rounding's tangent point on the top face to the corner the sharp V
        // would have. For A = 90 and R = 1 the half angle is 67.5 degrees and its tangent 2.414,
        // so the corner lies 0.414 further in: a shoulder at x = 5 gives half = 4.586. With R = 0
        // it is the shoulder itself.
        const double half = x(shoulder) - R / std::tan((A / 2 + 90.0) / 2 * profile_degree);
        return profile_distance_dimension(profile_xz_position(-half, 0), profile_xz_position(half, 0),
                                          profile_xz_position(-half, text_z), 0);
    };
    switch (values.kind) {
    case ToolKind::die_single_v:
        dims.push_back(profile_distance_dimension(p(9), p(8), profile_xz_position(x(9) - gap, z(9)), 1));
        dims.push_back(v_opening(v[0], v[2], 2, gap / 4));
        dims.push_back(profile_angle_dimension(p(4), p(3), p(5), p(6), profile_middle_of(p(3), p(4))));
        break;
    case ToolKind::die_foot:
        dims.push_back(profile_distance_dimension(p(0), p(11), profile_xz_position(x(0) - gap, z(0)), 1));
        dims.push_back(v_opening(v[2], v[0], 5, gap / 4));
        dims.push_back(profile_angle_dimension(p(7), p(6), p(8), p(9), profile_middle_of(p(6), p(7))));
        break;
    case ToolKind::die_u:
        dims.push_back(profile_distance_dimension(p(9), p(8), profile_xz_position(x(9) - gap, z(9)), 1));
        dims.push_back(profile_distance_dimension(p(6), p(3), profile_xz_position(x(6), z(6) + gap / 2), 0));
        break;
    case ToolKind::die_tapered: {
        const double a = v[0] / 2 * profile_degree, T = v[1] * profile_degree, R = v[3], V = v[4];
        // Height of the sharp corner above the upper end of the V flank: the tangent length R /
        // tan((a + T) / 2), reduced by cos(a) to its vertical part. For a V of 60 degrees, T = 30
        // and R = 1 this is 0.866 / 0.577, so zq is z(3) + 1.5.
        const double zq = z(3) + R * std::cos(a) / std::tan((a + T) / 2);
        dims.push_back(
            profile_distance_dimension(p(0), profile_xz_position(x(10), 0), profile_xz_position(x(0) + gap, z(0)), 1));
        dims.push_back(profile_distance_dimension(profile_xz_position(-V / 2, zq), profile_xz_position(V / 2, zq),
                                                  profile_xz_position(-V / 2, zq + gap / 4), 0));
        dims.push_back(profile_angle_dimension(p(4), p(3), p(5), p(6), profile_middle_of(p(3), p(4))));
        break;
    }
    case ToolKind::die_chamfered:
        dims.push_back(profile_distance_dimension(p(0), p(2), profile_xz_position(x(0) + gap, z(0)), 1));
        // The opening is one of this kind's values, so it is centred on the axis directly and
        // needs no v_opening.
        dims.push_back(profile_distance_dimension(profile_xz_position(-v[4] / 2, 0), profile_xz_position(v[4] / 2, 0),
                                                  profile_xz_position(-v[4] / 2, gap), 0));
        dims.push_back(profile_angle_dimension(p(5), p(4), p(6), p(7), profile_middle_of(p(4), p(5))));
        break;
    case ToolKind::die_variable:
        // The text offset grows with the tool here instead of using gap: x(0) = 50 puts it at 55.
        dims.push_back(profile_distance_dimension(p(0), p(5), profile_xz_position(x(0) + 0.1 * x(0), z(0)), 1));
        dims.push_back(profile_distance_dimension(p(6), p(9), profile_xz_position(x(6), z(6) + gap), 0));
        break;
    case ToolKind::punch_swan_neck:
    case ToolKind::punch_swan_neck_rounded: {
        const bool rounded = values.kind == ToolKind::punch_swan_neck_rounded;
        // The two necks store the angle and Xr at different positions but share those of L and Wt.
        // Reading the sharp neck's indices for a rounded one would swap unrelated values.
        const double A = rounded ? v[3] : v[0], Xr = rounded ? v[0] : v[5], L = v[8], Wt = v[9];
        dims.push_back(profile_distance_dimension(origin, p(5), profile_xz_position(-(Wt - Xr + gap), 0), 1));
        // At an angle of 0 the two flanks are parallel and have no angle to show, so only the
        // height remains. The other punch kinds with a tip angle do the same.
        if (A > 0)
            dims.push_back(profile_angle_dimension(p(0), p(1), p(8), p(7), profile_xz_position(0, gap + L)));
        break;
    }
    case ToolKind::punch_offset_tip:
        dims.push_back(profile_distance_dimension(origin, p(3), profile_xz_position(-(v[4] - v[1] + gap), 0), 1));
        if (v[0] > 0)
            dims.push_back(profile_angle_dimension(p(0), p(1), p(5), p(4), profile_xz_position(0, gap + z(1))));
        break;
    case ToolKind::punch_radius: {
        const SPAposition text = profile_xz_position(x(5) - (gap + v[2]), z(5));
        dims.push_back(profile_distance_dimension(origin, p(5), text, 1));
        dims.push_back(profile_distance_dimension(p(5), p(3), text, 1));
        break;
    }
    case ToolKind::punch_shoulder:
        dims.push_back(profile_distance_dimension(origin, p(5), profile_xz_position(-(v[7] + v[6] / 2 + gap), 0), 1));
        if (v[1] > 0)
            dims.push_back(profile_angle_dimension(p(0), p(1), p(9), p(8), profile_xz_position(0, gap + z(1))));
        break;
    case ToolKind::punch_head:
        dims.push_back(profile_distance_dimension(origin, p(5), profile_xz_position(-(v[5] / 2 + gap), 0), 1));
        if (v[0] > 0)
            dims.push_back(profile_angle_dimension(p(0), p(1), p(9), p(8), profile_xz_position(0, gap + z(1))));
        break;
    }
    return dims;
}

std::filesystem::path tool_picture_path(const std::filesystem::path& profile)
{
    // Works on a copy, since replace_extension changes the path in place. A profile "a.sat" gets
    // "a.bmp" beside it, and a name without extension gets ".bmp" added.
    std::filesystem::path picture = profile;
    return picture.replace_extension(".bmp");
}

ToolProfileOutcome create_tool_profile(const ToolProfileRequest& request)
{
    ToolProfileOutcome outcome;
    const auto refused = [&] {
        outcome.result = services::Result::failure(services::load_string(61697));
        return outcome;
    };
    // Checked before the document or a window is touched, so values without an outline leave no
    // trace.
    const std::optional<ToolOutline> outline = compute_tool_outline(request.values);
    if (!outline)
        return refused();
    ToolProfileViews& views = ToolProfileViewsSlot::get();
    // The profile's picture is the program's own work on the user's model,
    // not a step of the user's: nothing of it enters the document's history
    // (Undo, Redo, the mark and the next save stay as they were), and the
    // cleanup takes away everything it made.
    const unrecorded_work apart_from_the_history;
    // Declared after apart_from_the_history and therefore destroyed before it, so the removals
    // also happen while recording is off.
    ToolProfileCleanup cleanup(views);
    cleanup.body = build_tool_profile_sheet(*outline, request.values);
    if (cleanup.body == nullptr)
        return refused();

    // Put on the body before it is shown, and lost again below before the save.
    auto* marker = new entity_type(cleanup.body, tool_creation_model_code);
    cleanup.shown = views.show_tool_body(cleanup.body);
    DimensionsNeighbour& dimensions = NeighbourSlot<DimensionsNeighbour>::get();
    const DimensionPlanePoints xz_plane{SPAposition(0, 0, 0), SPAposition(1, 0, 0), SPAposition(0, 0, 1)};
    constexpr int xz_standard_plane = 2;
    // A dimension that cannot be made is passed over and only lowers the count; it does not stop
    // the picture or the file.
    for (const ToolDimension& d : tool_profile_dimensions(*outline, request.values, request.dimension_gap)) {
        const bool made = d.angle ? dimensions.create_reference_dimension_between_lines_in_plane(
                                        {d.first_leg_start, d.first_leg_end}, {d.second_leg_start, d.second_leg_end},
                                        d.text, xz_plane, 0.0, "<>")
                                  : dimensions.create_reference_dimension(d.first, d.second, d.text, d.kind,
                                                                          xz_standard_plane, 0.0, "<>");
        if (made) {
            if (ENTITY* last = dimensions.last_reference_dimension())
                cleanup.dimensions.push_back(last);
            ++outcome.dimensions_made;
        }
    }
    // Without a shown body there is nothing to capture. A missing picture is reported in
    // picture_written alone, and the tool file is still written.
    if (cleanup.shown)
        outcome.picture_written =
            views.save_tool_picture(tool_picture_path(request.path), tool_picture_width, tool_picture_height);
    // The marker belongs to the view only: the file keeps the tool attribute.
    marker->lose();
    attach_tool_attribute(cleanup.body, request.values);
    std::string error;
    if (!save_tool_profile(cleanup.body, request.path, request.inches, &error)) {
        outcome.result = services::Result::failure("The tool file " + request.path.filename().string() +
                                                   " could not be written: " + error);
        return outcome;
    }
    return outcome;
}

}  // namespace press_brake_tools
