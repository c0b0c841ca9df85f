#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"

class AcisOptions;
class BODY;

// Joins tool into blank along coincident edges (within the kernel's
// tolerance); the tool is consumed. Edges and vertices sewn together merge
// (merge_owner). split: also split edges where only part of them meet.
outcome api_stitch(BODY* blank, BODY* tool, bool split = false, AcisOptions* ao = nullptr);

// Merges neighbouring faces that lie on the same plane or surface, and the
// edges that then run on in one curve. Attributes of merged faces and
// edges meet on the survivor (merge_owner).
outcome api_clean_body(BODY* body, AcisOptions* ao = nullptr);

// Rounds the listed edges (all of one body, solid or sheet) with a constant
// radius; the body changes in place.
outcome api_blend_edges(const ENTITY_LIST& edges, double radius, AcisOptions* ao = nullptr);
