#pragma once

// Erasing an imported body and moving whole objects, each one undo step of
// the active model's history.

class BODY;
class ENTITY;
class SPAtransf;
enum class placement_kind : int;

// Takes a body saved beside the active model (an imported body) out of its
// document; the history keeps it, so undo puts it back at its place. False
// (nothing changes, nothing is recorded) without an active model or when
// the model's document does not list the body.
bool erase_top_level_body(BODY* body);

// Puts t on the object as a typed move does and records the change as one
// undo step. False when the object does not fit the kind; nothing is
// recorded then.
bool move_object(ENTITY* object, placement_kind kind, const SPAtransf& t);

// A drag already showed the object at after; the step the drag opened
// records where it started, so undo brings it back there. Where it ends
// as it started nothing is recorded, and a part is still regenerated, so
// that its solid stands where its placement says.
void record_object_moved(ENTITY* object, placement_kind kind, const SPAtransf& before, const SPAtransf& after);
