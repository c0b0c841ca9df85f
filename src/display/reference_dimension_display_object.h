#pragma once

#include <array>
#include <string>

#include "display/dimension_shape.h"
#include "display/display_ids.h"
#include "display/qvl_display_object.h"

// Display options of a reference dimension.
inline constexpr int reference_diameter_outside = 0x40;    // the line beside the circle, extension lines to it
inline constexpr int reference_radius_from_leader = 0x80;  // the radius line starts near the arc
inline constexpr int reference_radius_centre_cross = 0x100;
inline constexpr int reference_parameter_id = 112;

// The class interface of the reference (measured, non-driving) dimension.
struct IQVLReferenceDimension : IUnknown {
    static constexpr vm_guid iid = IID_IQVLReferenceDimension;
    virtual void set_Suppressed(bool on) = 0;
    virtual bool is_Suppressed() = 0;
    virtual void SetLinear(const vm_vec3& a, const vm_vec3& b, const vm_vec3& offset_direction,
                           const vm_vec3& plane_point, const vm_vec3& plane_normal, int view_kind) = 0;
    virtual void SetAngularByPoints(const vm_vec3& start1, const vm_vec3& end1, const vm_vec3& start2,
                                    const vm_vec3& end2, const vm_vec3& plane_point, const vm_vec3& x_axis,
                                    const vm_vec3& y_axis, int view_kind) = 0;
    virtual void SetAngularByApex(const vm_vec3& apex, const vm_vec3& direction1, const vm_vec3& direction2,
                                  const vm_vec3& plane_normal, int view_kind) = 0;
    virtual void SetRadius(const vm_vec3& centre, double radius, double start_angle, double end_angle,
                           const vm_vec3& plane_point, const vm_vec3& x_axis, const vm_vec3& y_axis, int view_kind) = 0;
    virtual void SetDiameter(const vm_vec3& centre, double radius, const vm_vec3& plane_point, const vm_vec3& x_axis,
                             const vm_vec3& y_axis, int view_kind) = 0;
    virtual void set_Offset(double offset) = 0;
    virtual double get_Offset() = 0;
    virtual void set_ArcRadius(double radius) = 0;
    virtual double get_ArcRadius() = 0;
    virtual void set_PlacementAngle(double radians) = 0;
    virtual double get_PlacementAngle() = 0;
    virtual void set_LeaderLength(double length) = 0;
    virtual double get_LeaderLength() = 0;
    virtual void set_DisplayOptions(int options) = 0;
    // The text its entity made of the measured value (a custom text, a sign
    // of its own, the diameter overlay), drawn instead of the object's own
    // "R"/"O" and value; an empty text gives the object's own back.
    virtual void set_Text(const std::string& text, const std::string& overlay) = 0;
    virtual const DimensionShape& get_Shape() = 0;
};

class vm_qvl_reference_dimension_display_object : public QvlClassObject<IQVLReferenceDimension> {
public:
    vm_qvl_reference_dimension_display_object();

    void set_Suppressed(bool on) override { suppressed_ = on; }
    bool is_Suppressed() override { return suppressed_; }
    void SetLinear(const vm_vec3& a, const vm_vec3& b, const vm_vec3& offset_direction, const vm_vec3& plane_point,
                   const vm_vec3& plane_normal, int view_kind) override;
    void SetAngularByPoints(const vm_vec3& start1, const vm_vec3& end1, const vm_vec3& start2, const vm_vec3& end2,
                            const vm_vec3& plane_point, const vm_vec3& x_axis, const vm_vec3& y_axis,
                            int view_kind) override;
    void SetAngularByApex(const vm_vec3& apex, const vm_vec3& direction1, const vm_vec3& direction2,
                          const vm_vec3& plane_normal, int view_kind) override;
    void SetRadius(const vm_vec3& centre, double radius, double start_angle, double end_angle,
                   const vm_vec3& plane_point, const vm_vec3& x_axis, const vm_vec3& y_axis, int view_kind) override;
    void SetDiameter(const vm_vec3& centre, double radius, const vm_vec3& plane_point, const vm_vec3& x_axis,
                     const vm_vec3& y_axis, int view_kind) override;
    void set_Offset(double offset) override { offset_ = offset; }
    double get_Offset() override { return offset_; }
    void set_ArcRadius(double radius) override { arc_radius_ = radius; }
    double get_ArcRadius() override { return arc_radius_; }
    void set_PlacementAngle(double radians) override { placement_angle_ = radians; }
    double get_PlacementAngle() override { return placement_angle_; }
    void set_LeaderLength(double length) override { leader_length_ = length; }
    double get_LeaderLength() override { return leader_length_; }
    void set_DisplayOptions(int options) override { options_ = options; }
    void set_Text(const std::string& text, const std::string& overlay) override;
    const DimensionShape& get_Shape() override { return shape_; }

    bool OnDoubleClick(IVMInputPosition* position) override;
    bool OnBeginDrag(IVMInputPosition* position) override;
    bool OnDrag(IVMInputPosition* position) override;
    bool HitTest(IVMInputPosition* position, InterfacePtr<IVMView> view, int view_kind, double tolerance,
                 double& distance) override;
    bool HitTestText(IVMInputPosition* position, int view_kind, double tolerance) override;
    int get_ParameterId() override { return reference_parameter_id; }
    int get_DragKind() override { return 2; }
    bool AppendContextMenu(IVMInputPosition* context, context_menu* menu) override;
    int GetCursor() override;

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;

    // Rebuilds from the stored set-up (after a placement change).
    void rebuild();

private:
    // The gates of both hit tests: shown in a view of that kind, not
    // suppressed or locked, and not while the reference dimension tool picks.
    bool can_be_hit(int view_kind);
    void set_frame(const vm_vec3& plane_point, const vm_vec3& x_axis, const vm_vec3& normal, int view_kind, int kind);
    void build_angular();
    void build_radius();
    void build_diameter();
    // Arrows on a straight line at size: both ends, or the end at u only.
    void set_radial_arrows(double c, bool both);
    // The entity's text over the one the build just made, when it gave one.
    void apply_entity_text();

    int kind_ = dimension_linear;
    int options_ = 0;
    bool suppressed_ = false;
    std::array<vm_vec3, 4> points_{};
    vm_vec3 centre_;
    double radius_ = 0, start_angle_ = 0, end_angle_ = 0, placement_angle_ = 0;
    vm_vec3 plane_point_, x_axis_{1, 0, 0}, normal_{0, 0, 1};
    double offset_, arc_radius_, leader_length_ = 0;
    vm_vec3 leg_[2];
    double sweep_ = 0;
    DimensionShape shape_;
    std::string entity_text_, entity_overlay_;
    vm_vec3 drag_start_point_;
    double saved_placement_ = 0, start_value_ = 0, applied_value_ = 0;
};
