#pragma once

#include <TopoDS_Shape.hxx>

class BODY;

// The editing-loop test part: a plate 1000 x 1000 x 5 punched with an
// n x n grid of holes of diameter 10 (n = 30: 906 faces), built directly in
// the engine, and the same plate as our body.
TopoDS_Shape punched_plate(int n);
// A pin of diameter 10 through the plate at the k-th free spot between the
// holes of an n x n plate (spots run along the rows; k < (n - 1)^2).
TopoDS_Shape extra_pin(int n, int k);
BODY* body_of(const TopoDS_Shape& shape);
