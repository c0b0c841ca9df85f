#pragma once

#include <array>

#include "display/display_ids.h"
#include "display/qvl_display_object.h"

struct IQVLPlaneDisplayObject : IUnknown {
    static constexpr vm_guid iid = IID_IQVLPlaneDisplayObject;
    virtual void set_Suppressed(bool on) = 0;
    virtual bool is_Suppressed() = 0;
    // A rectangle (four corners, a point on it, two in-plane directions),
    // drawn a tenth of each side larger and lifted along its normal.
    virtual void SetPlane(const std::array<vm_vec3, 4>& corners, const vm_vec3& position, const vm_vec3& d1,
                          const vm_vec3& d2, double lift, int display_kind) = 0;
    virtual std::array<vm_vec3, 4> get_Corners() = 0;
};

// A translucent light-yellow rectangle marking a face; never picked.
class vm_qvl_plane_display_object : public QvlClassObject<IQVLPlaneDisplayObject> {
public:
    void set_Suppressed(bool on) override { suppressed_ = on; }
    bool is_Suppressed() override { return suppressed_; }
    void SetPlane(const std::array<vm_vec3, 4>& corners, const vm_vec3& position, const vm_vec3& d1, const vm_vec3& d2,
                  double lift, int display_kind) override;
    std::array<vm_vec3, 4> get_Corners() override { return corners_; }

    bool OnClick(IVMInputPosition*) override { return false; }
    bool OnDoubleClick(IVMInputPosition*) override { return false; }
    bool OnBeginDrag(IVMInputPosition* position) override;
    int get_DragKind() override { return 2; }
    bool AppendContextMenu(IVMInputPosition*, context_menu*) override { return true; }
    int GetCursor() override;

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;

private:
    std::array<vm_vec3, 4> corners_{};
    vm_vec3 position_, d1_, d2_;
    double lift_ = 0;
    bool suppressed_ = false;
};

// The marker's colour (blue 176/255) and opacity.
inline constexpr rgb_color plane_marker_color{1.0, 1.0, 0.6901960784313725};
inline constexpr double plane_marker_opacity = 0.15;
