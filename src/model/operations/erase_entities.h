#pragma once

// Erasing features, parts and their dependants with undo: the list to erase
// is gathered, shown to the user for confirmation and taken out of the model
// in one undo group, then the parts are rebuilt without it.

#include <string>

class ENTITY_LIST;
class feature;
class group;

// Before duplicating or arraying: reference features leave the list; a list
// of more than one entity is shown and the user decides whether the
// dependants come along. No keeps only the first entity when it is a
// feature (an empty list otherwise) and answers false.
bool ask_include_dependent_features(ENTITY_LIST& list);

// For every feature of the list, in order, the objects it owns.
ENTITY_LIST collect_feature_objects(const ENTITY_LIST& list);

// The confirmation text: "Erase Objects : " with the first entity's name,
// then "Dependants: " and the names of at most 29 of the entities after it.
std::string erase_question_text(const ENTITY_LIST& list);

// Takes every entity of the list out of the model and records its undo
// events after one undo group boundary. Parts, features, reference
// dimensions, construction entities and the system's attributes are
// detached; anything else is left alone and records nothing, so undo never
// puts back what was never taken out.
void erase_entity_list(const ENTITY_LIST& list);

// A group that an erase left with no members leaves its parent group too,
// going back (on undo, when recorded) in front of the group that followed
// it. Nothing for a group with members or one without a parent.
void leave_parent_group_when_emptied(group* emptied, bool record_undo);

// With ask set the user confirms first (Yes erases, anything else keeps the
// model as it was). Erases the list and regenerates every part of the active
// model; true when erased.
bool erase_entities(ENTITY_LIST& list, bool ask);

// Erases the feature with everything that depends on it; the part's base
// sketch plane and the part itself go too when the feature is the part's
// first real feature.
bool erase_feature(feature* f, bool ask);
