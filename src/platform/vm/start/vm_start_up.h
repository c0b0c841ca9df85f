#pragma once

// The visualization layer's one start call. It makes the layer's own
// component classes available through theClassFactory() and installs the
// kernel's faceter (kernel_mesh/) as the mesh provider, so that display
// objects of kernel bodies get their meshes; before it they come back empty
// with "not available". Call it once at program start or in a test's set-up
// before the first display object; further calls do nothing. A mesh provider
// installed before it (a test's own) stays in place.
void vm_start_up();
