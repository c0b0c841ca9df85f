#pragma once
// What the lip and cutout tool needs of the window above it: the modal
// Create Lip/Cutout dialog. Until the application installs it through
// NeighbourSlot, the dialog answers "not available" and the tool changes
// nothing.

#include "platform/services/neighbour_slot.h"
#include "tools/lip_cutout_creation.h"

#include <functional>

enum class LipCutoutAnswer { not_available, ok, cancelled };

class LipCutoutDialog {
public:
    virtual ~LipCutoutDialog() = default;
    // Runs the dialog on values for a side of the given length; check says
    // whether values would build (the dialog enables OK by it). cut_inverted:
    // the side belongs to a cutting outline, where "Cut" means the other way.
    virtual LipCutoutAnswer run(lip_cutout::Values& /*values*/, double /*side_length*/, bool /*cut_inverted*/,
                                const std::function<bool(const lip_cutout::Values&)>& /*check*/)
    {
        return LipCutoutAnswer::not_available;
    }
};

inline LipCutoutDialog& lip_cutout_dialog() { return NeighbourSlot<LipCutoutDialog>::get(); }
