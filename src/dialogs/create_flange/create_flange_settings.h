#pragma once
// The settings of a new flange, without a window: the values the Create
// Flange Settings dialog edits and stores in "DialogCreateFlangeSettings",
// the values it derives from the picked edge, the rules that decide whether
// Apply may build, and the answers the flange tool reads. The dialog shows
// them; the unit switch resets them through the same class.

#include <optional>
#include <string>

#include "dialogs/shell/field_check.h"
#include "options/resettable_settings.h"
#include "tools/flange_tool_seams.h"

class smpart;
class bendinfo_designer;
struct FlangeSettingsProfileInput;

namespace dialogs {

// The values stored in the profile, under their value names.
struct StoredFlangeSettings {
    double m_dblBendAngleDegrees = 90.0;
    bool m_blnFlipBendAngle = false;
    int m_intPositionMethod = 2;  // 0 "Dist. & Width", 1 "Width", 2 "2 Distances"
    bool m_blnPositionFlip = false;
    int m_intFlangeMethod = 2;  // 0 "Horizontal", 1 "Vertical", 2 "Along"
    int m_intFlangeOriginType = 1;
    int m_intFlangeTargetType = 1;
    int m_intFlangeAlignMethod = 0;  // 0 "Outside", 1 "Inside", 2 "Distance", 3 "Zero"
    double m_dblAlignDistance = 1.0;
    int m_intReliefMethod = 2;  // 0 "Circular", 1 "Rectangular", 2 "None"
    double m_dblReliefGap = 0.0;
    double m_dblReliefDepth = 0.0;
    bool m_blnSetDefaultReliefGap = true;
    bool m_blnSetDefaultReliefDepth = true;
    int m_intSketchRectangle = 0;  // 0 "Rectangle", 1 "Freeform"
    bool m_blnIsExpanded = true;
    double m_dblBendAngleDegreesSnap = 5.0;
    double m_dblPositionDist1AndDist2Snap = 1.0;
    double m_dblFlangeLengthSnap = 1.0;
    double m_dblAlignDistanceSnap = 1.0;
    double m_dblReliefGapSnap = 1.0;
    double m_dblReliefDepthSnap = 1.0;
    double m_dblDistWidthMethodDistance = 0.0;
    double m_dblDistWidthMethodWidth = 10.0;
    double m_dblWidthMethodWidth = 10.0;
    double m_dbl2DistMethodDistance1 = 0.0;
    double m_dbl2DistMethodDistance2 = 0.0;
    int m_intRadioSketchOrigin = 1;
    bool m_blnFreeformAutoAttachToBend = false;
    bool m_blnFreeformCreateOffsetLine = false;
    double m_dblFlatLengthHorisontalMiddle = 10.0;
    double m_dblFlatLengthVerticalMiddle = 10.0;
    double m_dblFlatLengthAlongMiddle = 10.0;
    double m_dblFlatLengthHorisontalUserOrigin = 10.0;
    double m_dblFlatLengthVerticalUserOrigin = 10.0;
    double m_dblFlatLengthAlongUserOrigin = 10.0;
    int m_intFlangeOriginPlacementType = 1;  // 1 default origin, 3 user-defined
};

// Which typed fields hold acceptable values, and whether Apply may build.
struct FlangeSettingsValidity {
    bool angle = true;
    bool distance1 = true;
    bool distance2 = true;
    bool flat_length = true;
    bool align_distance = true;
    bool gap = true;
    bool depth = true;
    bool angle_fits_method = true;
    bool apply = false;
    // Why Apply is off: the first field in the dialog's order that keeps it
    // off, in the words shown beside the button. None while every value
    // builds, and none for the position and length before an edge is
    // picked (nothing measures them yet).
    std::optional<FieldRefusal> refusal;
};

class CreateFlangeSettings : public FlangeSettingsSource, public options::ResettableSettings {
public:
    static constexpr const char* section = "DialogCreateFlangeSettings";
    static constexpr const char* position_name = "CreateFlangeSettingsNew";
    // "Cannot use Relief type=None on this edge."
    static constexpr int relief_none_refused_string = 61580;
    enum PositionMethod : int { dist_and_width = 0, width_only = 1, two_distances = 2 };
    enum FlangeMethod : int { horizontal = 0, vertical = 1, along = 2 };
    enum AlignMethod : int { align_outside = 0, align_inside = 1, align_distance = 2, align_zero = 3 };
    enum ReliefMethod : int { relief_circular = 0, relief_rectangular = 1, relief_none = 2 };

    CreateFlangeSettings();

    // ---- persistence ---------------------------------------------------------------
    // Every value to the unit system's default, origin placement 1; unless
    // defaults_only, then each value read over its default. Values that
    // cannot be (a NaN, a spin step at or below 1e-8, a method out of
    // range) stay at their default.
    void LoadSettings(bool defaults_only) override;
    void SaveSettings() override;
    void SaveWindowPosition(bool reset) override;
    const StoredFlangeSettings& stored() const { return stored_; }
    StoredFlangeSettings& stored() { return stored_; }

    // ---- the values as the dialog edits them --------------------------------------
    double distance1() const { return distance1_; }
    double distance2() const { return distance2_; }
    // Typed into the fields: kept, and written back to the method's values.
    void set_distance1(double value);
    void set_distance2(double value);
    // A new method takes its own stored values into the two fields.
    void set_position_method(int method);
    // The flat length of the current method and placement is kept (when it
    // was accepted) before the new method's is taken.
    void set_flange_method(int method);
    void set_user_origin(bool on);
    void set_flat_length(double value) { flat_length_ = value; }
    void set_select_origin(bool on) { select_origin_ = on; }
    // The angle as typed; with press-brake tooling on the part the inner
    // radius follows it, since the tooling's radius depends on the angle.
    void set_bend_angle(double degrees);
    double GetFlatLengthForMethod() const;
    // Remembers the flat length for the current method and placement, only
    // while Apply is enabled: a refused length is never remembered.
    void StoreFlatLength();

    // ---- the picked edge ----------------------------------------------------------
    // Also derives the part's thickness and inner radius, the edge length,
    // whether the edge lies on a bend and whether it needs a relief (may
    // switch the align method to "Zero" with a message).
    void SetEdge(EDGE* edge) override;
    void SetUserOrigin(ENTITY* origin, const SPAposition& position, const SPAposition& offsets,
                       bool recompute) override;
    // The offsets of the point under the cursor while the origin is being
    // chosen: the length is worked out from it until one is picked.
    void ShowOriginOffsets(const SPAposition& offsets) override;
    // Forgets the edge, its derived values and the origin.
    void ClearEdge();
    bool is_relief_required() const { return relief_required_; }
    bool is_edge_on_bend() const { return edge_on_bend_; }
    smpart* owning_part() const { return part_; }
    // The press-brake tooling of the picked edge's part, if it has one.
    bendinfo_designer* part_tooling() const { return tooling_; }

    // ---- validation -------------------------------------------------------------------
    // enabled_edits: which of the fields the dialog shows enabled; a field
    // left out is not checked.
    FlangeSettingsValidity validate() const;
    // The angle fits the flange method: not a quarter turn for
    // "Horizontal", not a half turn or none for "Vertical".
    bool angle_fits_method() const;

    // ---- the tool's reads -------------------------------------------------------------
    EDGE* GetEdge() const override { return edge_; }
    double GetBendAngleDegrees() const override { return stored_.m_dblBendAngleDegrees; }
    bool GetFlipBendAngle() const override { return stored_.m_blnFlipBendAngle; }
    int GetPositionMode() const override;
    double GetPositionFirst() const override;
    double GetPositionSecond() const override;
    int GetFlangeMethod() const override { return stored_.m_intFlangeMethod; }
    int GetFlangeOriginType() const override { return stored_.m_intFlangeOriginType; }
    int GetFlangeTargetType() const override { return stored_.m_intFlangeTargetType; }
    int GetOriginPlacementType() const { return IsUserOrigin() && origin_ != nullptr ? 3 : 1; }
    int GetAlignMethod() const override { return stored_.m_intFlangeAlignMethod; }
    double GetAlignOffset() const override;
    int GetReliefMethod() const override { return stored_.m_intReliefMethod; }
    double GetReliefGap() const override;
    double GetReliefDepth() const override;
    int GetSketchType() const override { return stored_.m_intSketchRectangle; }
    int GetSketchOrigin() const override { return stored_.m_intRadioSketchOrigin; }
    bool IsAutoAttachToBend() const override { return stored_.m_blnFreeformAutoAttachToBend; }
    bool IsCreateOffsetLine() const override { return stored_.m_blnFreeformCreateOffsetLine; }
    double GetInnerRadius() const override { return inner_radius_; }
    double GetThickness() const override { return thickness_; }
    double GetEdgeLength() const override { return edge_length_; }
    double GetFlatLength() const override { return flat_length_; }
    double GetResultFlatLength() const override;
    // The shortest length the part's press-brake tooling can bend, measured
    // as the length is: known only with tooling on the picked edge's part
    // and an angle below a half turn.
    std::optional<double> GetRecommendedMinimum() const;
    bool IsApplyEnabled() const override { return validate().apply; }
    bool IsUserOrigin() const override { return user_origin_; }
    bool IsSelectingOrigin() const override { return user_origin_ && select_origin_; }
    ENTITY* GetUserOriginReference() const override { return origin_; }
    SPAposition GetUserOriginPosition() const override { return origin_position_; }
    SPAposition GetUserOriginOffsets() const { return origin_offsets_; }

private:
    double& flat_length_value(int method, bool user_origin);
    // The part's inner radius, or the tooling's for the current angle.
    void refresh_inner_radius();
    ::FlangeSettingsProfileInput profile_input() const;
    // Why the flat length leaves no flat beyond the bend, naming the
    // shortest length that would.
    std::optional<FieldRefusal> length_refusal() const;

    StoredFlangeSettings stored_;
    double distance1_ = 0.0;
    double distance2_ = 0.0;
    double flat_length_ = 10.0;
    bool user_origin_ = false;
    bool select_origin_ = false;
    EDGE* edge_ = nullptr;
    ENTITY* origin_ = nullptr;
    SPAposition origin_position_{0.0, 0.0, 0.0};
    SPAposition origin_offsets_{0.0, 0.0, 0.0};
    smpart* part_ = nullptr;
    bendinfo_designer* tooling_ = nullptr;
    double thickness_ = 0.0;
    double inner_radius_ = 0.0;
    double edge_length_ = 0.0;
    bool edge_on_bend_ = false;
    bool relief_required_ = false;
};

// Puts the settings behind the unit switch (or with remove takes them away).
void register_create_flange_settings_reset(bool remove = false);

}  // namespace dialogs
