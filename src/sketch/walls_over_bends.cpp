#include "sketch/walls_over_bends.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "features/flange_bend_feature.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/services/number_text.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_outline_gate.h"
#include "sketch/sketch_plane.h"

namespace {

constexpr double same_length = 1e-9;
// A far edge or bend shorter than this, or turned back, leaves no wall.
constexpr double least_wall_width = 1e-6;
// A flange needs a straight part longer than nothing beyond its bend.
constexpr double least_straight_part = 1e-8;
// A wall on another wall's edge follows that wall's new width in the next
// round; chains of walls on walls end long before this.
constexpr int most_rounds = 8;

struct FarEdge {
    SPAposition from;
    SPAposition to;
    flange_bend_feature* bend = nullptr;
    double length() const { return (to - from).len(); }
};

// The far edge a flat stands on: from its origin corner to the corner its
// x axis points at, both corners of one flange bend's zone. None otherwise.
bool far_edge_under(const flat_object* flat, FarEdge& edge)
{
    const VERTEX_REFERENCE origin = flat->get_OriginReference();
    const VERTEX_REFERENCE axis = flat->get_AxisDirectionReference();
    const flat_object* zone = origin.get_FlatObject();
    if (zone == nullptr || axis.get_FlatObject() != zone || !is_bend_object(zone) ||
        !is_flange_bend_feature(zone->get_OwningFeature()))
        return false;
    if (origin.get_Position(edge.from) == VERTEX_REFERENCE::not_found ||
        axis.get_Position(edge.to) == VERTEX_REFERENCE::not_found)
        return false;
    edge.bend = static_cast<flange_bend_feature*>(zone->get_OwningFeature());
    return true;
}

// The sketch's corner in its flat's reference frame: origin at the bend's
// far corner at the edge's end, x along the far edge.
SPAposition in_frame(const sketch_feature* sketch, int vertex)
{
    return sketch->get_VertexPosition(vertex) * sketch->get_FlatObject()->get_ReferenceTransf().inverse();
}

bool at(const SPAposition& p, double x, double y)
{
    return std::fabs(p.x() - x) <= same_length && std::fabs(p.y() - y) <= same_length;
}

bool valid(const entity_qvl* e) { return e != nullptr && !e->is_lost() && e->get_Invalid() == 0; }

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

struct Wall {
    sketch_feature* sketch = nullptr;
    flange_bend_feature* bend = nullptr;
    double width = 0.0;   // the far edge's length as the wall last spanned it
    SPAvector along;      // the far edge, when noted
    SPAvector bend_edge;  // the bend's edge (after its insets), when noted
    SPAtransf frame;      // the wall's reference frame, when noted
};

// A four-cornered sketch on a flange bend's far edge whose base spans it
// (corners 0 and 1 on the bend's far corners, 2 and 3 straight above them).
bool wall_over_bend(sketch_feature* sketch, Wall& wall)
{
    const flat_object* flat = sketch->get_FlatObject();
    FarEdge edge;
    if (flat == nullptr || !valid(sketch) || sketch->get_VertexCount() != 4 || !far_edge_under(flat, edge) ||
        !valid(edge.bend))
        return false;
    const double width = edge.length();
    const double height = in_frame(sketch, 3).y();
    if (!at(in_frame(sketch, 0), 0.0, 0.0) || !at(in_frame(sketch, 1), width, 0.0) ||
        !at(in_frame(sketch, 2), width, height) || !at(in_frame(sketch, 3), 0.0, height))
        return false;
    wall = {sketch,
            edge.bend,
            width,
            edge.to - edge.from,
            edge.bend->get_EndPosition() - edge.bend->get_StartPosition(),
            flat->get_ReferenceTransf()};
    return true;
}

// Whether the vector still runs the way it ran, longer than nothing.
bool keeps_length(const SPAvector& now, const SPAvector& noted)
{
    const double noted_length = noted.len();
    return noted_length > 0.0 && (now % noted) / noted_length > least_wall_width;
}

class WallsOverBends : public NotedWalls {
public:
    explicit WallsOverBends(smpart* part);
    WallsFitted fit() override;

private:
    // Why a noted wall can no longer stand over its bend, or a noted
    // length line finds no straight wall; empty when none.
    std::string refusal() const;
    static std::string wall_refusal(const Wall& wall);
    static std::string length_refusal(const offset_line_bend_xy& line);
    // The far side (corners 1 and 2) moved along the base by the change of
    // the far edge, its arcs with it, each point moved recorded to where it
    // stands in the frame noted.
    static bool move_far_side(Wall& wall, double length);

    smpart* part_;
    std::vector<Wall> walls_;
    std::vector<offset_line_bend_xy*> length_lines_;
};

WallsOverBends::WallsOverBends(smpart* part) : part_(part)
{
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (is_sketch_feature(f)) {
            Wall wall;
            if (wall_over_bend(static_cast<sketch_feature*>(f), wall))
                walls_.push_back(wall);
        } else if (is_sketch_plane(f) && valid(f)) {
            for (construction_entity* e : static_cast<sketch_plane*>(f)->get_ConstructionEntities()) {
                if (!is_offset_line_bend_xy(e))
                    continue;
                auto* line = static_cast<offset_line_bend_xy*>(e);
                if (valid(line) && line->is_Measured() && line->get_FlatLength() > least_straight_part &&
                    valid(line->get_SourceFlangeBendFeature()))
                    length_lines_.push_back(line);
            }
        }
    }
}

std::string WallsOverBends::wall_refusal(const Wall& wall)
{
    // Erased with its flange (or with the part): nothing stands there.
    if (wall.sketch->is_lost() || wall.bend->is_lost())
        return {};
    const std::string cannot = "The wall " + quoted(wall.sketch->get_FeatureName()) +
                               " can no longer stand over its bend " + quoted(wall.bend->get_FeatureName()) + ": ";
    const SPAvector bend_edge = wall.bend->get_EndPosition() - wall.bend->get_StartPosition();
    if (!keeps_length(bend_edge, wall.bend_edge))
        return cannot + "the change leaves the bend no length.";
    FarEdge edge;
    if (!valid(wall.bend) || !far_edge_under(wall.sketch->get_FlatObject(), edge))
        return cannot + "the bend cannot be rebuilt.";
    if (!keeps_length(edge.to - edge.from, wall.along))
        return cannot + "the change leaves the bend's far edge no length.";
    return {};
}

std::string WallsOverBends::length_refusal(const offset_line_bend_xy& line)
{
    const flange_bend_feature* bend = line.get_SourceFlangeBendFeature();
    if (line.is_lost() || bend == nullptr || bend->is_lost())
        return {};
    if (valid(&line) && line.is_Measured() && line.get_FlatLength() > least_straight_part)
        return {};
    return "The flange on the bend " + quoted(bend->get_FeatureName()) + " would keep no straight wall: its length " +
           services::ddx_double_to_text(std::fabs(line.get_Distance())) + " would not reach beyond the bend.";
}

std::string WallsOverBends::refusal() const
{
    for (const Wall& wall : walls_)
        if (std::string why = wall_refusal(wall); !why.empty())
            return why;
    for (const offset_line_bend_xy* line : length_lines_)
        if (std::string why = length_refusal(*line); !why.empty())
            return why;
    return {};
}

bool WallsOverBends::move_far_side(Wall& wall, double length)
{
    sketch_feature* sketch = wall.sketch;
    const SPAtransf to_sketch = sketch->get_FlatObject()->get_ReferenceTransf();
    // The frame the wall stood in when noted: an undo or redo sets the
    // corners before its regeneration moves the frame.
    const SPAtransf back_to_noted_frame = (wall.frame.inverse() * to_sketch).inverse();
    // An arc between the far corners goes along whole; one from a far
    // corner to a near one follows its ends, keeping its radius and side.
    // The shift is judged whole, as every change of an outline is
    // (shift_Vertices), and recorded whole: the outline before, and the
    // outline after in the frame noted.
    const SketchOutline before = sketch->get_Outline();
    if (!sketch->shift_Vertices({1, 2}, SPAvector(length - wall.width, 0.0, 0.0) * to_sketch))
        return false;
    wall.width = length;
    if (!sketch->apply_to_Body())
        return false;
    // Measured anew, so that a regeneration which solves the sketch from
    // its dimensions finds the new corners there, not the old.
    sketch->update_VertexDimensions();
    record_outline_change(*sketch, before, nullptr, back_to_noted_frame);
    return true;
}

WallsFitted WallsOverBends::fit()
{
    WallsFitted fitted;
    const auto refused = [&fitted](std::string why) {
        fitted.refusal = std::move(why);
        return fitted;
    };
    for (int round = 0; round < most_rounds; ++round) {
        if (std::string why = refusal(); !why.empty())
            return refused(std::move(why));
        std::vector<Wall*> moved;
        for (Wall& wall : walls_) {
            FarEdge edge;
            if (!valid(wall.sketch) || !far_edge_under(wall.sketch->get_FlatObject(), edge) ||
                std::fabs(edge.length() - wall.width) <= same_length)
                continue;
            if (!move_far_side(wall, edge.length()))
                return refused("The wall " + quoted(wall.sketch->get_FeatureName()) + " cannot take the length " +
                               services::ddx_double_to_text(edge.length()) + " of its bend " +
                               quoted(wall.bend->get_FeatureName()) + ".");
            moved.push_back(&wall);
        }
        if (moved.empty())
            return fitted;
        for (Wall* wall : moved) {
            // What the wall's rebuild meets is the part's as it now stands.
            for (std::string& met : regenerate_part(part_, wall->sketch).messages)
                if (std::find(fitted.messages.begin(), fitted.messages.end(), met) == fitted.messages.end())
                    fitted.messages.push_back(std::move(met));
            if (!valid(wall->sketch))
                return refused("The wall " + quoted(wall->sketch->get_FeatureName()) +
                               " cannot be rebuilt over its bend " + quoted(wall->bend->get_FeatureName()) + ".");
            wall->sketch->update_VertexDimensions();
        }
    }
    return fitted;
}

}  // namespace

std::unique_ptr<NotedWalls> WallsOverBendsAnswer::note_walls(smpart* part)
{
    if (part == nullptr)
        return nullptr;
    return std::make_unique<WallsOverBends>(part);
}
