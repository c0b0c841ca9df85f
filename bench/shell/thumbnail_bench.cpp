#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "../vm/bench_meshes.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/gl/offscreen.h"
#include "platform/vm/view/view.h"
#include "shell/output/thumbnail_file.h"
#include "shell/output/thumbnail_writer.h"

// The thumbnail written at every save, for views of three sizes. The picture
// steps alone run anywhere; the whole thumbnail (drawing 100,000 triangles
// off-screen, then the steps and the file) needs a display:
//   QT_QPA_PLATFORM=xcb xvfb-run -a bench/shell/thumbnail_bench
namespace {

const int view_sizes[][2] = {{400, 300}, {800, 600}, {1600, 1200}};

// A shaded disc on white covering the middle half: many colours, as a
// rendered model has.
shell::RgbImage shaded_view(int width, int height)
{
    shell::RgbImage image(width, height, shell::white_pixel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x - width / 2.0) / (width / 4.0), dy = (y - height / 2.0) / (height / 4.0);
            const double r2 = dx * dx + dy * dy;
            if (r2 > 1)
                continue;
            const auto shade = static_cast<std::uint32_t>(60 + 150 * std::sqrt(1 - r2));
            image.pixels[std::size_t(y) * width + x] = shade << 16 | (shade * 3 / 4) << 8 | (shade / 2);
        }
    return image;
}

QGuiApplication* app()
{
    static int argc = 1;
    static char name[] = "thumbnail_bench";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QGuiApplication(argc, argv);
    return instance;
}

}  // namespace

static void BM_ThumbnailPictureSteps(benchmark::State& state)
{
    const int w = view_sizes[state.range(0)][0], h = view_sizes[state.range(0)][1];
    const shell::RgbImage rendered = shaded_view(w, h);
    for (auto _ : state) {
        const auto picture = shell::make_thumbnail_picture(rendered, {200, 150}, false);
        benchmark::DoNotOptimize(shell::encode_thumbnail_bitmap(*picture));
    }
    state.counters["size"] = double(w) * h;
}
BENCHMARK(BM_ThumbnailPictureSteps)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The thumbnail of a window's view of 100,000 triangles: drawn off-screen the
// way a window draws it (vm_render_offscreen), then the picture steps and the
// file.
namespace {
struct RenderedView {
    InterfacePtr<vm_view> view = vm_make<vm_view>();
    InterfacePtr<IVMDisplayObject> body;
    RenderedView()
    {
        app();
        view->camera().set_PositionTargetUp({50, -80, 90}, {50, 50, 0}, {0, 0, 1});
        body = vm_create_entity_display_object(bench_entity(5), wavy_sheet(100000, 16, 100));
        view->host().AddDisplayObject(body.get());
        view->FitToAll();
    }
    ~RenderedView() { vm_entity_lost(bench_entity(5)); }
    RenderedView(const RenderedView&) = delete;
    RenderedView& operator=(const RenderedView&) = delete;
};

std::optional<shell::RgbImage> rgb_of(const vm_image& image)
{
    shell::RgbImage rgb(image.width, image.height, 0);
    for (std::size_t n = 0; n < image.pixels.size(); ++n)
        rgb.pixels[n] = image.pixels[n] & 0xFFFFFF;
    return rgb;
}

void thumbnails(benchmark::State& state, const shell::ViewRenderer& render)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "korvane_thumbnail_bench";
    std::filesystem::create_directories(folder);
    shell::ThumbnailRequest request;
    request.document = folder / "part.krv";
    if (!render()) {  // the first picture makes the context and uploads the mesh
        state.SkipWithError("no OpenGL here");
        return;
    }
    const bool drawing_only = state.range(1) != 0;
    for (auto _ : state)
        if (drawing_only ? !render() : !shell::SaveThumbnail(request, render))
            state.SkipWithError("no thumbnail written");
    std::filesystem::remove_all(folder);
}
}  // namespace

// Second argument 1: the drawing and read-back alone, for comparison.
static void BM_ThumbnailOfRenderedView(benchmark::State& state)
{
    const int w = view_sizes[state.range(0)][0], h = view_sizes[state.range(0)][1];
    RenderedView shown;
    thumbnails(state, [&]() -> std::optional<shell::RgbImage> {
        vm_image image;
        std::string why;
        if (!vm_render_offscreen(*shown.view, w, h, image, &why))
            return std::nullopt;
        return rgb_of(image);
    });
    state.counters["size"] = double(w) * h;
}
BENCHMARK(BM_ThumbnailOfRenderedView)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a new OpenGL context for every picture (context, framebuffer,
// shaders and the mesh's upload each time): what a thumbnail cost before the
// one-off renderer was kept.
static void BM_ThumbnailWithNewContext(benchmark::State& state)
{
    const int w = view_sizes[state.range(0)][0], h = view_sizes[state.range(0)][1];
    RenderedView shown;
    thumbnails(state, [&]() -> std::optional<shell::RgbImage> {
        vm_offscreen_renderer renderer;
        vm_image image;
        std::string why;
        if (!renderer.render(*shown.view, w, h, image, &why))
            return std::nullopt;
        return rgb_of(image);
    });
    state.counters["size"] = double(w) * h;
}
BENCHMARK(BM_ThumbnailWithNewContext)->ArgsProduct({{0, 1, 2}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime();
