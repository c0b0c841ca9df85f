/*
 * Keeps a bend line's straight edge in step with its end positions and maintains the linked lists
 * such lines stand in. The edge is not moved in place: a change deletes the old wire and builds a
 * new one, mapped back to the bend line. Erasing and detaching drop the edge and the copy links
 * before the base class runs. The list functions change a head that belongs to the owner.
 */
#include "model/objects/bend_line.h"

#include "model/design/feature.h"
#include "model/framework/model_version.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

KERNEL_ENTITY_DEF_RECORD(bend_line, "bend_line")

bend_line::bend_line(flat_object* flat)
{
    if (flat != nullptr)
        flat->add_BendLine(this);
}

void bend_line::set_EndPositions(const SPAposition& first, const SPAposition& second)
{
    set_field(first_end_, first);
    set_field(second_end_, second);
    rebuild_Edge(first, second);
}

void bend_line::get_EndPositions(SPAposition& first, SPAposition& second) const
{
    first = first_end_;
    second = second_end_;
}

bool bend_line::get_EdgeEndPositions(SPAposition& first, SPAposition& second) const
{
    if (edge_ == nullptr)
        return false;
    first = edge_->start_pos();
    second = edge_->end_pos();
    return true;
}

// Starts from the stored positions, so calls don't add up: shifting by 10 twice leaves the edge 10
// away, not 20.
void bend_line::transform(const SPAtransf& t) { rebuild_Edge(first_end_ * t, second_end_ * t); }

// The line is made again on every move: it is a single straight edge whose
// only readers are its end points and its maps.
void bend_line::rebuild_Edge(const SPAposition& first, const SPAposition& second)
{
    // The old edge goes first, so when building fails edge_ stays null and get_EdgeEndPositions
    // answers false.
    delete_Edge();
    EDGE* edge = nullptr;
    if (!api_curve_line(first, second, edge).ok())
        return;
    EDGE* edges[] = {edge};
    BODY* wire = nullptr;
    if (!api_make_ewire(1, edges, wire).ok()) {
        (void)api_delent(edge);
        return;
    }
    new entitymap(wire, this);
    new entitymap(edge, this);
    new entity_type(edge, entity_type_codes::bend_line_body);
    set_field(edge_, edge);
}

void bend_line::delete_Edge()
{
    if (edge_ == nullptr)
        return;
    ENTITY* owner = nullptr;
    // Deleting the owner takes the whole wire body along; an edge without one is deleted alone.
    ENTITY* doomed = api_get_owner(edge_, owner).ok() && owner != nullptr ? owner : edge_;
    set_field(edge_, static_cast<EDGE*>(nullptr));
    (void)api_delent(doomed);
}

void bend_line::leave_copy_links()
{
    if (copy_ != nullptr && copy_->get_OrginalBendLine() == this)
        copy_->set_OrginalBendLine(nullptr);
    // A source names only its last copy, so erasing an older copy must leave the link to the newer
    // one.
    if (original_ != nullptr && original_->get_CopyBendLine() == this)
        original_->set_CopyBendLine(nullptr);
}

void bend_line::erase()
{
    delete_Edge();
    leave_copy_links();
    design_entity::erase();
}

void bend_line::detach()
{
    delete_Edge();
    leave_copy_links();
    design_entity::detach();
}

bool bend_line::depends_on(const ENTITY_LIST& list) const
{
    if (list.contains(this) || (flat_ != nullptr && flat_->depends_on(list)))
        return true;
    return design_entity::depends_on(list);
}

bool is_bend_line(const ENTITY* e) { return is_type<bend_line>(e); }

void push_bend_line(ENTITY& owner, bend_line*& head, bend_line* line)
{
    // The line must not be in a list already, as its old neighbours would not be joined.
    line->set_PreviousBendLine(nullptr);
    line->set_NextBendLine(head);
    if (head != nullptr)
        head->set_PreviousBendLine(line);
    owner.backup();
    head = line;
}

void unlink_bend_line(ENTITY& owner, bend_line*& head, bend_line* line)
{
    bend_line* previous = line->get_PreviousBendLine();
    bend_line* next = line->get_NextBendLine();
    if (previous != nullptr)
        previous->set_NextBendLine(next);
    if (next != nullptr)
        next->set_PreviousBendLine(previous);
    // With A, B, C in the list, removing A makes B the head; removing B leaves the head as it is.
    if (head == line) {
        owner.backup();
        head = next;
    }
    line->set_PreviousBendLine(nullptr);
    line->set_NextBendLine(nullptr);
}

void add_bend_lines(bend_line* head, ENTITY_LIST& lines)
{
    for (bend_line* b = head; b != nullptr; b = b->get_NextBendLine())
        lines.add(b);
}
