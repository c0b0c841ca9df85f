#pragma once

// Registers every class of the kernel for restore. Classes also register
// from static objects in their own files, but a static link leaves out the
// files a program does not refer to, and a SAT file would then read as
// records of unknown types. The entry points that read SAT files call this
// first, so a program that links only the kernel restores every kernel
// record; calling it again costs one test. Layers above register their own
// classes from their own start call (as the model's register_model_classes).
void initialize_kernel();
