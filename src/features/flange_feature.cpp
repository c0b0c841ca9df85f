/*
 * Drives a flange of up to three flat objects (first flat, bend zone, second flat) from one set of
 * stored extensions, lengths, sides, a radius and an angle. Setting a parameter stores it and
 * hands a few values on to the objects; regenerate_placement then places each object, moves its
 * corners and builds its flat body, and regenerate_alignment lays the solids in place.
 * regenerate_end calls update_display, which works out frame, outline, handles and dimension rows
 * in that order. Any of the three links may be null. Lifecycle and dependency calls go to the
 * objects first and to the base feature last.
 */
#include "features/flange_feature.h"

#include "features/flange_display_seam.h"
#include "features/owned_object.h"
#include "features/relief_feature.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/edge_vertex_changes.h"
#include "model/part/smpart.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

using namespace features_detail;
namespace fo = flange_outline;

auto flange_feature::own_links()
{
    return link_table<flange_feature>(model_link(&flange_feature::flat1_, "get_Flat1Object"),
                                      model_link(&flange_feature::bend_, "get_RadiusObject"),
                                      model_link(&flange_feature::flat2_, "get_Flat2Object"));
}

auto flange_feature::own_fields()
{
    using F = flange_feature;
    // The frame, outline, handles and dimension rows are not recorded, since update_display
    // derives them from these values. limit_Read stands last because it works on members that the
    // entries above it fill.
    return model_record<F>(
        record_real(&F::flat1_start_extension_, "Flat1 Start Extension"),
        record_real(&F::flat1_end_extension_, "Flat1 End Extension"), record_real(&F::flat1_width_, "Flat1 Width"),
        record_real(&F::inner_radius_, "Inner Radius"), record_real(&F::angle_, "Angle"),
        record_real(&F::bend_start_extension_, "Bend Start Extension"),
        record_real(&F::bend_end_extension_, "Bend End Extension"), record_int(&F::bend_side_mode_, "Bend Side Mode"),
        record_real(&F::bend_start_side_, "Bend Start Side"), record_real(&F::bend_end_side_, "Bend End Side"),
        record_real(&F::flat2_start_extension_, "Flat2 Start Extension"),
        record_real(&F::flat2_end_extension_, "Flat2 End Extension"), record_real(&F::flat2_length_, "Flat2 Length"),
        record_int(&F::flat2_side_mode_, "Flat2 Side Mode"), record_real(&F::flat2_start_side_, "Flat2 Start Side"),
        record_real(&F::flat2_end_side_, "Flat2 End Side"), record_flag(&F::use_flat1_, "Flat1"),
        record_flag(&F::use_bend_, "Bend"), record_flag(&F::use_flat2_, "Flat2"), record_link(&F::flat1_),
        record_link(&F::bend_), record_link(&F::flat2_), record_int(&F::handle_mode_, "Handle Mode"),
        record_flag(&F::dimensions_in_use_, "Dimensions In Use"), record_int_array(&F::dimension_flags_),
        record_hook(nullptr, &F::limit_Read));
}

KERNEL_ENTITY_DEF_RECORD(flange_feature, "flange_feature")

namespace {

// Used by get_InnerRadius when the flange has no radius of its own and belongs to no part.
constexpr double default_radius_without_part = 2.0;
// Stands in for the bend zone's width when the outline is drawn without a bend, or with one that
// cannot give its allowance.
constexpr double allowance_without_bend = 4.0;

// Which part of the flange a parameter belongs to: 1 first flat, 2 bend
// zone, 3 second flat, 0 none of the flange's.
int part_of_parameter(ParameterId id)
{
    // These tests lean on the order of the ids: a parameter numbered outside its group's first and
    // last id would give 0, and set_DoubleParameter would pass it to the base feature.
    if (id >= fo::flat1_width && id <= fo::flat1_end_extension)
        return 1;
    if (id >= fo::inner_radius && id <= fo::bend_end_side)
        return 2;
    if (id >= fo::flat2_length && id <= fo::flat2_end_side)
        return 3;
    return 0;
}

SPAposition middle(const fo::Line& l) { return l.start + (l.end - l.start) / 2.0; }

}  // namespace

flange_feature::flange_feature(smpart* part, std::string name) : feature(part, std::move(name))
{
    set_StateBit0(true);
}

void flange_feature::limit_Read(int /*version*/)
{
    // The limits are applied to a copy and three values are taken back. A limit on another value
    // takes effect only if that value is copied back here too.
    fo::Values v = get_Values();
    fo::limit_read_values(v);
    flat1_width_ = v.flat1_width;
    flat2_length_ = v.flat2_length;
    angle_ = v.angle;
    // Any flag other than zero becomes 1, so a stored 5 or -1 reads as shown.
    for (int& f : dimension_flags_)
        f = f != 0 ? 1 : 0;
}

// Takes over just the derived display state, so that a copy has an outline and handles before its
// own first update_display. The recorded parameters and the object links are not handled here.
void flange_feature::copy_fields(const flange_feature& from)
{
    outline_valid_ = from.outline_valid_;
    thickness_ = from.thickness_;
    frame_ = from.frame_;
    outline_ = from.outline_;
    handles_ = from.handles_;
    dimension_rows_ = from.dimension_rows_;
}

void flange_feature::set_Objects(flat_object* flat1, bend_object* bend, flat_object* flat2)
{
    set_field(flat1_, flat1);
    set_field(bend_, bend);
    set_field(flat2_, flat2);
    // The cast gives the braced list a single element type, flat_object*, without which the loop
    // could not deduce it. The other loops over the three objects do the same.
    for (flat_object* o : {flat1, static_cast<flat_object*>(bend), flat2})
        if (o != nullptr)
            o->set_OwningFeature(this);
}

// These flags decide which parameters can be set and which handles are placed. Regeneration goes
// by the object links instead, so flags and links have to be kept in step by the caller.
void flange_feature::set_UseFlags(bool flat1, bool bend, bool flat2)
{
    set_field(use_flat1_, flat1);
    set_field(use_bend_, bend);
    set_field(use_flat2_, flat2);
}

// A bend mode other than zero makes get_DoubleParameter read the stored bend sides as radians.
// Changing the mode leaves the stored numbers as they are, so the sides have to be set again to
// suit it.
void flange_feature::set_SideModes(int bend_side_mode, int flat2_side_mode)
{
    set_field(bend_side_mode_, bend_side_mode);
    set_field(flat2_side_mode_, flat2_side_mode);
}

// A snapshot of the stored values for the outline rules. The radius is the raw one and may be -1
// for "use the part's"; code that needs the real radius asks get_InnerRadius.
fo::Values flange_feature::get_Values() const
{
    fo::Values v;
    v.flat1_start_extension = flat1_start_extension_;
    v.flat1_end_extension = flat1_end_extension_;
    v.flat1_width = flat1_width_;
    v.inner_radius = inner_radius_;
    v.angle = angle_;
    v.bend_start_extension = bend_start_extension_;
    v.bend_end_extension = bend_end_extension_;
    v.bend_start_side = bend_start_side_;
    v.bend_end_side = bend_end_side_;
    v.bend_side_mode = bend_side_mode_;
    v.flat2_length = flat2_length_;
    v.flat2_start_extension = flat2_start_extension_;
    v.flat2_end_extension = flat2_end_extension_;
    v.flat2_start_side = flat2_start_side_;
    v.flat2_end_side = flat2_end_side_;
    v.flat2_side_mode = flat2_side_mode_;
    v.flat1 = use_flat1_;
    v.bend = use_bend_;
    v.flat2 = use_flat2_;
    return v;
}

double flange_feature::get_InnerRadius() const
{
    // Zero, a negative number or anything below SPAresabs means that the flange has no radius of
    // its own. It then follows the part, including later changes of the part's radius.
    if (inner_radius_ > 0.0 && std::fabs(inner_radius_) >= SPAresabs)
        return inner_radius_;
    if (const smpart* part = get_SMPart())
        return part->get_InnerRadius();
    return default_radius_without_part;
}

// False means that there is no bend at all. With a bend the answer is true even when its allowance
// cannot be worked out, and the caller then gets the default of 4.0.
bool flange_feature::get_BendAllowance(double& allowance) const
{
    allowance = allowance_without_bend;
    if (bend_ == nullptr)
        return false;
    if (const std::optional<double> a = bend_->get_BendAllowance())
        allowance = *a;
    return true;
}

// ---- regeneration ----------------------------------------------------------

regen_status flange_feature::shape_Object(flat_object* object, double start_extension, double end_extension,
                                          double width, double start_side, double end_side, bool angles)
{
    // The corners are worked out in a local frame along the line from the origin point to the axis
    // point, then carried into the outline by to_outline. Both points must be up to date, which is
    // why regenerate_placement places the object before it calls this.
    const SPAposition start = object->get_OriginPosition();
    const SPAposition end = object->get_AxisPosition();
    // Points that coincide give no direction to build the local frame on.
    if ((end - start).len() < SPAresabs)
        return {regen_status::GEOMETRY_FAILED, this};
    const std::array<SPAposition, 4> local =
        fo::object_corners((end - start).len(), start_extension, end_extension, width, start_side, end_side, angles);
    const SPAtransf to_outline = fo::edge_local_frame(start, end);
    // An outline of another shape than four corners cannot be reshaped
    // into one: moving its other vertices onto the last corner would leave
    // edges of no length.
    ENTITY_LIST vertices;
    if (object->get_Body1D() == nullptr || !api_get_vertices(object->get_Body1D(), vertices).ok() ||
        vertices.count() != 4)
        return {regen_status::GEOMETRY_FAILED, this};
    // Vertex i is paired with corner i, so this relies on the body listing its vertices in the
    // order in which object_corners returns the corners.
    for (int i = 0; i < 4; ++i) {
        auto* v = static_cast<VERTEX*>(vertices[i]);
        const SPAposition target = local[static_cast<std::size_t>(i)] * to_outline;
        // A vertex already within SPAresabs of its target is left alone. If a move fails, the
        // corners before it have already been moved.
        if ((v->position() - target).len() > SPAresabs && !api_qvl_move_vertex(v, target))
            return {regen_status::GEOMETRY_FAILED, this};
    }
    // The bend line joins the middles of the sides c0-c1 and c3-c2, so it stays halfway across the
    // zone even when the sides slant.
    if (bend_line* line = object->get_FirstBendLine()) {
        const SPAposition c0 = local[0] * to_outline, c1 = local[1] * to_outline;
        const SPAposition c2 = local[2] * to_outline, c3 = local[3] * to_outline;
        line->set_EndPositions(c0 + (c1 - c0) / 2.0, c3 + (c2 - c3) / 2.0);
    }
    return {regen_status::DONE, this};
}

// Each object is placed, shaped and given its 2D body before the next one,
// whose references may lie on its corners (the second flat hangs from the
// bend zone's far corners).
regen_status flange_feature::regenerate_placement()
{
    const auto placed = [](flat_object* object) { return object->regenerate_placement(); };
    if (flat1_ != nullptr) {
        if (const regen_status r = placed(flat1_); r.is_error())
            return r;
        // The sign of the width chooses the operation: 5 or 0 gives true, -5 gives false. It is
        // set only when it differs from what the object already has.
        if (flat1_->get_Operation() != (flat1_width_ >= 0.0))
            flat1_->set_Operation(flat1_width_ >= 0.0);
        if (const regen_status r = shape_Object(flat1_, flat1_start_extension_, flat1_end_extension_, flat1_width_,
                                                0.0, 0.0, false);
            r.is_error())
            return r;
        if (const regen_status r = flat1_->regenerate_flat(); r.is_error())
            return r;
    }
    if (bend_ != nullptr) {
        if (const regen_status r = placed(bend_); r.is_error())
            return r;
        // Radius and angle are handed over before the allowance is asked for, because the
        // allowance of a bend depends on both. Asked for earlier, it would belong to the previous
        // bend.
        const double radius = get_InnerRadius();
        if (bend_->get_InnerRadius() != radius)
            bend_->set_InnerRadius(radius);
        if (bend_->get_Angle() != angle_)
            bend_->set_Angle(angle_);
        std::string why_not;
        const std::optional<double> allowance = bend_->get_BendAllowance(&why_not);
        // Regeneration stops here, while the display makes do with the default allowance: a real
        // body must not be shaped from a width that was only assumed.
        if (!allowance)
            return {regen_status::MISSING_INPUT, this};
        // The bend zone's width is the bend allowance, the flat length of the bent material, and
        // not a stored parameter.
        if (const regen_status r = shape_Object(bend_, bend_start_extension_, bend_end_extension_, *allowance,
                                                bend_start_side_, bend_end_side_, fo::bend_sides_are_angles(get_Values()));
            r.is_error())
            return r;
        if (const regen_status r = bend_->regenerate_flat(); r.is_error())
            return r;
    }
    if (flat2_ != nullptr) {
        if (const regen_status r = placed(flat2_); r.is_error())
            return r;
        // As with the first flat, the sign of the stored length chooses the operation, and it is
        // set before the flat body is built.
        if (flat2_->get_Operation() != (flat2_length_ >= 0.0))
            flat2_->set_Operation(flat2_length_ >= 0.0);
        if (const regen_status r = shape_Object(flat2_, flat2_start_extension_, flat2_end_extension_, flat2_length_,
                                                flat2_start_side_, flat2_end_side_,
                                                fo::flat2_sides_are_angles(get_Values()));
            r.is_error())
            return r;
        if (const regen_status r = flat2_->regenerate_flat(); r.is_error())
            return r;
    }
    return {regen_status::DONE, this};
}

// The part's pass runs the objects' own flat, solid and end stages right
// after the feature's (they are the feature's objects).
regen_status flange_feature::regenerate_flat() { return {regen_status::DONE, this}; }
regen_status flange_feature::regenerate_begin() { return {regen_status::DONE, this}; }
regen_status flange_feature::regenerate_solid() { return {regen_status::DONE, this}; }

// The pass gives the alignment stage to features only: each object is laid
// against the one before it here, in order.
regen_status flange_feature::regenerate_alignment()
{
    // Starts as done, so a flange without objects succeeds. Otherwise the answer is the first
    // error, or the status of the last object present.
    regen_status last{regen_status::DONE, this};
    for (flat_object* object : {flat1_, static_cast<flat_object*>(bend_), flat2_}) {
        if (object == nullptr)
            continue;
        last = object_alignment_stage(this, object);
        if (last.is_error())
            return last;
        // The next body is laid against this one where it finally stands.
        if (object->get_Suppressed() == 0 && object->get_Invalid() == 0)
            object->place_InPartFrame();
    }
    return last;
}

regen_status flange_feature::regenerate_end()
{
    // The solids stand where they belong now: the outline, the handles and
    // the shown dimensions follow.
    update_display();
    return {regen_status::DONE, this};
}

// ---- frame, outline, display -----------------------------------------------

bool flange_feature::compute_Frame()
{
    // Without a part the thickness counts as 0.
    thickness_ = get_SMPart() != nullptr ? get_SMPart()->get_Thickness() : 0.0;
    // The frame hangs on the first object there is, in the order first flat, bend zone, second
    // flat.
    flat_object* first = flat1_ != nullptr ? flat1_ : bend_ != nullptr ? static_cast<flat_object*>(bend_) : flat2_;
    if (first == nullptr)
        return false;
    const VERTEX_REFERENCE origin = first->get_OriginReference();
    const VERTEX_REFERENCE axis = first->get_AxisDirectionReference();
    // The 3D body is needed for its transform, which carries the reference points into the model.
    // Until that body exists there is no frame, and frame_ keeps what it held.
    if (!origin.is_valid() || !axis.is_valid() || first->get_Body3D() == nullptr)
        return false;
    SPAposition p0, p1;
    origin.get_Position(p0);
    axis.get_Position(p1);
    const SPAtransf to_model = get_owner_body_transf(first->get_Body3D());
    // Any bend direction other than +z counts as flipped: (0, 0, -1) differs from it by a length
    // of 2. Without a bend nothing is flipped.
    const bool flipped =
        bend_ != nullptr && (SPAvector(bend_->get_BendDirection()) - SPAvector(0.0, 0.0, 1.0)).len() > SPAresabs;
    return fo::edge_frame(p0, p1, thickness_, to_model, flipped, frame_);
}

// Works from frame_ as it stands, so compute_Frame has to succeed first if the outline is to
// follow the objects. The flag set at the end is what allows place_Dimensions to place its rows.
void flange_feature::compute_Outline()
{
    double allowance = allowance_without_bend;
    (void)get_BendAllowance(allowance);
    outline_ = fo::outline(get_Values(), frame_, thickness_, get_InnerRadius(), allowance);
    outline_valid_ = true;
}

void flange_feature::update_from_references()
{
    // When no frame can be found the last outline stays. Handles and dimension rows are not
    // touched here; update_display does those.
    if (compute_Frame())
        compute_Outline();
}

void flange_feature::place_Handles()
{
    const fo::Outline& o = outline_;
    const SPAvector e = frame_.edge;
    const SPAvector e2 = frame_.edge2d;
    // Everything is cleared first, so the slots of a part that is not in use stay empty and keep
    // nothing from an earlier placement.
    handles_ = {};
    for (int row = 0; row < 2; ++row) {
        const bool model = row == 0;
        // Row 0 holds the handles of the 3D model and row 1 those of the flat pattern. Both use
        // the same slots 0 to 8, so a slot stands for the same grip in both views.
        Handle* h = &handles_[static_cast<std::size_t>(row * handles_per_row)];
        const int view = model ? FeatureDimensionRows::model_view : FeatureDimensionRows::flat_pattern_view;
        const SPAvector edge = model ? e : e2;
        const auto set = [&](int slot, int parameter, const SPAposition& at, const SPAvector& direction,
                             bool angle = false) { h[slot] = {parameter, view, angle, at, direction}; };
        if (use_flat1_) {
            const SPAposition far_mid = model ? middle(o.flat1_far_b) : o.flat1_2d[1] + (o.flat1_2d[2] - o.flat1_2d[1]) / 2.0;
            set(0, fo::flat1_width, far_mid, model ? frame_.across : frame_.across2d);
            set(1, fo::flat1_start_extension, model ? o.flat1_near_b.start : o.flat1_2d[0], -edge);
            set(2, fo::flat1_end_extension, model ? o.flat1_near_b.end : o.flat1_2d[3], edge);
        }
        // The flat pattern has no angle to turn, so slot 3 stays empty in its row.
        if (use_bend_ && model)
            set(3, fo::angle, middle(o.bend_end_inner), o.bend_end_direction, true);
        if (use_flat2_) {
            const SPAposition far_mid = model ? middle(o.flat2_far_b) : o.flat2_2d[1] + (o.flat2_2d[2] - o.flat2_2d[1]) / 2.0;
            set(4, fo::flat2_length, far_mid, model ? o.flat2_direction : frame_.across2d);
            // The two handles at the second flat's near corners change what they drive with
            // handle_mode_: 1 drives the bend's extensions, 2 the bend's sides, and other values
            // the second flat's own extensions.
            int ends[2] = {fo::flat2_start_extension, fo::flat2_end_extension};
            if (handle_mode_ == 1)
                ends[0] = fo::bend_start_extension, ends[1] = fo::bend_end_extension;
            else if (handle_mode_ == 2)
                ends[0] = fo::bend_start_side, ends[1] = fo::bend_end_side;
            set(5, ends[0], model ? o.flat2_near_b.start : o.flat2_2d[0], -edge);
            set(6, ends[1], model ? o.flat2_near_b.end : o.flat2_2d[3], edge);
            // While the second flat follows the bend, its far corner handles drive the bend's
            // sides. set_DoubleParameter ignores the flat's own side ids in that mode, but copies
            // a bend side to both.
            const bool follows = flat2_side_mode_ == fo::flat2_follows_bend;
            set(7, follows ? fo::bend_start_side : fo::flat2_start_side, model ? o.flat2_far_b.start : o.flat2_2d[1],
                -edge);
            set(8, follows ? fo::bend_end_side : fo::flat2_end_side, model ? o.flat2_far_b.end : o.flat2_2d[2], edge);
        }
    }
}

int flange_feature::dimension_parameter(int index)
{
    // Indexed by dimension number; 0 marks a number without a parameter (6, 7, 11 and 12). The
    // place() calls in place_Dimensions use the same numbers, so the two have to change together.
    static constexpr std::array<int, dimension_count> parameters = {
        fo::flat1_width,          fo::flat1_start_extension, fo::flat1_end_extension, fo::angle,
        fo::bend_start_extension, fo::bend_end_extension,    0,
        0,                        fo::flat2_length,          fo::flat2_start_extension,
        fo::flat2_end_extension,  0,                         0};
    if (index < 0 || index >= dimension_count)
        return 0;
    return parameters[static_cast<std::size_t>(index)];
}

void flange_feature::show_Dimension(int index, bool on)
{
    // An index out of range also gives 0, so this one test guards the array access below as well.
    if (dimension_parameter(index) == 0)
        return;
    set_field(dimension_flags_[static_cast<std::size_t>(index)], on ? 1 : 0);
    // The first dimension shown switches the rows on for this flange. Hiding dimensions again does
    // not switch them off.
    if (on && !dimensions_in_use_)
        set_field(dimensions_in_use_, true);
    update_display();
}

bool flange_feature::get_DimensionShown(int index) const
{
    return index >= 0 && index < dimension_count && dimension_flags_[static_cast<std::size_t>(index)] != 0;
}

// The linear dimensions, in the 3D views; the angle has no linear
// dimension to show it.
void flange_feature::place_Dimensions()
{
    // All rows are withdrawn before any is placed, so a dimension whose flag was cleared, or whose
    // object is gone, disappears.
    dimension_rows_.unplace_all();
    dimension_rows_.set_shown(get_ShowDisplayObjects() && dimensions_in_use_);
    if (!dimensions_in_use_ || !outline_valid_)
        return;
    const fo::Outline& o = outline_;
    const double offset = feature_dimension_offset();
    const SPAvector normal = frame_.thickness;
    const auto place = [&](int index, const flat_object* object, const SPAposition& from, const SPAposition& to,
                           const SPAvector& away) {
        // A row needs both its object and its flag; a dimension switched on for a missing object
        // is skipped.
        if (object == nullptr || !get_DimensionShown(index))
            return;
        dimension_rows_.place(FeatureDimensionRows::model_view, dimension_parameter(index), from, to, away, normal,
                              offset);
    };
    place(0, flat1_, o.flat1_near_b.start, o.flat1_far_b.start, -frame_.edge);
    // An extension is measured from a corner of the frame to the matching end of the first flat.
    // Point 3 goes with the start and point 2 with the end.
    place(1, flat1_, frame_.points[3], o.flat1_near_b.start, -frame_.across);
    place(2, flat1_, frame_.points[2], o.flat1_near_b.end, -frame_.across);
    // The bend's extensions are measured from the first flat's far edge to the line where the bend
    // starts.
    place(4, bend_, o.flat1_far_b.start, o.bend_start_b.start, frame_.across);
    place(5, bend_, o.flat1_far_b.end, o.bend_start_b.end, frame_.across);
    place(8, flat2_, o.flat2_near_b.start, o.flat2_far_b.start, -frame_.edge);
    place(9, flat2_, o.bend_end_inner.start, o.flat2_near_b.start, o.bend_end_direction);
    place(10, flat2_, o.bend_end_inner.end, o.flat2_near_b.end, o.bend_end_direction);
}

void flange_feature::update_display()
{
    // In a part, a failed frame leaves the whole display as it was. Without a part compute_Frame
    // is not called, and the outline is drawn from the frame already held, such as one taken over
    // by copy_fields.
    if (get_SMPart() != nullptr && !compute_Frame())
        return;
    compute_Outline();
    place_Handles();
    handles_placed_ = get_ShowDisplayObjects();
    for (flat_object* object : {flat1_, static_cast<flat_object*>(bend_), flat2_})
        if (object != nullptr)
            object->update_display();
    place_Dimensions();
    (void)dimension_rows_.publish(this);
    // Comes last, because the display objects are placed from the handles worked out above.
    if (get_ShowDisplayObjects())
        (void)flange_display_objects().refresh(this);
}

bool flange_feature::set_ShowDisplayObjects(bool on)
{
    (void)flange_display_objects().set_shown(this, on);
    for (flat_object* object : {flat1_, static_cast<flat_object*>(bend_), flat2_})
        if (object != nullptr)
            object->set_ShowDisplayObjects(on);
    // A relief feature directly before the flange is shown and hidden together with it.
    if (auto* before = get_PreviousFeature(); is_relief_feature(before))
        before->set_ShowDisplayObjects(on);
    // The base feature takes the new state before update_display runs, since that call asks
    // get_ShowDisplayObjects whether to place the handles and show the rows.
    const bool stored = feature::set_ShowDisplayObjects(on);
    if (on)
        update_display();
    else {
        // Hiding needs no new frame or outline; the rows are only marked as hidden and published.
        handles_placed_ = false;
        dimension_rows_.set_shown(false);
        (void)dimension_rows_.publish(this);
    }
    return stored;
}

// ---- lifecycle -------------------------------------------------------------

bool flange_feature::set_Invalid(bool on)
{
    for (flat_object* object : {flat1_, static_cast<flat_object*>(bend_), flat2_})
        set_object_invalid(object, on);
    // The answer is the base feature's alone; what happens to the objects does not change it.
    return feature::set_Invalid(on);
}

bool flange_feature::set_Suppressed(bool on)
{
    for (flat_object* object : {flat1_, static_cast<flat_object*>(bend_), flat2_})
        set_object_suppressed(object, on);
    return feature::set_Suppressed(on);
}

void flange_feature::erase()
{
    // The objects are erased while the feature that links to them still stands.
    for (flat_object* object : {flat1_, static_cast<flat_object*>(bend_), flat2_})
        erase_object(object);
    feature::erase();
}

void flange_feature::detach()
{
    for (flat_object* object : {flat1_, static_cast<flat_object*>(bend_), flat2_})
        detach_object(object);
    feature::detach();
}

void flange_feature::attach(ENTITY* follow, int flag)
{
    for (flat_object* object : {flat1_, static_cast<flat_object*>(bend_), flat2_})
        attach_object(object, follow, flag);
    feature::attach(follow, flag);
}

// ---- menu, cursor, widgets -------------------------------------------------

std::vector<FeatureMenuItem> flange_feature::get_MenuItems() const
{
    return {{cmd_flip_radius, services::load_string(cmd_flip_radius), false, {}},
            {cmd_edit, services::load_string(cmd_edit), false, {}}};
}

bool flange_feature::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    // Lights up the bend's solid, the one that the flip command in this menu acts on. A flange
    // without a bend body still gets its menu.
    if (bend_ != nullptr && bend_->get_Body3D() != nullptr) {
        ENTITY_LIST bodies;
        bodies.add(bend_->get_Body3D());
        (void)shell_neighbour().highlight_entities(bodies, true);
        (void)shell_neighbour().redraw_active_view();
    }
    services::set_status_text(get_FeatureName());
    // The flange's own items go in ahead of those the base feature adds.
    append_menu_items(get_MenuItems(), *menu);
    return feature::append_context_menu(object, menu, flag);
}

void flange_feature::flip_Radius()
{
    if (bend_ != nullptr)
        bend_->reverse_direction();
}

bool flange_feature::on_context_menu_command(IVMDisplayObject* object, int command)
{
    switch (command) {
    case cmd_flip_radius:
        // Leaves before anything is recorded, so a flange without a bend adds no empty undo step.
        if (bend_ == nullptr)
            return false;
        // One undo step: the flip is recorded as a toggle that undo and
        // redo replay through set_BooleanParameter.
        flip_Radius();
        record_delta_state_event();
        record_toggle_event(this, param_flip);
        (void)regenerate_part(get_SMPart(), this);
        // The command counts as handled even when the regeneration reports an error.
        return true;
    case cmd_show_all:
        (void)flange_display_objects().show_all(this);
        return true;
    case cmd_edit:
        set_ShowDisplayObjects(true);
        return true;
    default:
        return feature::on_context_menu_command(object, command);
    }
}

qvl_cursor flange_feature::get_Cursor() { return qvl_cursor::flange; }

bool flange_feature::on_display_object_select(IVMInputPosition*, IVMDisplayObject*) { return true; }
bool flange_feature::on_widget_press(IVMInputPosition*, IVMDisplayObject*) { return true; }

bool flange_feature::on_widget_release(IVMInputPosition*, IVMDisplayObject*)
{
    // The drag has rebuilt the part, so the handles are placed again where the new bodies put
    // them.
    update_display();
    return true;
}

// Rebuilds the part at each drag step from the values stored by then; nothing is read from the
// input position here.
bool flange_feature::on_widget_drag(IVMInputPosition*, IVMDisplayObject*)
{
    (void)regenerate_part(get_SMPart(), this);
    return true;
}

// ---- parameters ------------------------------------------------------------

bool flange_feature::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    const int part = part_of_parameter(id);
    if (part == 0)
        return feature::set_DoubleParameter(id, value, taken, flag);
    const bool in_use = part == 1 ? use_flat1_ : part == 2 ? use_bend_ : use_flat2_;
    // Nothing is stored for a part of the flange that is not in use or for NaN; the caller gets
    // the current value back along with false.
    if (!in_use || std::isnan(value)) {
        taken = get_DoubleParameter(id);
        return false;
    }
    const bool bend_angles = bend_side_mode_ != 0;
    const bool follows = flat2_side_mode_ == fo::flat2_follows_bend;
    switch (id) {
    case fo::flat1_width:
        set_field(flat1_width_, fo::rule_flat1_width(flat1_width_, value));
        break;
    case fo::flat1_start_extension:
        set_field(flat1_start_extension_, value);
        break;
    case fo::flat1_end_extension:
        set_field(flat1_end_extension_, value);
        break;
    case fo::inner_radius: {
        const smpart* p = get_SMPart();
        // Typing the part's own radius stores -1, which ties the flange to the part. With a part
        // radius of 2, entering 2 stores -1, and a later part radius of 3 then applies here too;
        // entering 4 stays 4.
        const bool is_default = p != nullptr && std::fabs(value - p->get_InnerRadius()) < SPAresabs;
        set_field(inner_radius_, is_default ? -1.0 : value);
        if (bend_ != nullptr)
            bend_->set_InnerRadius(get_InnerRadius());
        break;
    }
    case fo::angle:
        set_field(angle_, fo::rule_angle(value));
        if (bend_ != nullptr)
            bend_->set_Angle(angle_);
        break;
    case fo::bend_start_extension:
        set_field(bend_start_extension_, value);
        break;
    case fo::bend_end_extension:
        set_field(bend_end_extension_, value);
        break;
    case fo::bend_start_side:
    case fo::bend_end_side: {
        // In angle mode the caller gives degrees and radians are stored: 45 becomes about 0.785.
        // get_DoubleParameter turns it back with the inverse factor.
        const double stored = bend_angles ? value * fo::radians_per_degree : value;
        const bool start = id == fo::bend_start_side;
        set_field(start ? bend_start_side_ : bend_end_side_, stored);
        // The second flat's side is written along with the bend's, already in stored units, so the
        // two stay equal while it follows.
        if (follows)
            set_field(start ? flat2_start_side_ : flat2_end_side_, stored);
        break;
    }
    case fo::flat2_length:
        set_field(flat2_length_, fo::rule_flat2_length(flat2_length_, value));
        // The operation follows the sign of the length at once, without waiting for the next
        // regeneration.
        if (flat2_ != nullptr && flat2_->get_Operation() != (flat2_length_ >= 0.0))
            flat2_->set_Operation(flat2_length_ >= 0.0);
        break;
    case fo::flat2_start_extension:
        set_field(flat2_start_extension_, value);
        break;
    case fo::flat2_end_extension:
        set_field(flat2_end_extension_, value);
        break;
    case fo::flat2_start_side:
        // While the second flat follows the bend, its side belongs to the bend. The value is
        // dropped, yet the answer is true and taken shows the side that is stored.
        if (!follows)
            set_field(flat2_start_side_, value);
        break;
    case fo::flat2_end_side:
        if (!follows)
            set_field(flat2_end_side_, value);
        break;
    default:
        break;
    }
    // Read back rather than echoed, so the caller sees the value after the rules and unit changes
    // have been applied.
    taken = get_DoubleParameter(id);
    return true;
}

double flange_feature::get_DoubleParameter(ParameterId id) const
{
    const double to_degrees = bend_side_mode_ != 0 ? fo::degrees_per_radian : 1.0;
    switch (id) {
    case fo::flat1_width:
        return flat1_width_;
    case fo::flat1_start_extension:
        return flat1_start_extension_;
    case fo::flat1_end_extension:
        return flat1_end_extension_;
    case fo::inner_radius:
        // Gives the radius in effect, so the stored -1 does not reach the caller.
        return get_InnerRadius();
    case fo::angle:
        return angle_;
    case fo::bend_start_extension:
        return bend_start_extension_;
    case fo::bend_end_extension:
        return bend_end_extension_;
    case fo::bend_start_side:
        return bend_start_side_ * to_degrees;
    case fo::bend_end_side:
        return bend_end_side_ * to_degrees;
    case fo::flat2_length:
        return flat2_length_;
    case fo::flat2_start_extension:
        return flat2_start_extension_;
    case fo::flat2_end_extension:
        return flat2_end_extension_;
    case fo::flat2_start_side:
        return flat2_start_side_;
    case fo::flat2_end_side:
        return flat2_end_side_;
    default:
        return feature::get_DoubleParameter(id);
    }
}

bool flange_feature::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    if (id != param_flip)
        return feature::set_BooleanParameter(id, value, taken, flag);
    if (bend_ == nullptr)
        return false;
    // Each call flips, whatever value is passed. That lets undo and redo replay the recorded
    // toggle through the same call, since two flips bring the bend back.
    flip_Radius();
    taken = value;
    return true;
}

void flange_feature::collect_if_depends(ENTITY_LIST& list)
{
    for (flat_object* object : {flat1_, static_cast<flat_object*>(bend_), flat2_})
        if (object != nullptr)
            object->collect_if_depends(list);
    feature::collect_if_depends(list);
}

bool flange_feature::depends_on(const ENTITY_LIST& list) const
{
    // Stops at the first object that depends on the list; the feature's own dependencies are
    // looked at only when none of the three does.
    return object_depends_on(flat1_, list) || object_depends_on(bend_, list) || object_depends_on(flat2_, list) ||
           feature::depends_on(list);
}

bool flange_feature::references(const ENTITY_LIST& list, int flag) const
{
    return object_references(flat1_, list, flag) || object_references(bend_, list, flag) ||
           object_references(flat2_, list, flag) || feature::references(list, flag);
}

void flange_feature::get_Objects(ENTITY_LIST& list)
{
    // Listed in building order, first flat, bend zone, second flat, with missing ones left out, so
    // a position in the list does not tell which object it is.
    for (flat_object* object : {flat1_, static_cast<flat_object*>(bend_), flat2_})
        if (object != nullptr)
            list.add(object);
}

bool is_flange_feature(const ENTITY* e) { return is_type<flange_feature>(e); }
