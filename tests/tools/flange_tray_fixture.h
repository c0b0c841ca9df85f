#pragma once
// A tray of four flanges on a 100 x 60 x 2 plate (inner radius 2, each
// flange 30 long over its whole edge, relief "None", align "Outside"), made
// in the harness's model, and the edits the Bend panel, the Relief panel and
// a bend's "Edit Dimension" make on it: each records its changes as one
// undo step and regenerates the part from the feature. What a tray must
// look like after them: every wall over its bend, and the closed form of
// its volume.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "body_extent.h"
#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "features/relief_feature.h"
#include "features/relief_profile.h"
#include "flange_angle_typed.h"
#include "flange_plate_edges.h"
#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_feature.h"
#include "text_differences.h"
#include "tool_harness.h"
#include "tray_closed_form.h"
#include "tools/flange_creation.h"

// Named, so that the unity build's other files in this program keep their
// own short names (sheet, D, top ...).
namespace flange_tray {

using test_support::extent_along;

constexpr double tray_length = 100.0;
constexpr double tray_width = 60.0;
constexpr double sheet = 2.0;
constexpr double first_radius = 2.0;
constexpr double first_setback = first_radius + sheet;
// The flat height every wall was made with: 30 less the r + t its bend took.
constexpr double wall_height = 30.0 - first_setback;

// The flanges in the order they are made; the top and bottom edges run
// along x, the sides along y.
enum Flange { top, left, bottom, right };

constexpr int bend_radius_id = 4;
constexpr int relief_align_id = 52;

struct Edit {
    enum Kind { radius, relief_depth } kind;
    Flange flange;
    double value;
};

// A plate length x width, its corner at the origin, of a new part of the
// sheet (inner radius 2) in the model, regenerated.
inline flat_feature* make_plate(smpart_manager* root, smpart*& part, double length, double width)
{
    register_feature_classes();
    flat_feature* plate = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, sheet, first_radius, "").ok());
    EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
    EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0.0, 0.0, length, width)).ok());
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    return plate;
}

// A plate of the closed outline through the corners (counter-clockwise),
// of a new part of the sheet in the model, regenerated.
inline flat_feature* make_outline_plate(smpart_manager* root, smpart*& part, const std::vector<SPAposition>& corners)
{
    register_feature_classes();
    flat_feature* plate = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, sheet, first_radius, "").ok());
    EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
    EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    std::vector<EDGE*> sides;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EDGE* side = nullptr;
        EXPECT_TRUE(api_curve_line(corners[i], corners[(i + 1) % corners.size()], side).ok());
        sides.push_back(side);
    }
    EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(sides).ok());
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    return plate;
}

// The edge of the flat's solid between the two points (either way round),
// as the user picks it.
inline EDGE* solid_edge_between(const flat_object* flat, double x1, double y1, double x2, double y2)
{
    const auto at = [](const SPAposition& p, double x, double y) {
        return std::fabs(p.x() - x) < 1e-6 && std::fabs(p.y() - y) < 1e-6;
    };
    for (EDGE* edge : flange_plate_edges::edges_of(flat->get_Body3D())) {
        const SPAposition a = edge->start()->position(), b = edge->end()->position();
        if (std::fabs(a.z() - b.z()) < 1e-9 && ((at(a, x1, y1) && at(b, x2, y2)) || (at(a, x2, y2) && at(b, x1, y1))))
            return edge;
    }
    return nullptr;
}

// A right-angled flange 30 long on the flat, measured along the flange,
// over its whole edge: relief "None", align "Outside". The edge is the
// caller's to set.
inline flange_creation::Request outside_flange_request(flat_object* flat)
{
    flange_creation::Request request;
    request.flat = flat;
    request.angle_degrees = 90.0;
    request.flat_length = 30.0;
    request.length_method = 2;
    request.relief_method = flange_creation::relief_none;
    request.align_method = flange_creation::align_outside;
    return request;
}

// The request asks for a flange 60 wide in the middle of its edge, its
// relief of the method with a gap of 2 and slots 2 deeper than the relief.
inline void ask_middle_flange_with_slots(flange_creation::Request& request, int relief_method)
{
    request.relief_method = relief_method;
    request.position_mode = 1;
    request.first = 60.0;
    request.relief_gap = 2.0;
    request.relief_depth = 2.0;
}

// A 100 x 60 plate of a part of its own, and the request for a flange as
// outside_flange_request gives it over the plate's top edge: y 60, from
// (100, 60) to (0, 60).
class PlateTopEdge : public ::testing::Test {
protected:
    static constexpr double plate_length = 100.0;
    static constexpr double plate_width = 60.0;

    PlateTopEdge()
    {
        plate = make_plate(harness.root(), part, plate_length, plate_width);
        request = outside_flange_request(plate->get_FlatObject());
        EXPECT_TRUE(find_vertex_reference_at(request.flat, SPAposition(plate_length, plate_width, 0.0), request.start));
        EXPECT_TRUE(find_vertex_reference_at(request.flat, SPAposition(0.0, plate_width, 0.0), request.end));
    }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    flange_creation::Request request;
};

class FlangeTray : public ::testing::Test {
protected:
    FlangeTray()
    {
        plate = make_plate(harness.root(), part, tray_length, tray_width);
        request = outside_flange_request(plate->get_FlatObject());
        // Each edge from the corner the relief before it left.
        const double D = first_setback;
        flange(tray_length, tray_width, 0.0, tray_width);
        flange(0.0, tray_width - D, 0.0, 0.0);
        flange(D, 0.0, tray_length, 0.0);
        flange(tray_length, D, tray_length, tray_width - D);
    }

    void flange(double x1, double y1, double x2, double y2)
    {
        EXPECT_TRUE(find_vertex_reference_at(request.flat, SPAposition(x1, y1, 0.0), request.start));
        EXPECT_TRUE(find_vertex_reference_at(request.flat, SPAposition(x2, y2, 0.0), request.end));
        made.push_back(flange_creation::apply(request));
        EXPECT_TRUE(made.back().ok) << made.back().why;
    }

    // The Bend panel's Apply with a new radius typed.
    RegenerationResult edit_radius(Flange which, double radius)
    {
        flange_bend_feature* bend = made[which].bend;
        const double old_radius = bend->get_DoubleParameter(bend_radius_id);
        record_delta_state_event();
        double taken = 0.0;
        EXPECT_TRUE(bend->set_DoubleParameter(bend_radius_id, radius, taken, 0));
        record_change_double_event(bend, bend_radius_id, old_radius, taken);
        return regenerate_part(part, bend);
    }

    // The Relief panel's Apply with align "Distance" and the depth typed.
    RegenerationResult edit_relief_depth(Flange which, double depth)
    {
        relief_feature* relief = made[which].relief;
        const int old_align = relief->get_Align();
        const double old_depth = relief->get_DoubleParameter(relief_profile::depth_id);
        record_delta_state_event();
        double taken = 0.0;
        int taken_align = 0;
        relief->set_DoubleParameter(relief_profile::depth_id, depth, taken, 1);
        relief->set_IntegerParameter(relief_align_id, relief_profile::distance, taken_align, 0);
        if (old_align != relief->get_Align())
            record_change_integer_event(relief, relief_align_id, old_align, relief->get_Align());
        record_change_double_event(relief, relief_profile::depth_id, old_depth, taken);
        return regenerate_part(part, relief);
    }

    // The bend's "Edit Dimension" with the angle typed into its Edit Angle;
    // what the user was told goes into typed.told.
    void edit_angle(Flange which, double degrees, FlangeAngleTyped& typed)
    {
        typed.typed = degrees;
        ScopedNeighbour<DialogsNeighbour> dialogs(&typed);
        EXPECT_TRUE(made[which].bend->on_context_menu_command(nullptr, flange_bend_feature::cmd_edit_dimension));
    }

    // What the model was before an edit, to see that a refused one left it so.
    struct Before {
        std::string text;
        int markers = 0;
        event_qvl* newest = nullptr;
    };
    Before before_edit() const
    {
        return {harness.model_text(), harness.undo_markers(), harness.history()->get_LastAddedUndoEvent()};
    }
    // A refused edit added no step and left nothing to redo; the model
    // saves to exactly the text it saved before.
    void expect_left_as_it_was(const Before& before) const
    {
        EXPECT_EQ(harness.undo_markers(), before.markers);
        EXPECT_EQ(harness.history()->get_LastAddedUndoEvent(), before.newest);
        EXPECT_EQ(harness.history()->get_FirstRedoEvent(), nullptr) << "nothing to redo";
        const std::string after = harness.model_text();
        EXPECT_TRUE(after == before.text) << test_support::differing_lines(after, before.text);
    }

    RegenerationResult apply(const Edit& edit)
    {
        return edit.kind == Edit::radius ? edit_radius(edit.flange, edit.value)
                                         : edit_relief_depth(edit.flange, edit.value);
    }

    // The wall spans its bend along the edge, and the bend line keeps its
    // ends (which its construction line on the plate's plane shows, and the
    // file saves) at the middles of the zone's ends, whichever way the zone
    // moved last.
    void expect_wall_over_bend(int i)
    {
        BODY* wall_body = made[i].sketch->get_FlatObject()->get_Body3D();
        BODY* bend_body = made[i].bend->get_BendObject()->get_Body3D();
        ASSERT_NE(wall_body, nullptr);
        ASSERT_NE(bend_body, nullptr);
        const int along = i % 2 == 0 ? 0 : 1;
        const auto wall = extent_along(wall_body, along);
        const auto bend = extent_along(bend_body, along);
        EXPECT_GE(wall.first, bend.first - 1e-9);
        EXPECT_LE(wall.second, bend.second + 1e-9);
        EXPECT_NEAR(wall.second - wall.first, bend.second - bend.first, 1e-9);
        const bend_line* line = made[i].bend->get_BendObject()->get_FirstBendLine();
        ASSERT_NE(line, nullptr);
        const std::array<SPAposition, 4>& c = made[i].bend->get_Corners();
        SPAposition first, second;
        line->get_EndPositions(first, second);
        EXPECT_NEAR((first - (c[0] + (c[1] - c[0]) / 2.0)).len(), 0.0, 1e-9);
        EXPECT_NEAR((second - (c[2] + (c[3] - c[2]) / 2.0)).len(), 0.0, 1e-9);
    }

    // Every wall over its bend, standing upright its flat height above it.
    void expect_walls_over_bends(const char* when)
    {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(when) + ", flange " + std::to_string(i));
            expect_wall_over_bend(i);
            const auto up = extent_along(made[i].sketch->get_FlatObject()->get_Body3D(), 2);
            EXPECT_NEAR(up.second - up.first, wall_height, 1e-9);
        }
    }

    double volume() const { return test_support::united_solid_volume(part); }

    static double closed_form(const std::array<double, 4>& D, const std::array<double, 4>& r,
                              const std::array<double, 4>& angle = test_support::right_angled_tray)
    {
        return test_support::tray_closed_form({tray_length, tray_width, sheet, wall_height}, D, r, angle);
    }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    flange_creation::Request request;
    std::vector<flange_creation::Result> made;
};

}  // namespace flange_tray
