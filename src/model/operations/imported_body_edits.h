#pragma once

// Edits of a body saved beside the active model (an imported body), each one
// undo step: the edit is made on a copy that takes the body's place in its
// document, and the history keeps the original, so undo puts the very same
// body back. False (nothing changes, nothing is recorded) when the kernel
// refuses the edit, without an active model, or when the model's document
// does not list the body.

#include "platform/kernel/math/spa_position.h"

class BODY;
class FACE;

// Merges the faces that lie on one surface and the edges that then run on
// in one curve.
bool merge_imported_body_faces(BODY* body);

// Cuts the face in two along the line between two points on it.
bool split_imported_body_face(FACE* face, const SPAposition& start, const SPAposition& end);
