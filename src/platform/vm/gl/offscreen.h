#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct IVMView;

// A picture in memory: 0xAARRGGBB pixels, rows from the top.
struct vm_image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Renders views into images without a window (thumbnails, tool pictures).
// Needs a Qt GUI application object; keeps its OpenGL context between calls.
class vm_offscreen_renderer {
public:
    vm_offscreen_renderer();
    ~vm_offscreen_renderer();
    vm_offscreen_renderer(const vm_offscreen_renderer&) = delete;
    vm_offscreen_renderer& operator=(const vm_offscreen_renderer&) = delete;

    // False with a message saying why when no OpenGL context can be made.
    bool ready(std::string* why);
    // Draws the view at width x height; the view's own size is restored after.
    bool render(IVMView& view, int width, int height, vm_image& image, std::string* why);
    // Draws without reading the picture back (frame-time measurements).
    bool render_only(IVMView& view, int width, int height, std::string* why);

private:
    struct impl;
    std::unique_ptr<impl> d_;
};

// One picture of a view: drawn by one renderer kept for the whole program.
bool vm_render_offscreen(IVMView& view, int width, int height, vm_image& image, std::string* why);
bool vm_save_image(const vm_image& image, const std::string& path, std::string* why);
