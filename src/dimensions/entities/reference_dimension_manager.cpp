/*
 * Keeps a doubly linked list of reference dimensions: the links live in the dimensions, while the
 * manager holds the two ends. Appending, inserting and removing patch the neighbours and the ends
 * together, and the member overrides check an entity's type before they pass it to the same list
 * operations. The display switches walk the list from the front, push the new state into the
 * dimensions, then store the switch, which is part of the saved record.
 */
#include "dimensions/entities/reference_dimension_manager.h"

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/root/smpart_manager.h"

namespace dimensions {

auto reference_dimension_manager::own_links()
{
    using M = reference_dimension_manager;
    return link_table<M>(model_link(&M::part_manager_, "get_SmPartManager"),
                         model_link(&M::first_, "get_FirstReferenceDimension"),
                         model_link(&M::last_, "get_LastReferenceDimension"));
}

auto reference_dimension_manager::own_fields()
{
    using M = reference_dimension_manager;
    // The entries stand in the order of the record, so moving one changes the file layout. A
    // version 145 model, for example, supplies its own type filter but gets true for all three
    // switches.
    return model_record<M>(record_link(&M::part_manager_), record_link(&M::first_), record_link(&M::last_),
                           record_int(&M::type_filter_, "Type filter").since(139, 1),
                           record_flag(&M::show_dimensions_, "Show dimensions").since(149, true),
                           record_flag(&M::show_intersection_lines_, "Show intersection lines").since(150, true),
                           record_flag(&M::show_dimension_points_, "Show dimension points").since(150, true));
}

KERNEL_ENTITY_DEF_RECORD(reference_dimension_manager, "reference_dimension_manager")

bool is_reference_dimension_manager(const ENTITY* e) { return is_type<reference_dimension_manager>(e); }

reference_dimension_manager::reference_dimension_manager(smpart_manager* owner) : part_manager_(owner) {}

int reference_dimension_manager::count() const
{
    // Counted afresh on each call, so the cost grows with the list, and the walk ends only if the
    // Next links reach null.
    int n = 0;
    for (const reference_dimension* d = first_; d != nullptr; d = d->get_Next())
        ++n;
    return n;
}

void reference_dimension_manager::append_item(reference_dimension* dimension)
{
    if (dimension == nullptr)
        return;
    // The old links are overwritten, not undone: a dimension that is still in a list must be
    // removed before it is appended.
    dimension->set_Next(nullptr);
    dimension->set_Previous(last_);
    if (last_ != nullptr)
        last_->set_Next(dimension);
    else
        set_field(first_, dimension);
    set_field(last_, dimension);
    dimension->set_Manager(this);
}

void reference_dimension_manager::insert_item(reference_dimension* dimension, reference_dimension* after)
{
    if (dimension == nullptr)
        return;
    if (after != nullptr) {
        // Read before after's Next link is overwritten below. The dimension given as after must
        // belong to this list, because without a successor the new one becomes last_.
        reference_dimension* old_next = after->get_Next();
        dimension->set_Previous(after);
        dimension->set_Next(old_next);
        after->set_Next(dimension);
        if (old_next != nullptr)
            old_next->set_Previous(dimension);
        else
            set_field(last_, dimension);
    } else {
        // In an empty list first_ is null, so the new dimension becomes both the last and the
        // first.
        dimension->set_Previous(nullptr);
        dimension->set_Next(first_);
        if (first_ != nullptr)
            first_->set_Previous(dimension);
        else
            set_field(last_, dimension);
        set_field(first_, dimension);
    }
    dimension->set_Manager(this);
    refresh_part_manager_bar();
}

void reference_dimension_manager::remove_item(reference_dimension* dimension)
{
    if (dimension == nullptr)
        return;
    reference_dimension* before = dimension->get_Previous();
    reference_dimension* after = dimension->get_Next();
    // A dimension that is not in this list (already removed) leaves the
    // list's ends alone.
    const bool linked = before != nullptr || after != nullptr || first_ == dimension;
    // A lone dimension has no neighbours, so only the comparison with first_ tells it from one
    // already removed. Removing it sets both ends to null.
    if (linked) {
        if (first_ == dimension)
            set_field(first_, after);
        if (after != nullptr)
            after->set_Previous(before);
        if (before != nullptr)
            before->set_Next(after);
        if (last_ == dimension)
            set_field(last_, before);
    }
    // With both links cleared, a second removal finds nothing linked and leaves the list as it is.
    dimension->set_Previous(nullptr);
    dimension->set_Next(nullptr);
}

void reference_dimension_manager::delete_item(reference_dimension* dimension)
{
    if (dimension == nullptr)
        return;
    // Unlinking comes first, while the dimension's own links still lead to its neighbours.
    remove_item(dimension);
    dimension->erase();
}

void reference_dimension_manager::detach_item(reference_dimension* dimension)
{
    if (dimension == nullptr)
        return;
    remove_item(dimension);
    dimension->detach();
}

void reference_dimension_manager::erase()
{
    // Each pass moves last_ to the dimension before it, so the loop ends when the list is empty.
    while (last_ != nullptr)
        delete_item(last_);
    entity_qvl::erase();
}

void reference_dimension_manager::remove_member(ENTITY* member)
{
    if (is_reference_dimension(member))
        remove_item(static_cast<reference_dimension*>(member));
}

void reference_dimension_manager::insert_member(ENTITY* member, ENTITY* follow)
{
    if (!is_reference_dimension(member))
        return;
    // A follow that is not a reference dimension counts as none, which puts the member at the
    // front, not at the end.
    insert_item(static_cast<reference_dimension*>(member),
                is_reference_dimension(follow) ? static_cast<reference_dimension*>(follow) : nullptr);
}

void reference_dimension_manager::append_member(ENTITY* member)
{
    if (is_reference_dimension(member))
        append_item(static_cast<reference_dimension*>(member));
}

void reference_dimension_manager::rebuild_dimensions()
{
    ReferenceDimensionDrawing& drawing = reference_dimension_drawing();
    // The status of each regeneration is dropped, so one failing dimension does not keep the rest
    // from being rebuilt.
    for (reference_dimension* d = first_; d != nullptr; d = d->get_Next()) {
        (void)d->regenerate_end();
        if (d->get_Type() == intersection_line_dimension && d->get_IntersectionEdge() != nullptr)
            drawing.hide_edge_in_flat_views(d->get_IntersectionEdge());
    }
    drawing.redraw_active_view();
}

void reference_dimension_manager::set_ShowDimensions(bool show)
{
    for (reference_dimension* d = first_; d != nullptr; d = d->get_Next()) {
        const int type = d->get_Type();
        // Bit 0 overrides the other bits. With filter 1 all types but intersection lines are
        // affected; with filter 4 only type 1 is, since 1 << (1 + 1) is 4.
        const bool affected = (type_filter_ & 1) != 0 ? type != intersection_line_dimension
                                                      : (type_filter_ & (1 << (type + 1))) != 0;
        if (affected)
            d->set_Hidden(!show);
        d->update_display();
    }
    set_field(show_dimensions_, show);
}

void reference_dimension_manager::set_ShowIntersectionLines(bool show)
{
    // No update_display here, unlike in the two sibling switches: for this type it takes its hide
    // branch whatever the flag says.
    for (reference_dimension* d = first_; d != nullptr; d = d->get_Next())
        if (d->get_Type() == intersection_line_dimension)
            d->set_Hidden(!show);
    set_field(show_intersection_lines_, show);
}

void reference_dimension_manager::set_ShowDimensionPoints(bool show)
{
    // Both end point bits change together, and the mask leaves the remaining display bits of each
    // dimension as they were.
    constexpr int point_bits = display_bits::start_point_widgets | display_bits::end_point_widgets;
    for (reference_dimension* d = first_; d != nullptr; d = d->get_Next()) {
        const int bits = d->get_DisplayConfiguration();
        d->set_DisplayConfiguration(show ? (bits | point_bits) : (bits & ~point_bits));
        d->update_display();
    }
    set_field(show_dimension_points_, show);
}

}  // namespace dimensions
