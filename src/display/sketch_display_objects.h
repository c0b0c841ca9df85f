#pragma once

#include <array>

#include "display/display_ids.h"
#include "display/qvl_display_object.h"

struct IQVLSketchDisplayObject : IUnknown {
    static constexpr vm_guid iid = IID_IQVLSketchDisplayObject;
};

struct IQVLSketchVertexDisplayObject : IUnknown {
    static constexpr vm_guid iid = IID_IQVLSketchVertexDisplayObject;
    virtual void set_Position(const vm_vec3& position) = 0;
    // Stores the position, then refreshes the rings.
    virtual void Move(const vm_vec3& position) = 0;
    virtual vm_vec3 get_Position() = 0;
};

// A sketch's outline with its vertex marks, numbered in the model view.
class vm_qvl_sketch_display_object : public QvlClassObject<IQVLSketchDisplayObject> {
public:
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
};

inline constexpr int sketch_ring_points = 25;

// The wheel marker at a sketch vertex whose dimensions are shown.
class vm_qvl_sketch_vertex_dimensions_display_object : public QvlClassObject<IQVLSketchVertexDisplayObject> {
public:
    using Ring = std::array<vm_vec3, sketch_ring_points>;

    void set_Position(const vm_vec3& position) override { position_ = position; }
    void Move(const vm_vec3& position) override;
    vm_vec3 get_Position() override { return position_; }
    void Refresh() override;
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;

    // Model rings: outer +t, outer −t, inner +t, inner −t; flat: outer, inner.
    const std::array<Ring, 4>& model_rings() const { return model_; }
    const std::array<Ring, 2>& flat_rings() const { return flat_; }

private:
    // Until the owner places it.
    vm_vec3 position_{123456789.0, 123456789.0, 123456789.0};
    std::array<Ring, 4> model_{};
    std::array<Ring, 2> flat_{};
};
