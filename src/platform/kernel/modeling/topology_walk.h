#pragma once

class BODY;
class ENTITY;
class FACE;

// The body a face belongs to (null for a free face).
BODY* owning_body(const FACE* face);
// The body any B-rep entity belongs to (null when free).
BODY* owning_body(ENTITY* e);
