/*
 * Puts a material on the display objects of faces and takes materials off again by the tag of the
 * arrow display style. Colour() records the faces it reached in coloured_, and RemoveAll() works
 * through that list and empties it, so both must be called on the same object.
 */
#include "dialogs/edit_bend/face_colouring.h"

#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/vm/display/entity_registry.h"

namespace dialogs {
namespace {

IVMTag* colour_tag()
{
    if (!COptionsHolder::HasGeneral())
        return nullptr;
    const auto tag = COptionsHolder::GetUnfolder().GetArrowDisplayStyle();
    return tag != nullptr ? tag->vm_tag() : nullptr;
}

}  // namespace

void FaceColouring::RemoveAll()
{
    IVMTag* tag = colour_tag();
    for (ENTITY* face : coloured_) {
        // coloured_ holds plain entity pointers, so the display object is looked up anew and may
        // be gone by now.
        InterfacePtr<IVMDisplayObject> object = GetFaceDOFromEntity(face);
        if (object && tag != nullptr) {
            object->RemoveMaterialPropByTag(tag);
            object->Redisplay();
        }
    }
    coloured_.clear();
}

void FaceColouring::Colour(const std::vector<ENTITY*>& faces, const std::shared_ptr<options::MaterialProps>& material)
{
    IVMMaterialProps* props = material != nullptr ? material->vm_material() : nullptr;
    for (ENTITY* face : faces) {
        InterfacePtr<IVMDisplayObject> object = GetFaceDOFromEntity(face);
        if (!object)
            continue;
        if (props != nullptr) {
            object->PushMaterialProps(props);
            object->Redisplay();
        }
        // A face is listed even without a material, and one passed twice is listed twice.
        coloured_.push_back(face);
    }
}

}  // namespace dialogs
