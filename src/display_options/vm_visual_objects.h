#pragma once
// The option groups' display objects as the visualization manager's own
// components: materials, drawing properties, textures and markers made by
// theClassFactory(), and the active view's camera for the view-size query.
// The options start-up installs them; each object hands display code its
// component through vm_material(), vm_drawing_props(), vm_texture(), vm_tag().

#include <memory>
#include <optional>

#include "options/visual_objects.h"

namespace options {

// Every creation answers null when the class factory cannot make the
// component; the factory has then written the class id to the debugger output.
class VmVisualObjectFactory final : public VisualObjectFactory {
public:
    std::shared_ptr<MaterialProps> create_material() override;
    std::shared_ptr<DrawingProps> create_drawing_props() override;
    std::shared_ptr<TextureProps> create_texture() override;
    std::shared_ptr<VisualTag> create_tag() override;
};

// The camera of the manager's active view; nothing while no view is active.
class VmActiveCameraSource final : public ActiveCameraSource {
public:
    std::optional<CameraFields> active_camera() override;
};

// Installs (through NeighbourSlot) the manager's factory and camera source
// where nothing is installed yet, so that one installed earlier (a test's)
// stays in place. The application's display start-up does it before the
// options start, since the option groups make their materials right then.
void provide_vm_visual_objects();
// Takes off only what provide_vm_visual_objects put in place. Objects made
// already stay valid: their owners hold them.
void remove_vm_visual_objects();

}  // namespace options
