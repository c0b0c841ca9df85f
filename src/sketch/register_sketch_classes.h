#pragma once

// Registers the sketch plane, construction line, snap point and constraint
// mark classes with the kernel (and the model's classes first), so that
// model files holding their records read.
void register_sketch_classes();
