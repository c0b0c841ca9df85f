#pragma once
// Commands of a view that no menu carries: the plain edge switch, applying a
// flange's pending changes, True Preview and the hidden-line display.

#include <optional>

#include "shell/frame/command_routing.h"
#include "platform/services/neighbour_slot.h"

class CPlakenorView;
class feature;

namespace shell {

inline constexpr int id_toggle_rendered_edges = 32781;
inline constexpr int id_apply_flange_changes = 32807;
inline constexpr int id_true_preview = 32823;
inline constexpr int id_hidden_line = 32836;

bool on_view_display_command(CPlakenorView& view, int id);
std::optional<CommandState> view_display_command_state(CPlakenorView& view, int id);

// Adds a flange feature's two change values to its base values and clears
// them; false for a feature that is no flange. Without one installed the
// command tells the user flange features are not available; tests install
// a FlangeChangeFunction.
class FlangeChangeApplier {
public:
    virtual ~FlangeChangeApplier() = default;
    virtual bool apply(feature* /*flange*/) { return false; }
};

// The program's applier. Neither flange of this program (the flange bend
// the flange tool makes, the older flange from files) keeps change values
// pending: every edit is applied to the base value at once. Applying them
// is adding nothing, so a flange is accepted as it stands and the command
// rebuilds its part; any other feature is refused.
class FlangeChangesOfFlangeFeatures final : public FlangeChangeApplier {
public:
    bool apply(feature* flange) override;
};

// An applier answered by a plain function.
class FlangeChangeFunction final : public FlangeChangeApplier {
public:
    using Apply = bool (*)(feature* flange);
    explicit FlangeChangeFunction(Apply apply) : apply_(apply) {}
    bool apply(feature* flange) override { return apply_(flange); }

private:
    Apply apply_;
};

}  // namespace shell
