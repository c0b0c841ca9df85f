#pragma once

// The standard attribute classes register themselves for SAT restore from
// their own object files, which a static link drops when nothing refers to
// them. A program that reads SAT files calls this once (the helpers of
// colour_attribs.h and named_attribs.h refer to every class already), so
// that colours and names in files are kept rather than skipped.
void ensure_standard_attribs_registered();
