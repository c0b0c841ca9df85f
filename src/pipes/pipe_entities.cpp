/*
 * Keeps the two-way chain between a pipe and its segments and carries display, creation and erase
 * calls from a pipe down to its bodies. A pipe with a body of its own acts on that body alone;
 * otherwise it goes through its segments. append_segment and remove_segment change the links in
 * normal use, while after a read or a copy the segments report the chain ends through fix_fields.
 * pipe_of_body goes the other way, from a body up to its pipe.
 */
#include "pipes/pipe_entities.h"

#include "model/objects/mapping_attribs.h"
#include "model/root/model_check.h"
#include "model/root/register_model_classes.h"
#include "pipes/pipe_chain_check.h"
#include "pipes/pipe_document_neighbour.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

namespace pipes {

KERNEL_ENTITY_DEF_RECORD(pipe, "pipe")
KERNEL_ENTITY_DEF_RECORD(pipe_segment, "pipe_segment")
KERNEL_ENTITY_DEF_RECORD(pipe_manager, "pipe_manager")

bool is_pipe(const ENTITY* e) { return is_type<pipe>(e); }
bool is_pipe_segment(const ENTITY* e) { return is_type<pipe_segment>(e); }
bool is_pipe_manager(const ENTITY* e) { return is_type<pipe_manager>(e); }

namespace {

bool body_has_entitymap(const BODY* body) { return body != nullptr && find_entitymap(body) != nullptr; }

}  // namespace

// ---- pipe ------------------------------------------------------------------

void pipe::append_segment(pipe_segment* segment)
{
    // A segment still in another chain must be removed there first: its old neighbours are not
    // touched here.
    if (segment == nullptr)
        return;
    segment->set_field(segment->next_, nullptr);
    // With A and B in the chain and C added, C points back to B, B points on to C, and C becomes
    // the tail. last_ must keep the old tail until both links are set.
    segment->set_field(segment->previous_, last_);
    if (last_ != nullptr)
        last_->set_field(last_->next_, segment);
    else
        set_field(first_, segment);
    set_field(last_, segment);
    segment->set_field(segment->owner_, this);
}

void pipe::remove_segment(pipe_segment* segment)
{
    if (segment == nullptr)
        return;
    pipe_segment* previous = segment->previous_;
    pipe_segment* next = segment->next_;
    if (first_ == segment)
        set_field(first_, next);
    if (next != nullptr)
        next->set_field(next->previous_, previous);
    if (previous != nullptr)
        previous->set_field(previous->next_, next);
    if (last_ == segment)
        set_field(last_, previous);
    // Cleared links turn a second removal into a no-op: the segment is neither head nor tail and
    // has no neighbours to change. erase_segment and pipe::erase rely on this, since the segment's
    // own erase removes it again.
    segment->set_field(segment->previous_, nullptr);
    segment->set_field(segment->next_, nullptr);
}

void pipe::erase_segment(pipe_segment* segment)
{
    if (segment == nullptr)
        return;
    remove_segment(segment);
    segment->erase();
}

ENTITY_LIST pipe::get_Bodies() const
{
    ENTITY_LIST bodies;
    if (body_ != nullptr) {
        bodies.add(body_);
        return bodies;
    }
    // A segment's body counts only with an entitymap; the own body above is added without that
    // test.
    for (const pipe_segment* s = first_; s != nullptr; s = s->next_)
        if (body_has_entitymap(s->body_))
            bodies.add(s->body_);
    return bodies;
}

void pipe::refresh_display()
{
    if (body_ != nullptr) {
        if (body_has_entitymap(body_)) {
            ENTITY_LIST one;
            one.add(body_);
            pipe_document_neighbour().apply_model_material(one);
        }
        return;
    }
    for (pipe_segment* s = first_; s != nullptr; s = s->next_)
        s->refresh_display();
}

bool pipe::on_created(int add)
{
    if (body_ != nullptr) {
        if (add != 0)
            pipe_document_neighbour().add_to_active_part(body_);
        return true;
    }
    for (pipe_segment* s = first_; s != nullptr; s = s->next_)
        s->on_created(add);
    return true;
}

void pipe::erase()
{
    if (body_ != nullptr) {
        (void)api_del_entity(body_);
        set_field(body_, nullptr);
    } else {
        // From the tail to the head: each segment's body goes before it.
        while (pipe_segment* tail = last_) {
            // Moves last_ back to the previous segment, so the loop ends when the chain is empty.
            remove_segment(tail);
            tail->erase();
        }
    }
    entity_qvl::erase();
}

void pipe::take_restored_chain_end(pipe_segment* segment)
{
    // In a chain A, B, C only A sets first_ and only C sets last_; a lone segment sets both. The
    // segments may report in any order, and the same one may report twice.
    if (segment->previous_ == nullptr) {
        if (first_ != nullptr && first_ != segment)
            sys_error(SAT_BAD_DATA, "the pipe's segment chain has two heads");
        first_ = segment;
    }
    if (segment->next_ == nullptr) {
        if (last_ != nullptr && last_ != segment)
            sys_error(SAT_BAD_DATA, "the pipe's segment chain has two tails");
        last_ = segment;
    }
}

// ---- pipe_segment ----------------------------------------------------------

pipe_segment::pipe_segment(pipe* owner, BODY* body) : body_(body)
{
    if (owner != nullptr)
        owner->append_segment(this);
}

void pipe_segment::fix_fields(ENTITY** /*array*/)
{
    if (owner_ != nullptr)
        owner_->take_restored_chain_end(this);
}

void pipe_segment::refresh_display()
{
    if (!body_has_entitymap(body_))
        return;
    ENTITY_LIST one;
    one.add(body_);
    pipe_document_neighbour().apply_model_material(one);
}

bool pipe_segment::on_created(int add)
{
    if (add != 0 && body_ != nullptr)
        pipe_document_neighbour().add_to_active_part(body_);
    return true;
}

void pipe_segment::erase()
{
    if (body_ != nullptr)
        (void)api_del_entity(body_);
    set_field(body_, nullptr);
    if (owner_ != nullptr)
        owner_->remove_segment(this);
    entity_qvl::erase();
}

// ---- pipe_manager ----------------------------------------------------------

void pipe_manager::delete_item(ENTITY* item)
{
    // remove_item is virtual and runs while the item still exists. A null item, or one that is not
    // a pipe, is not erased.
    remove_item(item);
    if (auto* p = dynamic_cast<pipe*>(item))
        p->erase();
}

void pipe_manager::detach_item(ENTITY* item)
{
    remove_item(item);
    if (auto* p = dynamic_cast<pipe*>(item))
        p->detach();
}

void pipe_manager::remove_member(ENTITY* member)
{
    if (is_pipe(member))
        remove_item(member);
}

void pipe_manager::insert_member(ENTITY* member, ENTITY* follow)
{
    if (is_pipe(member))
        insert_item(member, follow);
}

void pipe_manager::append_member(ENTITY* member)
{
    if (is_pipe(member))
        append_item(member);
}

// ---- lookups ---------------------------------------------------------------

pipe* pipe_of_body(const ENTITY* body)
{
    // Goes from the body to its entitymap and on to a pipe or a segment. A segment unlinked by
    // remove_segment still leads to its pipe, because its owner stays set.
    const entitymap* map = find_entitymap(body);
    if (map == nullptr)
        return nullptr;
    ENTITY* mapped = map->get_EntityPointer();
    if (auto* p = dynamic_cast<pipe*>(mapped); p != nullptr && is_pipe(p))
        return p;
    if (auto* s = dynamic_cast<pipe_segment*>(mapped); s != nullptr && is_pipe_segment(s))
        return s->get_Owner();
    return nullptr;
}

void register_pipe_classes()
{
    register_model_classes();
    // The static runs the lambda on the first call only, so calling this function again does not
    // add the check a second time.
    static const bool added = [] {
        add_restored_model_check(&check_restored_pipe_chains);
        return true;
    }();
    (void)added;
}

}  // namespace pipes
