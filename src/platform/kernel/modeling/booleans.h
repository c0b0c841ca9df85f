#pragma once

#include "platform/kernel/bb/outcome.h"

#include <vector>

class AcisOptions;
class BODY;

// Booleans of solids, or of sheet (2D) bodies. The blank becomes the result
// and keeps its identity; the tool is consumed. Attributes of faces, edges
// and vertices follow the result (split_owner, merge_owner, lose_owner).
// A failure leaves both bodies as they were, with the engine's reason in
// the outcome's message. The tool is taken into the blank's coordinates
// when their transforms differ.
// Integer options read at each call: "check_boolean_input" = 0 leaves out
// the search of the operands for self-intersections (for operands known
// free of them); "boolean_glue" = 1 joins operands that only touch along
// faces they share, whole or in part, without intersecting their faces
// pairwise (operands that cross must not be given so);
// "boolean_holes_as_loops" = 0 hands a flat hole lying inside a flat sheet
// to the engine too, where it is otherwise added as a loop (hole_loops.h).
outcome api_unite(BODY* tool, BODY* blank, AcisOptions* ao = nullptr);
outcome api_subtract(BODY* tool, BODY* blank, AcisOptions* ao = nullptr);
outcome api_intersect(BODY* tool, BODY* blank, AcisOptions* ao = nullptr);

// The blank loses the tool, as with api_subtract, and common receives a new
// body: what the two held in common, as api_intersect of copies of both
// would give it. Both results come from one intersection of the operands,
// where the two operations would each work it out anew (most of a
// boolean's time). Attributes follow into each result as they would in the
// two operations on copies; the checks are api_subtract's. A failure leaves
// both bodies as they were and common null.
outcome api_subtract_keeping_common(BODY* tool, BODY* blank, BODY*& common, AcisOptions* ao = nullptr);

// The blank takes in every tool in one engine operation, as api_unite with
// each tool in turn would, but in time near linear in the bodies: each body
// is handed to the engine once, where uniting one by one hands over the
// growing result again on every step. The checks, the attributes and a
// failure are as with api_unite (a failure leaves every body as it was);
// a tool listed twice, or the blank among the tools, is refused. No tools:
// the blank stays as it is.
outcome api_unite_all(const std::vector<BODY*>& tools, BODY* blank, AcisOptions* ao = nullptr);

// The blank loses every tool in one engine operation, as api_subtract with
// each tool in turn would, and for the same reason: a plate cut by many
// holes is handed to the engine once, not again after every hole. Checks,
// attributes, refusals and a failure are as with api_unite_all (a failure
// leaves every body as it was). No tools: the blank stays as it is.
outcome api_subtract_all(const std::vector<BODY*>& tools, BODY* blank, AcisOptions* ao = nullptr);

// The volume two solids share where they stand, each by its own transform:
// 0 where they do not meet or only touch. A query: neither body changes,
// and its operands are not searched for self-intersections. Fails for
// anything but two bodies, or an open one.
outcome api_shared_volume(BODY* first, BODY* second, double& volume);
