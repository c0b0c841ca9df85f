#pragma once

#include <array>
#include <optional>

#include "display/display_ids.h"
#include "display/qvl_display_object.h"
#include "display/sketch_owner_sources.h"

struct IQVLSketchPlaneDisplayObject : IUnknown {
    static constexpr vm_guid iid = IID_IQVLSketchPlaneDisplayObject;
    // The marker's origin (plane coordinates) and X direction; Y follows.
    virtual void set_Axes(const vm_vec3& origin_offset, const vm_vec3& x_axis) = 0;
};

// A sketch plane's coordinate marker, grid and snap points, in the model
// view and in the flat pattern. The Marker is sized from the active camera
// at each Refresh, so that it keeps its size on the screen.
class vm_qvl_sketch_plane_display_object : public QvlClassObject<IQVLSketchPlaneDisplayObject> {
public:
    // The Marker points, in this order.
    enum MarkerPoint { origin, x_label, y_label, x_tip, x_barb1, x_barb2, y_tip, y_barb1, y_barb2, marker_points };
    using Marker = std::array<vm_vec3, marker_points>;

    void set_Axes(const vm_vec3& origin_offset, const vm_vec3& x_axis) override;
    void Refresh() override;
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;

    // The Marker on the + and − side of the plane, in the model and in the flat pattern.
    const Marker& model_marker(bool plus) const { return plus ? model_plus_ : model_minus_; }
    const Marker& flat_marker(bool plus) const { return plus ? flat_plus_ : flat_minus_; }

private:
    // The owner as a sketch plane: its own interface or a reader over it.
    const display::SketchPlaneSource* plane_source(std::optional<display::SketchPlaneReader>& reader) const;
    void draw_grid(const display::SketchPlaneSource& plane, IVMDraw3D* d, IVMDrawContext* context, bool model);
    void draw_axes(IVMDraw3D* d, IVMDrawContext* context, bool model);
    void draw_snap_points(const display::SketchPlaneSource& plane, IVMDraw3D* d, IVMDrawContext* context, bool model);

    vm_mat4 placement_, coordinate_;
    Marker model_plus_{}, model_minus_{}, flat_plus_{}, flat_minus_{};
    vm_vec3 origin_offset_{0, 0, 0}, x_axis_{1, 0, 0}, y_axis_{0, 1, 0};
};

// More lines than this in one direction draw no grid (a spacing far too
// small for the plane would otherwise stall the view).
inline constexpr int max_grid_lines = 2000;
