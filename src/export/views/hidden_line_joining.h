#pragma once

#include "platform/kernel/entity/entity_list.h"

// Replaces the runs of equal chords in which the hidden-line component
// delivers circles and arcs by true circles and arcs, so that a views drawing
// holds them as such.
//
// input: IHL_SEGMENT entities in the drawing plane (z is ignored). output is
// emptied first and receives, seed by seed in input order, an ihl_circle for
// each closed run, an ihl_arc for each open run, and the segments of every
// other run unchanged in run order. A run grows from a seed segment at both
// ends through segments of the same visibility and length that point the same
// way along it: the first turn lies between 5 and 31 degrees and every later
// turn equals it; at least three segments form a run. Every input entry ends
// up in output or, when replaced, is lost; input is left empty. Entries that
// are not segments pass through unchanged.
//
// The ends of the segments are indexed, so the work grows with the number of
// segments, not with its square.
bool JoinHiddenLineSegments(ENTITY_LIST& input, ENTITY_LIST& output);
