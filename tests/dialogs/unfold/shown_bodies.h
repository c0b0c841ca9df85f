#pragma once
// Kernel bodies shown as in the running application: display objects made
// by the kernel's faceter, one child per face, and the Unfolder options'
// materials and tags made as the visualization manager's components. The
// face colour tests read the materials each face's display object wears.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dialogs/unfold/unfold_sheet_host.h"
#include "display_options/vm_visual_objects.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/start/vm_start_up.h"

class ShownBodies {
public:
    // The options must exist: their materials are made again through the
    // manager's factory.
    ShownBodies()
    {
        vm_start_up();
        options::provide_vm_visual_objects();
        COptionsHolder::GetUnfolder().UpdateMaterials(false);
    }
    ~ShownBodies() { options::remove_vm_visual_objects(); }
    ShownBodies(const ShownBodies&) = delete;
    ShownBodies& operator=(const ShownBodies&) = delete;

    void show(BODY* body)
    {
        InterfacePtr<IVMDisplayObject> object = vm_create_entity_display_object(body);
        ASSERT_TRUE(object);
        objects_.push_back(object);
    }

    // The materials a face's display object wears, bottom first; empty for
    // a face without one.
    static std::vector<IVMMaterialProps*> materials_of(ENTITY* face)
    {
        std::vector<IVMMaterialProps*> found;
        if (InterfacePtr<IVMDisplayObject> object = GetFaceDOFromEntity(face))
            for (const InterfacePtr<IVMMaterialProps>& m : object->get_MaterialProps())
                found.push_back(m.get());
        return found;
    }
    // The material on top of a face, null when it wears none.
    static IVMMaterialProps* top_of(ENTITY* face)
    {
        const std::vector<IVMMaterialProps*> all = materials_of(face);
        return all.empty() ? nullptr : all.back();
    }
    static IVMMaterialProps* vm(const std::shared_ptr<options::MaterialProps>& material)
    {
        return material != nullptr ? material->vm_material() : nullptr;
    }
    static const COptionsUnfolder& unfolder() { return COptionsHolder::GetUnfolder(); }

private:
    std::vector<InterfacePtr<IVMDisplayObject>> objects_;
};

// A host that shows the direction arrow the way the shell does: through a
// display object of its own body.
template <class Host>
struct ArrowShowingHost : Host {
    void ShowArrowBody(BODY* body, bool shown) override
    {
        Host::ShowArrowBody(body, shown);
        if (body != nullptr && !GetTopDOFromEntity(body))
            arrow_object = vm_create_entity_display_object(body);
    }
    InterfacePtr<IVMDisplayObject> arrow_object;
};
