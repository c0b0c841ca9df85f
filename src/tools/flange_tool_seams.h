#pragma once
// What the flange tool needs of the window above it: the Create Flange
// Settings dialog, the one home of the flange's settings. The tool reads
// every value from it while it previews and builds, and tells it the picked
// edge and origin. Until the application installs a maker through
// NeighbourSlot, the tool has no settings: it says the dialog is not
// available and builds nothing.

#include <memory>

#include "platform/kernel/math/spa_position.h"
#include "platform/services/neighbour_slot.h"

class EDGE;
class ENTITY;

// The flange tool as its settings dialog sees it: the dialog's Apply builds
// the flange through it.
class FlangeApplier {
public:
    virtual ~FlangeApplier() = default;
    // True when a flange was built; a refusal has been shown to the user.
    virtual bool ApplyFlange() = 0;
};

// The settings dialog's operations that the tool calls. The defaults stand
// for a dialog that is not there: nothing is shown, nothing may be applied.
class FlangeSettingsSource {
public:
    virtual ~FlangeSettingsSource() = default;

    // ---- the window -----------------------------------------------------------
    virtual bool IsVisible() const { return false; }
    virtual void Show() {}
    virtual void Hide() {}

    // ---- what the tool hands over ------------------------------------------------
    virtual void SetEdge(EDGE* /*edge*/) {}
    virtual void SetUserOrigin(ENTITY* /*origin*/, const SPAposition& /*position*/, const SPAposition& /*offsets*/,
                               bool /*recompute*/)
    {
    }
    // The offsets of a point the user is about to pick as origin.
    virtual void ShowOriginOffsets(const SPAposition& /*offsets*/) {}

    // ---- what the tool reads --------------------------------------------------------
    virtual EDGE* GetEdge() const { return nullptr; }
    virtual double GetBendAngleDegrees() const { return 90.0; }
    virtual double GetBendAngleRadians() const { return GetBendAngleDegrees() * 0.017453292519943295; }
    virtual bool GetFlipBendAngle() const { return false; }
    // 0 distance from the start and width, 1 width centred, 2 width and
    // distance from the end, 3 two distances.
    virtual int GetPositionMode() const { return 3; }
    virtual double GetPositionFirst() const { return 0.0; }
    virtual double GetPositionSecond() const { return 0.0; }
    // 0 horizontal, 1 vertical, 2 along the flange.
    virtual int GetFlangeMethod() const { return 2; }
    virtual int GetFlangeOriginType() const { return 1; }
    virtual int GetFlangeTargetType() const { return 1; }
    virtual int GetAlignMethod() const { return 0; }
    // The set-back of the align method.
    virtual double GetAlignOffset() const { return 0.0; }
    virtual int GetReliefMethod() const { return 2; }
    virtual double GetReliefGap() const { return 0.0; }
    virtual double GetReliefDepth() const { return 0.0; }
    virtual int GetSketchType() const { return 0; }
    virtual int GetSketchOrigin() const { return 1; }
    virtual bool IsAutoAttachToBend() const { return false; }
    virtual bool IsCreateOffsetLine() const { return false; }
    virtual double GetInnerRadius() const { return 0.0; }
    virtual double GetThickness() const { return 0.0; }
    virtual double GetEdgeLength() const { return 0.0; }
    // The flange length as typed, and the length of the flat beyond the
    // bend that Apply builds from it.
    virtual double GetFlatLength() const { return 0.0; }
    virtual double GetResultFlatLength() const { return 0.0; }
    virtual bool IsApplyEnabled() const { return false; }
    virtual bool IsUserOrigin() const { return false; }
    virtual bool IsSelectingOrigin() const { return false; }
    // The origin the user picked (null: none) and where it lies.
    virtual ENTITY* GetUserOriginReference() const { return nullptr; }
    virtual SPAposition GetUserOriginPosition() const { return SPAposition(0.0, 0.0, 0.0); }
};

// Makes the dialog for one flange tool (each document's tool has its own).
class FlangeSettingsDialogs {
public:
    virtual ~FlangeSettingsDialogs() = default;
    // Null: the dialog is not available.
    virtual std::unique_ptr<FlangeSettingsSource> make(FlangeApplier& /*tool*/) { return nullptr; }
};

inline FlangeSettingsDialogs& flange_settings_dialogs() { return NeighbourSlot<FlangeSettingsDialogs>::get(); }
