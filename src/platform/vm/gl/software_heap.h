#pragma once

#include <string_view>

// Whether an OpenGL renderer string names a rasteriser that runs on the CPU
// (Mesa's llvmpipe or softpipe, and the like).
bool vm_is_software_rasteriser(std::string_view renderer);

// Keeps freed heap memory in the process instead of handing it back to the
// system at once. A software rasteriser allocates and frees tens of
// megabytes in every frame; given back each time, those pages are faulted
// in again on the next frame, which costs more than the drawing itself.
// Called once the first OpenGL context shows a software rasteriser.
void vm_keep_freed_heap_for_software_rendering();
