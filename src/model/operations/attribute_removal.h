#pragma once

class ENTITY;

// Every attribute of the entity, collected first, is unhooked and lost.
void remove_all_attributes(ENTITY* entity);
// remove_all_attributes on every face, edge and vertex of the entity, then
// on the entity itself.
void strip_all_attributes(ENTITY* entity);
