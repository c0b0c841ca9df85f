#pragma once

class ENTITY;

// Every attribute of the entity, collected first, is unhooked and lost.
void remove_all_attributes(ENTITY* entity);
// The same for the system's own attributes only: colours and other kernel
// attributes stay.
void remove_attrib_qvl_attributes(ENTITY* entity);
// The removal on every face, edge and vertex of the entity, then on the
// entity itself.
void strip_all_attributes(ENTITY* entity);
void strip_attrib_qvl(ENTITY* entity);
