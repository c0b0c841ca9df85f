#pragma once

#include <vector>

class FACE;
class SHELL;
class BODY;

// Kernel helpers (call inside an API block).

// Copies of the faces with their loops, coedges, edges, vertices and
// geometry; edges shared by two of the given faces stay shared by the
// copies. The copies belong to no shell and are linked in a chain in the
// given order.
std::vector<FACE*> copy_faces(const std::vector<FACE*>& faces);

// A new body with one lump and one shell holding the chain of faces.
BODY* make_body_from_faces(const std::vector<FACE*>& faces);
