#pragma once

// Callbacks told when a flat's outline body is replaced by a new one
// (flat_object::build_Body1D), inside the same transaction, after the new
// outline is mapped and before the old one is deleted. Whatever keeps a
// pointer to a vertex or edge of the old outline (the corner references of
// the features above the model) moves it to the new outline here, or lets
// it go: once the transaction commits the old entities are gone.
//
// Layers above the model register without the model knowing them; adding
// an observer twice keeps one entry.

class BODY;
class flat_object;

using outline_replaced_observer = void (*)(flat_object& flat, BODY* old_outline, BODY* new_outline);

void add_outline_replaced_observer(outline_replaced_observer observer);
void remove_outline_replaced_observer(outline_replaced_observer observer);

// Used by flat_object::build_Body1D.
void notify_outline_replaced(flat_object& flat, BODY* old_outline, BODY* new_outline);
