/*
 * Draws views into a framebuffer object on a hidden surface, so pictures need no window, and turns
 * the result into a vm_image or an image file. ready builds the surface, context and renderer
 * once; render_only calls it, fits the framebuffer to the asked size and draws; render then copies
 * the pixels out. vm_render_offscreen sends its pictures through one shared renderer that lives
 * until the application object goes.
 */
#include "platform/vm/gl/offscreen.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QtCore/qcoreapplication.h>

#include "platform/vm/camera/camera.h"
#include "platform/vm/gl/gl_renderer.h"
#include "platform/vm/gl/surface_format.h"
#include "platform/vm/view/view_interface.h"

// Members are destroyed in reverse order, so the renderer and framebuffer go before the context,
// and the context before its surface.
struct vm_offscreen_renderer::impl {
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    std::unique_ptr<vm_gl_renderer> renderer;
    // The renderer's constructor wants a camera before any view is known; render_only points it at
    // the view's own camera before each drawing.
    InterfacePtr<vm_camera> placeholder_camera = vm_make<vm_camera>();
    std::string failure;
    // Set by the first ready call, whatever its outcome: later calls repeat the stored result and
    // do not try again.
    bool tried = false;
};

vm_offscreen_renderer::vm_offscreen_renderer() : d_(std::make_unique<impl>()) {}

vm_offscreen_renderer::~vm_offscreen_renderer()
{
    // OpenGL objects can be deleted only while their context is current. Context and surface are
    // still null if ready never got as far as making them.
    if (d_->context && d_->surface && d_->context->makeCurrent(d_->surface.get())) {
        if (d_->renderer)
            d_->renderer->release_gl();
        d_->fbo.reset();
        d_->context->doneCurrent();
    }
}

bool vm_offscreen_renderer::ready(std::string* why)
{
    impl& d = *d_;
    if (!d.tried) {
        d.tried = true;
        if (!QGuiApplication::instance()) {
            d.failure = "OpenGL rendering needs a Qt GUI application object; none exists";
        } else {
            d.surface = std::make_unique<QOffscreenSurface>();
            QSurfaceFormat format = vm_surface_format();
            // Replaces the depth size of the chosen pixel format; its stencil and sample settings
            // stay.
            format.setDepthBufferSize(24);
            d.surface->setFormat(format);
            d.surface->create();
            d.context = std::make_unique<QOpenGLContext>();
            d.context->setFormat(format);
            // Each step needs the one before it, so the first that fails leaves its reason in
            // failure and the rest are skipped.
            if (!d.surface->isValid()) {
                d.failure = "OpenGL off-screen surface cannot be created on this display";
            } else if (!d.context->create()) {
                d.failure = "OpenGL context cannot be created (no OpenGL driver for this display)";
            } else if (!d.context->makeCurrent(d.surface.get())) {
                d.failure = "OpenGL context cannot be made current";
            } else {
                d.renderer = std::make_unique<vm_gl_renderer>(*d.placeholder_camera, 1, 1);
                // Pictures of whichever view comes next: keep only the meshes of
                // the last few, not those of views long closed.
                d.renderer->set_unused_mesh_frames(2);
                std::string reason;
                if (!d.renderer->initialize(&reason)) {
                    d.failure = reason;
                    d.renderer.reset();
                }
            }
        }
    }
    // The message is written only on failure; after a success the caller's string is untouched.
    if (!d.failure.empty() && why)
        *why = d.failure;
    return d.failure.empty();
}

bool vm_offscreen_renderer::render_only(IVMView& view, int width, int height, std::string* why)
{
    if (!ready(why))
        return false;
    impl& d = *d_;
    if (width < 1 || height < 1) {
        if (why)
            *why = "image size must be positive";
        return false;
    }
    // Another context, such as a window's, may have become current since the last call.
    if (!d.context->makeCurrent(d.surface.get())) {
        if (why)
            *why = "OpenGL context cannot be made current";
        return false;
    }
    // The framebuffer is kept while the size stays the same: two pictures of 800 x 600 share one,
    // and a following 400 x 300 replaces it.
    if (!d.fbo || d.fbo->width() != width || d.fbo->height() != height) {
        d.fbo =
            std::make_unique<QOpenGLFramebufferObject>(width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!d.fbo->isValid()) {
            // Dropped so that the next call of this size tries again and does not take the invalid
            // one for usable.
            d.fbo.reset();
            if (why)
                *why = "OpenGL framebuffer of that size cannot be created";
            return false;
        }
    }
    d.fbo->bind();
    const int old_w = view.get_Width(), old_h = view.get_Height();
    // The view has the picture's size while it renders, matching the size given to set_target. No
    // return lies between here and the call that restores the old size.
    view.set_Size(width, height);
    auto camera = view.get_Camera();
    // Every view of this layer holds a vm_camera.
    d.renderer->set_target(*static_cast<vm_camera*>(camera.get()), width, height);
    view.Render(*d.renderer);
    // Waits until the drawing is done, so a caller timing render_only measures the whole frame and
    // not just the queuing of commands.
    d.context->functions()->glFinish();
    view.set_Size(old_w, old_h);
    return true;
}

bool vm_offscreen_renderer::render(IVMView& view, int width, int height, vm_image& image, std::string* why)
{
    if (!render_only(view, width, height, why))
        return false;
    // Format_ARGB32 holds each pixel as a 32-bit 0xAARRGGBB value, and toImage puts the top row
    // first, which is the layout vm_image promises.
    const QImage picture = d_->fbo->toImage().convertToFormat(QImage::Format_ARGB32);
    d_->fbo->release();
    image.width = picture.width();
    image.height = picture.height();
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        // Row y starts at y * width: with a width of 4, row 2 fills pixels 8 to 11. The cast
        // widens y before the product is formed.
        std::copy(row, row + image.width, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
    }
    return true;
}

namespace {
// The renderer of one-off pictures (thumbnails, printed pages), made on first
// use and kept: making a context, its framebuffer and shaders and uploading
// the meshes again would cost more than drawing the picture. It goes with the
// application object, while the windowing system it was made on still exists.
vm_offscreen_renderer* one_off_renderer = nullptr;

// Qt runs this while the application object is being destroyed. Clearing the pointer lets a later
// application object get a renderer of its own.
void drop_one_off_renderer()
{
    delete one_off_renderer;
    one_off_renderer = nullptr;
}
}  // namespace

bool vm_render_offscreen(IVMView& view, int width, int height, vm_image& image, std::string* why)
{
    // A renderer remembers a failed set-up for good, so this case uses a temporary one; the kept
    // renderer is first made when an application object exists.
    if (!QGuiApplication::instance()) {
        vm_offscreen_renderer renderer;  // says why it cannot draw
        return renderer.render(view, width, height, image, why);
    }
    if (!one_off_renderer) {
        one_off_renderer = new vm_offscreen_renderer;
        qAddPostRoutine(drop_one_off_renderer);
    }
    return one_off_renderer->render(view, width, height, image, why);
}

bool vm_save_image(const vm_image& image, const std::string& path, std::string* why)
{
    if (image.width <= 0 || image.height <= 0) {
        if (why)
            *why = "empty image";
        return false;
    }
    // QImage uses these pixels in place without copying, so image must outlive picture. A row
    // takes 4 bytes per pixel: 400 bytes at a width of 100.
    QImage picture(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height, image.width * 4,
                   QImage::Format_ARGB32);
    // Qt picks the file format from the path's suffix, so an unknown suffix fails here too.
    if (!picture.save(QString::fromStdString(path))) {
        if (why)
            *why = "cannot write " + path;
        return false;
    }
    return true;
}
