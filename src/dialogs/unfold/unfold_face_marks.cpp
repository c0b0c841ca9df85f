/*
 * Turns faces into coloured display objects and back again. Analysis and walk colours take two
 * stages: a builder reduces its input to a list with one mark per face, then UnfoldFaceMarks::Show
 * maps each mark to a material from the options and records the faces it reached, so that Clear
 * can find them again. The unfolded-face and arrow functions keep no state here; the caller holds
 * their flags and must pass the same ones back.
 */
#include "dialogs/unfold/unfold_face_marks.h"

#include <algorithm>
#include <memory>

#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/vm/display/entity_registry.h"
#include "unfold_workflow/manual_unfold_set.h"

namespace dialogs {

namespace {

IVMTag* tag_of(const std::shared_ptr<options::VisualTag>& tag) { return tag != nullptr ? tag->vm_tag() : nullptr; }

IVMMaterialProps* material_of(const std::shared_ptr<options::MaterialProps>& material)
{
    return material != nullptr ? material->vm_material() : nullptr;
}

// The tag of the analysis, walk and arrow colours; null without options.
IVMTag* unfold_tag()
{
    return COptionsHolder::HasGeneral() ? tag_of(COptionsHolder::GetUnfolder().GetArrowDisplayStyle()) : nullptr;
}

// Gives null without options or when the option for this mark holds no material; Show then leaves
// the face uncoloured.
IVMMaterialProps* mark_material(UnfoldFaceMark mark)
{
    if (!COptionsHolder::HasGeneral())
        return nullptr;
    const COptionsUnfolder& options = COptionsHolder::GetUnfolder();
    switch (mark) {
    case UnfoldFaceMark::reference:
        return material_of(options.GetAutRefMaterial());
    case UnfoldFaceMark::opposite:
        return material_of(options.GetAutOppMaterial());
    case UnfoldFaceMark::walked:
        return material_of(options.GetManSelMaterial());
    case UnfoldFaceMark::current:
        return material_of(options.GetManCurMaterial());
    case UnfoldFaceMark::next:
        return material_of(options.GetManCanMaterial());
    }
    return nullptr;
}

// Keeps one entry per face: a repeated face keeps its place and takes the new mark. With A and B
// walked, setting A to next gives A next, B walked. Null faces are dropped here, so the builders
// need no test.
void set_mark(std::vector<MarkedFace>& marks, FACE* face, UnfoldFaceMark mark)
{
    if (face == nullptr)
        return;
    const auto found = std::ranges::find(marks, face, &MarkedFace::face);
    if (found != marks.end())
        found->mark = mark;
    else
        marks.push_back({face, mark});
}

}  // namespace

std::vector<MarkedFace> manual_walk_marks(const unfold_workflow::GeManualUnfold& set)
{
    std::vector<MarkedFace> marks;
    std::vector<FACE*> next;
    set.GetNextFaces(next);
    const int steps = set.GetStepCount();
    // The step count is tested before GetStep, since an empty walk would ask for step -1. When the
    // walk is over, even the active face is marked as walked.
    const bool walk_over = next.empty() && steps > 0 && set.GetStep(steps - 1).direction == 0;
    FACE* active = set.GetActiveFace();
    for (int i = 0; i < steps; ++i) {
        FACE* face = set.GetCandidate(set.GetStep(i).face);
        const bool current = face == active && !walk_over;
        set_mark(marks, face, current ? UnfoldFaceMark::current : UnfoldFaceMark::walked);
    }
    for (FACE* face : next) {
        // FindCandidate serves as a membership test and the index goes unused: a next face outside
        // the candidates gets no mark. This loop runs last, so a face both walked and next ends as
        // next.
        int index = -1;
        if (set.FindCandidate(face, index))
            set_mark(marks, face, UnfoldFaceMark::next);
    }
    return marks;
}

std::vector<MarkedFace> analysis_marks(const std::vector<FACE*>& reference, const std::vector<FACE*>& opposite)
{
    std::vector<MarkedFace> marks;
    for (FACE* face : reference)
        set_mark(marks, face, UnfoldFaceMark::reference);
    // This loop runs second and wins: a face in both lists ends as opposite.
    for (FACE* face : opposite)
        set_mark(marks, face, UnfoldFaceMark::opposite);
    return marks;
}

void UnfoldFaceMarks::Show(const std::vector<MarkedFace>& faces)
{
    // Must come before the loop, because Clear empties marked_ and would otherwise forget the new
    // faces.
    Clear();
    for (const MarkedFace& marked : faces) {
        InterfacePtr<IVMDisplayObject> object = GetFaceDOFromEntity(marked.face);
        IVMMaterialProps* material = mark_material(marked.mark);
        if (!object || material == nullptr)
            continue;
        object->PushMaterialProps(material);
        object->Redisplay();
        marked_.push_back(marked.face);
    }
}

void UnfoldFaceMarks::Clear()
{
    IVMTag* tag = unfold_tag();
    for (ENTITY* face : marked_) {
        InterfacePtr<IVMDisplayObject> object = GetFaceDOFromEntity(face);
        if (object && tag != nullptr) {
            object->RemoveMaterialPropByTag(tag);
            object->Redisplay();
        }
    }
    marked_.clear();
}

void highlight_unfolded_faces(const std::vector<FACE*>& faces, std::vector<unsigned char>& marks)
{
    if (!COptionsHolder::HasGeneral() || faces.empty() || marks.size() != faces.size())
        return;
    const COptionsUnfolder& options = COptionsHolder::GetUnfolder();
    IVMMaterialProps* material = material_of(options.GetManUnfoldedMaterial());
    if (!options.GetSetMaterialToUnfoldedFaces() || material == nullptr)
        return;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // The flag keeps a second call from pushing the material twice. A face without a display
        // object keeps 0 and is tried again next time: flags 1, 0, 0 with no object for the third
        // face become 1, 1, 0.
        if (marks[i] != 0 || faces[i] == nullptr)
            continue;
        if (InterfacePtr<IVMDisplayObject> object = GetFaceDOFromEntity(faces[i])) {
            object->PushMaterialProps(material);
            object->Redisplay();
            marks[i] = 1;
        }
    }
}

void restore_unfolded_faces(const std::vector<FACE*>& faces, std::vector<unsigned char>& marks)
{
    if (faces.empty() || marks.size() != faces.size())
        return;
    // The option that turns this colour on is not asked here, so switching it off does not stop
    // coloured faces from being restored.
    IVMTag* tag = COptionsHolder::HasGeneral() ? tag_of(COptionsHolder::GetUnfolder().GetUnfoldStyle2()) : nullptr;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (marks[i] == 0 || faces[i] == nullptr)
            continue;
        if (InterfacePtr<IVMDisplayObject> object = GetFaceDOFromEntity(faces[i])) {
            if (tag != nullptr)
                object->RemoveMaterialPropByTag(tag);
            object->Redisplay();
            marks[i] = 0;
        }
    }
}

void mark_direction_arrow(BODY* arrow, int direction, bool& marked)
{
    InterfacePtr<IVMDisplayObject> object =
        arrow != nullptr ? GetTopDOFromEntity(arrow) : InterfacePtr<IVMDisplayObject>();
    if (!object)
        return;
    // The old material comes off before a new one goes on. Going from direction 1 to 0 ends with
    // marked false; going from 1 to 2 pushes again and ends with marked true.
    if (marked) {
        if (IVMTag* tag = unfold_tag())
            object->RemoveMaterialPropByTag(tag);
        marked = false;
    }
    IVMMaterialProps* material =
        COptionsHolder::HasGeneral() ? material_of(COptionsHolder::GetUnfolder().GetDirPlusMaterial()) : nullptr;
    if ((direction == 1 || direction == 2) && material != nullptr) {
        object->PushMaterialProps(material);
        marked = true;
    }
    object->Redisplay();
}

}  // namespace dialogs
