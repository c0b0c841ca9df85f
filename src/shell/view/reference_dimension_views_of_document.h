#pragma once
// The active document's windows as the reference dimension tool switches
// them: their shaded mode seen through the transparency pack while the tool
// is active, and each window's own choice, with the stored one, given back
// when it ends.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
    std::vector<CPlakenorView*> windows() const;

    std::function<CPlakenorView*()> active_view_;
    // What the windows chose before the tool switched them; a window is
    // known by its address only, for it may close meanwhile.
    bool saved_ = false;
    std::vector<std::pair<const CPlakenorView*, bool>> saved_windows_;
    std::optional<std::string> saved_setting_;
};

}  // namespace shell
