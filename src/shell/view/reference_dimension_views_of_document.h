#pragma once
// The active document's windows as the reference dimension tool switches
// them: their shaded mode seen through the transparency pack while the tool
// is active.

#include <functional>

#include "tools/reference_dimension_tool_seams.h"

class CPlakenorView;

namespace shell {

class ReferenceDimensionViewsOfDocument final : public ReferenceDimensionViews {
public:
    explicit ReferenceDimensionViewsOfDocument(std::function<CPlakenorView*()> active_view)
        : active_view_(std::move(active_view))
    {
    }
    bool set_shaded_as_transparency(bool on) override;
    bool shades_as_transparency_only() override;

private:
    std::function<CPlakenorView*()> active_view_;
};

}  // namespace shell
