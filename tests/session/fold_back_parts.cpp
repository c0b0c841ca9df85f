/*
 * Builds bent solids directly with the kernel, takes each through a STEP file into an unfolded
 * part, and measures bodies for comparison. A case holds only a recipe; the UsersRoad constructor
 * runs it, exports the result, reopens the file and unfolds from the face at the point that came
 * with the solid. Steps run in a fixed order, and the first one to fail leaves its reason in
 * failure_ and ends the road, so failure() has to be read before part() is used.
 */
#include "fold_back_parts.h"

#include <algorithm>
#include <numbers>

#include "exchange/export/sat_export.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "session/translator_location.h"
#include "unfold_workflow/unfold_service.h"

namespace fold_back {

MadeSolid make_profile_part(const SheetPartShape& shape)
{
    const SheetPart made = make_sheet_part(shape);
    // Without probes the point falls back to the origin.
    return {made.body, made.right_skin_probes.empty() ? SPAposition() : made.right_skin_probes.front()};
}

namespace {

constexpr double walled_base_length = 80.0;
constexpr double walled_base_width = 60.0;
constexpr double walled_base_overlap = 10.0;  // of the profile's first leg, inside the base

// The profile part lies in x-z, its first leg from x = 0 along +x on the
// mid-plane z = 0, swept along +y: turned about z so that its first leg
// runs outwards across the edge and its sweep along the edge, and moved so
// that the leg's start lies in the base, on the base's mid-plane.
BODY* wall_on_edge(const SheetPartShape& profile, double turn, const SPAvector& shift)
{
    BODY* wall = make_sheet_part(profile).body;
    if (wall == nullptr)
        return nullptr;
    // The turn comes first and the shift second, so shifts are given in the base's own coordinates
    // and are not turned themselves.
    const SPAtransf placed = rotate_transf(turn, SPAvector(0.0, 0.0, 1.0)) * translate_transf(shift);
    if (!api_apply_transf(wall, placed).ok()) {
        // The caller gets only null, so the body has to be deleted here.
        api_delent(wall);
        return nullptr;
    }
    return wall;
}

}  // namespace

// `legs` must not be empty, as its first entry is overwritten. On failure the half-built base is
// deleted and the returned body is null.
MadeSolid make_walled_base(const std::vector<double>& legs, const std::vector<double>& bend_angles,
                           double relief_radius)
{
    const double t = 2.0;
    const double a = walled_base_overlap;
    const double hl = walled_base_length / 2.0;
    const double hw = walled_base_width / 2.0;
    BODY* base = nullptr;
    if (!api_solid_block(SPAposition(-hl, -hw, 0.0), SPAposition(hl, hw, t), base).ok())
        return {};
    struct edge_wall {
        double length;
        double turn;
        SPAvector shift;
    };
    const double quarter = std::numbers::pi / 2.0;
    // First row: the turn by -90 degrees sends the leg along -y and the sweep along +x. From (-40,
    // -20, 1) the leg therefore runs from y = -20 to the edge at y = -30, and the sweep from x =
    // -40 to 40. The height t / 2 = 1 puts the leg's skins at z = 0 and 2, flush with the base's.
    const edge_wall walls[] = {
        {walled_base_length, -quarter, SPAvector(-hl, -hw + a, t / 2.0)},
        {walled_base_width, 0.0, SPAvector(hl - a, -hw, t / 2.0)},
        {walled_base_length, quarter, SPAvector(hl, hw - a, t / 2.0)},
        {walled_base_width, 2.0 * quarter, SPAvector(-hl + a, hw, t / 2.0)},
    };
    for (const edge_wall& w : walls) {
        SheetPartShape profile;
        profile.thickness = t;
        profile.inner_radius = 3.0;
        profile.width = w.length;
        profile.legs = legs;
        // The callers' first leg, 0.0 in the cases below, is only a placeholder: the overlap
        // replaces it, so the bend starts exactly at the base's edge.
        profile.legs.front() = a;
        profile.bend_angles = bend_angles;
        BODY* wall = wall_on_edge(profile, w.turn, w.shift);
        if (wall == nullptr || !api_unite(wall, base).ok()) {
            api_delent(base);
            return {};
        }
    }
    if (relief_radius > 0.0)
        for (const double x : {-hl, hl})
            for (const double y : {-hw, hw}) {
                // The cylinder reaches 1 beyond both skins, from z = -1 to 3, so that its end
                // faces do not coincide with the base's.
                BODY* relief = nullptr;
                if (!api_solid_cylinder_cone(SPAposition(x, y, -1.0), SPAposition(x, y, t + 1.0), relief_radius,
                                             relief_radius, relief_radius, nullptr, relief)
                         .ok() ||
                    !api_subtract(relief, base).ok()) {
                    api_delent(base);
                    return {};
                }
            }
    // The walls' first legs leave seams in the base's skins.
    (void)api_clean_body(base);
    // The block starts at z = 0, so the origin is the middle of its underside.
    return {base, SPAposition(0.0, 0.0, 0.0)};
}

std::vector<FoldBackCase> fold_back_cases()
{
    SheetPartShape bracket;
    bracket.legs = {50.0, 30.0};
    bracket.bend_angles = {std::numbers::pi / 2.0};
    bracket.holes = {{0, 15.0, 10.0, 2.5}, {0, 35.0, 30.0, 2.5}};

    SheetPartShape z;
    z.legs = {30.0, 40.0, 25.0};
    z.bend_angles = {std::numbers::pi / 2.0, -std::numbers::pi / 4.0};

    const double quarter = std::numbers::pi / 2.0;
    // The lambdas capture by value because they outlive this function's locals. No body exists
    // until make() is called, so skipping a case leaves nothing to delete.
    return {
        {"bracket", [bracket] { return make_profile_part(bracket); }, 2},
        {"z", [z] { return make_profile_part(z); }, 3},
        {"tray",
         [quarter] {
             return make_walled_base({0.0, 25.0}, {quarter}, 2.5);
         },
         7},
        {"box",
         [quarter] {
             // Up 30, outwards 12, down 8: three bends on each of four walls give the 12.
             return make_walled_base({0.0, 30.0, 12.0, 8.0}, {quarter, -quarter, -quarter}, 0.0);
         },
         23},
        {"staircase", [] { return make_profile_part(staircase_shape(40)); }, 80},
    };
}

UsersRoad::UsersRoad(const FoldBackCase& road_case, const std::filesystem::path& folder)
{
    const MadeSolid made = road_case.make();
    if (made.body == nullptr) {
        failure_ = "the kernel did not make the part";
        return;
    }
    ENTITY_LIST list;
    list.add(made.body);
    const std::filesystem::path step = folder / (road_case.name + ".step");
    exchange::TranslatorExport how;
    how.program = session::translator_program();
    const outcome written = exchange::api_qvl_export_with_translator(list, step, how);
    // Deleted before the outcome is checked, so both paths free it. Only the point in `made` is
    // used afterwards.
    api_delent(made.body);
    if (!written.ok()) {
        failure_ = "STEP export: " + written.message();
        return;
    }
    const services::Result open = session::open_part(step, opened_);
    // Exactly one body is required, since the face is looked up on the first one and imported()
    // returns it.
    if (!open.ok() || opened_.root == nullptr || opened_.bodies.size() != 1) {
        failure_ = "open: " + open.message();
        return;
    }
    active_ = std::make_unique<session::ActiveModelRoot>(opened_.root);
    unfold_workflow::UnfoldService unfold;
    unfold.SetModelRoot(opened_.root);
    // The point was taken on the solid before export and is looked up on the reopened body, which
    // relies on STEP keeping the position. Unfold() then works on this same service, so the pick
    // has to precede it.
    const unfold_workflow::FaceAnalysis analysis =
        unfold.PickFace(face_at(opened_.bodies.front(), made.base_underside));
    if (!analysis.analysed) {
        failure_ = "analysis: " + analysis.message;
        return;
    }
    const unfold_workflow::UnfoldBuildResult built = unfold.Unfold();
    if (built.part == nullptr) {
        failure_ = "unfold: " + built.result.message();
        return;
    }
    part_ = built.part;
    notice_ = built.notice;
}

UsersRoad::~UsersRoad()
{
    // active_ was made from opened_.root, so it goes before the part is closed; left to member
    // destruction it would outlive the close.
    active_.reset();
    session::close_part(opened_);
}

// A null body measures as all zeros.
SolidMeasure measure_solid(BODY* body)
{
    SolidMeasure measure;
    if (body == nullptr)
        return measure;
    (void)api_body_volume(body, measure.volume);
    ENTITY_LIST list;
    list.add(body);
    SPAposition low;
    SPAposition high;
    if (api_get_entity_box(list, low, high).ok())
        measure.sides = {high.x() - low.x(), high.y() - low.y(), high.z() - low.z()};
    // Sorting makes the sides independent of a quarter turn: 80 x 60 x 27 and 60 x 80 x 27 both
    // give {27, 60, 80}. It also puts the longest side last, where the tests take their tolerance
    // from.
    std::ranges::sort(measure.sides);
    ENTITY_LIST faces;
    if (api_get_faces(body, faces).ok())
        measure.faces = faces.count();
    return measure;
}

}  // namespace fold_back
