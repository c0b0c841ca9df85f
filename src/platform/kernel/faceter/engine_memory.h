#pragma once

// The engine's mesher and booleans take and give back scratch blocks of a
// few hundred kilobytes per face and per operation. With the C library's
// default heap limits each block given back at the top of the heap returns
// its pages to the system, and the next one faults them in again, which
// costs more than the meshing itself. Called once per process (further
// calls do nothing): blocks up to 32 MB come from the heap and the heap
// keeps up to 64 MB of free top before returning it.
void keep_engine_scratch_memory();
