#pragma once

#include "platform/kernel/bb/outcome.h"

#include <cstddef>
#include <cstdint>

class ENTITY;

// Transactions ("bulletin boards"). Between api_bb_begin and api_bb_end
// every entity that changes is backed up once (ENTITY::backup), every new
// entity and every lost one is noted. api_bb_end with a successful outcome
// commits: an inner transaction hands its records to the one around it, the
// outermost deletes the lost entities. With a failed outcome it rolls back
// to its own start: touched entities get their state back exactly, new ones
// are deleted and lost ones revive. Rollback costs time linear in what the
// transaction touched.
//
// The system's undo history is made of its own events; a transaction only
// guarantees that an operation happens entirely or not at all.
void api_bb_begin(bool linear = true);
void api_bb_end(const outcome& result, bool linear = true, bool delete_stacked = false);

// Kept for callers that report a successful block; the records of the open
// transaction are always up to date, so there is nothing to do.
void update_from_bb();

// Number of open transactions.
int bb_depth();

// Number of transactions rolled back so far in the process, on any thread.
// A rollback puts entities back as they were without their own setters
// running: an index kept over model entities rebuilds itself when this
// count has moved since it was made.
std::uint64_t bb_rollback_count();

// What the innermost transaction has recorded so far.
struct bb_counts {
    int changed = 0;
    int created = 0;
    int lost = 0;
};
bb_counts bb_current_counts();

// Used by ENTITY only.
namespace bb_detail {
// Identifier of the innermost transaction (0 outside any).
std::uint64_t current_stamp();
void note_backup(ENTITY* live, ENTITY* copy, std::uint64_t previous_stamp);
void note_created(ENTITY* e);
// Makes room for n more entities created in the innermost transaction (a
// file read knows its record count up front).
void expect_created(std::size_t n);
// False outside a transaction: the caller deletes at once.
bool note_lost(ENTITY* e);
// Deletes an entity created in the innermost transaction that turns out not
// to be wanted (an attribute dropped while reading a file).
void discard_created(ENTITY* e);
// Forgets an entity whose constructor threw: the C++ runtime has already
// destroyed it (or is about to free its memory), so a rollback must not
// destroy it again.
void forget_unconstructed(ENTITY* e);
}  // namespace bb_detail
