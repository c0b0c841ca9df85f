#pragma once

#include <string>
#include <vector>

// The OpenGL framebuffer formats new views may use, numbered from 1; -1
// stands for the system's default.
struct vm_pixel_format {
    int index = 0;
    int depth_bits = 24;
    int stencil_bits = 8;
    int samples = 0;  // multisampling
    std::string description;
};

std::vector<vm_pixel_format> vm_pixel_formats();
// The format new views are made with (-1: system default). An index outside
// the list falls back to -1.
int vm_get_pixelformat();
void vm_set_pixelformat(int index);
