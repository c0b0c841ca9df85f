#pragma once
// What the corner fillet and chamfer tools need of the window above them:
// the docked Fillet and Chamfer Variables panels, which show the feature
// whose sizes new corners take, and the tint of the features that depend
// on a corner feature being edited. Until the application installs a panel
// through NeighbourSlot, none shows a feature: every corner then goes into
// a new feature of its own with the sizes of the tool's preview. Until it
// installs the tint, the tint is not available and says so.

#include <vector>

#include "platform/services/neighbour_slot.h"

class feature;

class CornerPanel {
public:
    virtual ~CornerPanel() = default;
    // Brings the panel forward when the tool starts.
    virtual void show() {}
    // The feature the panel shows; null none.
    virtual feature* get_feature() { return nullptr; }
    virtual void set_feature(feature* /*shown*/) {}
};

// The two panels are distinct slots: a fillet never lands in a chamfer's
// panel.
class FilletPanel : public CornerPanel {};
class ChamferPanel : public CornerPanel {};

// The views' pale green on the bodies of chosen features.
class DependentFeatureTint {
public:
    virtual ~DependentFeatureTint() = default;
    // Tints the features' bodies; false when no view can.
    virtual bool tint(const std::vector<feature*>& /*features*/) { return false; }
    // Takes the tint off their bodies; false when no view can.
    virtual bool untint(const std::vector<feature*>& /*features*/) { return false; }
};

inline FilletPanel& fillet_panel() { return NeighbourSlot<FilletPanel>::get(); }
inline ChamferPanel& chamfer_panel() { return NeighbourSlot<ChamferPanel>::get(); }
inline DependentFeatureTint& dependent_feature_tint() { return NeighbourSlot<DependentFeatureTint>::get(); }
