/*
 * Keeps a per-thread stack of open transactions and undoes or commits the innermost one. While a
 * frame is open, the bb_detail functions record backups, creations and losses in it; api_bb_end
 * then pops it and either merges it into the enclosing frame, finishes it for good, or restores
 * the backups and destroys what was created. The stamp on an entity ties it to the frame that last
 * recorded it, which is how a merge tells a redundant backup from one still needed.
 */
#include "platform/kernel/bb/bulletin_board.h"

#include "platform/kernel/entity/entity.h"

#include <algorithm>
#include <atomic>
#include <vector>

// Friend of ENTITY: the only code that touches the bookkeeping fields and
// deletes entities directly.
class bb_frame_access {
public:
    static std::uint64_t& stamp(ENTITY* e) { return e->bb_stamp_; }
    static void restore(ENTITY* live, const ENTITY* copy) { live->restore_from_backup(*copy); }
    static void delete_backup(ENTITY* copy) { delete copy; }
};

namespace {

// The frame owns copy until a commit or rollback deletes it. previous_stamp is the stamp the
// entity had before this backup, 0 if no open transaction had recorded it.
struct backup_record {
    ENTITY* live;
    ENTITY* copy;
    std::uint64_t previous_stamp;
};

// An entity may stand in several lists, for instance when it is created and lost in the same
// transaction.
struct bb_frame {
    std::uint64_t stamp;
    std::vector<backup_record> changed;
    std::vector<ENTITY*> created;
    std::vector<ENTITY*> lost;
};

// Stamps start at 1 because 0 means outside any transaction, and a thread does not use one twice.
struct bb_state {
    std::vector<bb_frame> frames;
    std::uint64_t next_stamp = 1;
};

// Shared by all threads, hence atomic; it is a plain count that orders no other data, so relaxed
// access is enough.
std::atomic<std::uint64_t> rollbacks{0};

bb_state& bulletin_board_state()
{
    thread_local bb_state s;
    return s;
}

void commit_innermost()
{
    bb_state& s = bulletin_board_state();
    bb_frame inner = std::move(s.frames.back());
    s.frames.pop_back();
    if (s.frames.empty()) {
        // Stamps are cleared before the lost entities are destroyed, since a lost entity may also
        // be in changed or created and must still exist when its stamp is written.
        for (backup_record& r : inner.changed) {
            bb_frame_access::stamp(r.live) = 0;
            bb_frame_access::delete_backup(r.copy);
        }
        for (ENTITY* e : inner.created)
            bb_frame_access::stamp(e) = 0;
        for (ENTITY* e : inner.lost)
            destroy_entity(e);
        clear_interrupt_state();
        return;
    }
    // Hand everything to the enclosing transaction. An entity it had backed
    // up already keeps that older backup; the inner one is dropped.
    bb_frame& outer = s.frames.back();
    // With outer stamp 5 and inner stamp 6, a record whose previous stamp is 5 is covered by the
    // outer frame and its copy is deleted. One with previous stamp 0 moves outward and keeps that
    // 0 for a later rollback.
    for (backup_record& r : inner.changed) {
        bb_frame_access::stamp(r.live) = outer.stamp;
        if (r.previous_stamp == outer.stamp)
            bb_frame_access::delete_backup(r.copy);
        else
            outer.changed.push_back(r);
    }
    for (ENTITY* e : inner.created)
        bb_frame_access::stamp(e) = outer.stamp;
    // An outer transaction that made nothing itself (opening a model around
    // its file read) takes the inner list whole rather than copying it.
    if (outer.created.empty())
        outer.created = std::move(inner.created);
    else
        outer.created.insert(outer.created.end(), inner.created.begin(), inner.created.end());
    // Lost entities are only passed on, not destroyed: the outer transaction may still fail and
    // need them back.
    if (outer.lost.empty())
        outer.lost = std::move(inner.lost);
    else
        outer.lost.insert(outer.lost.end(), inner.lost.begin(), inner.lost.end());
}

void roll_back_innermost()
{
    bb_state& s = bulletin_board_state();
    bb_frame inner = std::move(s.frames.back());
    s.frames.pop_back();
    rollbacks.fetch_add(1, std::memory_order_relaxed);
    // Restoring brings back each entity's data, lost flag included, so the
    // lost entities of this transaction revive here too.
    for (backup_record& r : inner.changed) {
        bb_frame_access::restore(r.live, r.copy);
        bb_frame_access::stamp(r.live) = r.previous_stamp;
        bb_frame_access::delete_backup(r.copy);
    }
    // Created entities go only after all backups are restored, newest first. The lost list needs
    // no pass of its own.
    for (auto it = inner.created.rbegin(); it != inner.created.rend(); ++it)
        destroy_entity(*it);
    if (s.frames.empty())
        clear_interrupt_state();
}

}  // namespace

void api_bb_begin(bool /*linear*/)
{
    bb_state& s = bulletin_board_state();
    s.frames.push_back(bb_frame{s.next_stamp++, {}, {}, {}});
}

void api_bb_end(const outcome& result, bool /*linear*/, bool /*delete_stacked*/)
{
    // An end without a matching begin is ignored.
    if (bulletin_board_state().frames.empty())
        return;
    if (result.ok())
        commit_innermost();
    else
        roll_back_innermost();
}

void update_from_bb() {}

std::uint64_t bb_rollback_count() { return rollbacks.load(std::memory_order_relaxed); }

int bb_depth() { return static_cast<int>(bulletin_board_state().frames.size()); }

bb_counts bb_current_counts()
{
    const bb_state& s = bulletin_board_state();
    if (s.frames.empty())
        return {};
    const bb_frame& f = s.frames.back();
    return bb_counts{static_cast<int>(f.changed.size()), static_cast<int>(f.created.size()),
                     static_cast<int>(f.lost.size())};
}

namespace bb_detail {

std::uint64_t current_stamp()
{
    const bb_state& s = bulletin_board_state();
    return s.frames.empty() ? 0 : s.frames.back().stamp;
}

void note_backup(ENTITY* live, ENTITY* copy, std::uint64_t previous_stamp)
{
    // Needs an open transaction, as there is no check for an empty stack. The frame takes over the
    // copy.
    bulletin_board_state().frames.back().changed.push_back(backup_record{live, copy, previous_stamp});
}

void expect_created(std::size_t n)
{
    bb_state& s = bulletin_board_state();
    if (!s.frames.empty())
        s.frames.back().created.reserve(s.frames.back().created.size() + n);
}

void note_created(ENTITY* e)
{
    bb_state& s = bulletin_board_state();
    if (!s.frames.empty())
        s.frames.back().created.push_back(e);
}

bool note_lost(ENTITY* e)
{
    bb_state& s = bulletin_board_state();
    if (s.frames.empty())
        return false;
    s.frames.back().lost.push_back(e);
    return true;
}

void discard_created(ENTITY* e)
{
    bb_state& s = bulletin_board_state();
    if (!s.frames.empty()) {
        auto& created = s.frames.back().created;
        auto it = std::find(created.rbegin(), created.rend(), e);
        // A reverse iterator's base() lies one past its element, so it is advanced first: for the
        // last of three entries, next(it).base() points at that entry and not at the end.
        if (it != created.rend())
            created.erase(std::next(it).base());
    }
    destroy_entity(e);
}

void forget_unconstructed(ENTITY* e)
{
    // Every open frame is searched, and only the address is compared, so the dead entity is never
    // read.
    bb_state& s = bulletin_board_state();
    for (auto& frame : s.frames)
        std::erase(frame.created, e);
}

}  // namespace bb_detail
