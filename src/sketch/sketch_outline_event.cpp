/*
 * Carries a sketch's whole outline through undo, redo and the saved record. The event holds the
 * outline in two parts: the numbers in outline_, and the entities they belong to in links of its
 * own, which get_Outline joins again. undo() and redo() reach put_back only in the direction the
 * event was made for, and put_back hands the joined outline to the sketch. save_Outline and
 * restore_Outline are two halves of one format and must name the same values in the same order.
 */
#include "sketch/sketch_outline_event.h"

#include <string>

#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/sat/sat_io.h"
#include "platform/services/messages.h"
#include "sketch/sketch_vertex_dimensions.h"

KERNEL_ENTITY_DEF_RECORD(sketch_outline_event, "sketch_outline_event")

bool is_sketch_outline_event(const ENTITY* e) { return is_type<sketch_outline_event>(e); }

sketch_outline_event::sketch_outline_event(history_manager* manager, sketch_feature* sketch,
                                           const SketchOutline& outline, puts_back when)
    : event_qvl(manager), sketch_(sketch), when_(when), first_vertex_(outline.first_vertex), outline_(outline)
{
    // Null entities are pushed too, so that index i means the same dimensions in both lists.
    for (const SketchOutlineDimensions& d : outline.dimensions)
        dimension_entities_.push_back(d.entity);
}

SketchOutline sketch_outline_event::get_Outline() const
{
    SketchOutline outline = outline_;
    outline.first_vertex = first_vertex_;
    // Dimensions beyond the end of the links keep the pointer held in outline_, which is null
    // after a restore.
    for (std::size_t i = 0; i < outline.dimensions.size() && i < dimension_entities_.size(); ++i)
        outline.dimensions[i].entity = dimension_entities_[i];
    return outline;
}

bool sketch_outline_event::put_back()
{
    // A null sketch or an outline the sketch does not take ends here, before any display work, and
    // undo() or redo() returns the false.
    if (sketch_ == nullptr || !sketch_->set_Outline(get_Outline()))
        return false;
    sketch_->update_display();
    for (sketch_vertex_dimensions* d : dimension_entities_)
        if (d != nullptr)
            d->update_display();
    (void)sketch_->edit(1);
    services::set_status_text(when_ == puts_back::on_undo ? "Undo: Change Outline" : "Redo: Change Outline");
    return true;
}

// ---- record --------------------------------------------------------------------------------

namespace {

// Counts a record may state; a larger one is taken for damage.
int read_count(const char* what)
{
    const int n = read_int();
    // Checked before a loop runs on it, so a damaged count cannot drive the reading. Zero passes,
    // as a sketch without a body has no sides to list.
    if (n < 0 || n > sketch_feature::largest_restored_count)
        sys_error(SAT_BAD_DATA,
                  std::string("sketch_outline_event: ") + what + " " + std::to_string(n) + " out of range");
    return n;
}

bool read_flag(const char* what)
{
    const int flag = read_int();
    if (flag != 0 && flag != 1)
        sys_error(SAT_BAD_DATA, std::string("sketch_outline_event: ") + what + " " + std::to_string(flag));
    return flag == 1;
}

}  // namespace

void sketch_outline_event::save_Outline(ENTITY_LIST& list) const
{
    write_int(when_ == puts_back::on_redo ? 1 : 0);
    write_ptr(first_vertex_, list);
    const int n = outline_.count();
    write_int(n);
    for (const SPAposition& p : outline_.positions)
        write_position(p);
    // These three lists have no count of their own in the record: each must hold an entry for
    // every corner.
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        write_real(outline_.radii[k]);
        write_position(outline_.centres[k]);
        write_position(outline_.middles[k]);
    }
    // A triangle without a body writes 3 corners and then 0 here; with a body it writes 3 and
    // three curves follow.
    write_int(static_cast<int>(outline_.curves.size()));
    for (const SketchOutlineCurve& c : outline_.curves) {
        write_int(c.arc ? 1 : 0);
        write_position(c.origin);
        write_unit_vector(c.direction);
        write_vector(c.major_axis);
        write_real(c.factor);
        write_real(c.start_param);
        write_real(c.end_param);
    }
    write_int(outline_.dimensions_owned ? 1 : 0);
    write_int(static_cast<int>(outline_.dimensions.size()));
    for (std::size_t i = 0; i < outline_.dimensions.size(); ++i) {
        const SketchOutlineDimensions& d = outline_.dimensions[i];
        // A null is written where the links run short, so that the entries still match the count
        // written before them.
        write_ptr(i < dimension_entities_.size() ? dimension_entities_[i] : nullptr, list);
        write_int(d.vertex);
        write_int(d.reference);
        write_int(d.relative ? 1 : 0);
        write_int(d.mode);
        write_int(d.selected ? 1 : 0);
        write_real(d.distance_x);
        write_real(d.distance_y);
        write_int(d.locked);
    }
}

void sketch_outline_event::restore_Outline(int /*version*/)
{
    // The loops below append, so whatever the event held before has to go first.
    outline_ = SketchOutline{};
    dimension_entities_.clear();
    when_ = read_flag("puts back on redo") ? puts_back::on_redo : puts_back::on_undo;
    read_ptr(first_vertex_);
    const int n = read_count("corner count");
    for (int i = 0; i < n; ++i)
        outline_.positions.push_back(read_position());
    for (int i = 0; i < n; ++i) {
        outline_.radii.push_back(read_real());
        outline_.centres.push_back(read_position());
        outline_.middles.push_back(read_position());
    }
    const int sides = read_count("side count");
    // A closed outline has as many sides as corners: with 4 corners only 0 or 4 passes.
    if (sides != 0 && sides != n)
        sys_error(SAT_BAD_DATA,
                  "sketch_outline_event: " + std::to_string(sides) + " sides for " + std::to_string(n) + " corners");
    for (int i = 0; i < sides; ++i) {
        SketchOutlineCurve c;
        c.arc = read_flag("arc flag");
        c.origin = read_position();
        c.direction = read_unit_vector();
        c.major_axis = read_vector();
        c.factor = read_real();
        c.start_param = read_real();
        c.end_param = read_real();
        outline_.curves.push_back(c);
    }
    outline_.dimensions_owned = read_flag("dimensions owned flag");
    const int dimensions = read_count("dimension count");
    for (int i = 0; i < dimensions; ++i) {
        // The pointer read goes into the links alone; d.entity stays null until get_Outline fills
        // it in.
        sketch_vertex_dimensions* encoded = nullptr;
        read_ptr(encoded);
        dimension_entities_.push_back(encoded);
        SketchOutlineDimensions d;
        d.vertex = read_int();
        d.reference = read_int();
        d.relative = read_flag("relative flag");
        d.mode = read_int();
        d.selected = read_flag("selected flag");
        d.distance_x = read_real();
        d.distance_y = read_real();
        d.locked = read_int();
        outline_.dimensions.push_back(d);
    }
}
