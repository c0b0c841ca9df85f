#pragma once

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/math/spa_transf.h"

#include <memory>
#include <string>
#include <vector>

class BODY;
class ENTITY;

// Kernel helpers shared by the modelling operations (call inside an API
// block; failures raise kernel errors).
//
// An operation exports its input bodies as operands, runs the engine, and
// hands the engine's result shape and history to adopt_engine_result, which
// rebuilds the target body in place and moves every attribute from the old
// faces, edges and vertices to their successors. Engine values travel as
// opaque pointers so that no engine type shows here: an engine_shape holds a
// TopoDS_Shape, an engine_history a Handle(BRepTools_History).
using engine_shape = std::shared_ptr<const void>;
using engine_history = std::shared_ptr<const void>;

struct body_operand {
    BODY* body = nullptr;
    // The body as the engine's shape, in the coordinates of the target body,
    // with the map of its faces, edges and vertices.
    occ_shape shape;
};

// The placement of body in the model: the identity for no body or a body
// without a transform.
SPAtransf body_transform(const BODY* body);

// Exports body into the own coordinates of frame (null or the same body:
// its own coordinates).
void export_operand(BODY* body, const BODY* frame, body_operand& out);

// Exports a path for a sweep or its rails: a wire body as export_operand
// does, or a free edge (model coordinates) through a temporary wire body
// made from a copy of it. Only the operand's shape is filled in.
void export_path(ENTITY* path, const BODY* frame, body_operand& out);

// Rebuilds target from the engine's result (in target's own coordinates).
// Each face, edge and vertex of the operands is followed through the
// history: its attributes move to its first successor, further successors
// are announced to them as splits (split_owner), a successor reached from
// two inputs as a merge (merge_owner); inputs without successor keep their
// attributes, which are told lose_owner when the old topology is lost.
// The target keeps its identity, its own attributes and its transform.
void adopt_engine_result(BODY* target, std::vector<body_operand*> operands, const engine_shape& result,
                         const engine_history& history);

// A body made from an engine shape (no history, no attributes).
BODY* body_from_engine(const engine_shape& shape);

// Raises the kernel error of a failed engine operation: the operation's
// name and the engine's reason.
[[noreturn]] void engine_failed(const std::string& operation, const std::string& reason);
