#pragma once

class BODY;

// Bodies that passed the boolean input check (the engine's self-intersection
// test), each remembered with the fingerprint of its shape at the time, so
// that an editing loop on one blank checks it once rather than on every
// call. A change to any face, edge or vertex of the body changes the
// fingerprint and so forgets it; a body that ends is forgotten too.
bool passed_input_check(const BODY* body);
void remember_input_check(const BODY* body);
void forget_input_check(const BODY* body);
