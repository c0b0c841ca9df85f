/*
 * Keeps one process-wide converter that build_export_contour forwards to once it is installed.
 */
#include "unfold/engine/contours/export_contour_builder.h"

#include <utility>

namespace {

ExportContourBuilder& installed()
{
    // Constructed on first use, so installing from another file's static initializer works.
    static ExportContourBuilder builder;
    return builder;
}

}  // namespace

void install_export_contour_builder(ExportContourBuilder builder) { installed() = std::move(builder); }

bool export_contour_builder_installed() { return static_cast<bool>(installed()); }

ENTITY_LIST build_export_contour(const ENTITY_LIST& edges, const SPAtransf& T, const ExportContourSettings& settings)
{
    // Calling an empty std::function would throw.
    if (!installed())
        return ENTITY_LIST();
    return installed()(edges, T, settings);
}
