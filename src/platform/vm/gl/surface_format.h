#pragma once

// For the layer's own OpenGL sources only: the Qt surface format of the
// chosen pixel format.
#include <QSurfaceFormat>

QSurfaceFormat vm_surface_format();
