/*
 * Keeps the program-wide choice of framebuffer format and turns it into a Qt surface format, which
 * the off-screen renderer asks for when it sets itself up.
 */
#include "platform/vm/gl/pixel_format.h"

#include "platform/vm/gl/surface_format.h"

namespace {
int preset = -1;
}

std::vector<vm_pixel_format> vm_pixel_formats()
{
    std::vector<vm_pixel_format> formats;
    int index = 1;
    for (int samples : {0, 2, 4, 8})
        formats.push_back({index++, 24, 8, samples,
                           samples ? "24-bit depth, 8-bit stencil, " + std::to_string(samples) + "x multisampling"
                                   : std::string("24-bit depth, 8-bit stencil")});
    return formats;
}

int vm_get_pixelformat() { return preset; }

void vm_set_pixelformat(int index)
{
    const auto formats = vm_pixel_formats();
    // Four formats exist, so 1 to 4 are kept, while 0 or 5 becomes -1.
    preset = index >= 1 && index <= static_cast<int>(formats.size()) ? index : -1;
}

QSurfaceFormat vm_surface_format()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    if (preset < 1)
        return format;
    // Numbers start at 1 but the vector at 0: preset 3 reads element 2, which has 4 samples.
    const vm_pixel_format chosen = vm_pixel_formats()[static_cast<std::size_t>(preset - 1)];
    format.setDepthBufferSize(chosen.depth_bits);
    format.setStencilBufferSize(chosen.stencil_bits);
    format.setSamples(chosen.samples);
    return format;
}
