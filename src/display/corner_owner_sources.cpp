/*
 * Gives the preview objects one way to read fillet and chamfer corners: an owner that implements
 * the source interface is used directly, and a data attribute is copied into a reader held by the
 * caller. The returned pointer may point into that reader, so it is valid only as long as the
 * reader is.
 */
#include "display/corner_owner_sources.h"

#include "features/chamfer_attributes.h"
#include "features/fillet_attributes.h"
#include "platform/vm/math/spa_convert.h"

namespace display {

FilletReader::FilletReader(const ATTRIB_FILLETDATA& corner)
{
    static_assert(ATTRIB_FILLETDATA::preview_points == fillet_arc_points);
    const std::span<const SPAposition> arcs[3] = {corner.get_FlatPreview(), corner.get_ModelPreview(),
                                                  corner.get_ModelPreviewOffset()};
    // The flat preview's size, at most 24, sets the count for all three arcs; without a preview it
    // is 0 and the spans are empty.
    count_ = std::min<std::size_t>(arcs[0].size(), fillet_arc_points);
    for (std::size_t a = 0; a < 3; ++a)
        for (std::size_t i = 0; i < count_ && i < arcs[a].size(); ++i)
            arcs_[a][i] = vm_from_spa(arcs[a][i]);
}

ChamferReader::ChamferReader(const ATTRIB_CHAMFERDATA& corner)
    : cut_{vm_from_spa(corner.get_CutStart()), vm_from_spa(corner.get_CutEnd())}, has_preview_(corner.has_Preview())
{
    const std::array<SPAposition, 4> faces = corner.get_FaceCorners();
    for (std::size_t i = 0; i < faces.size(); ++i)
        faces_[i] = vm_from_spa(faces[i]);
}

const FilletSource* fillet_source(const ENTITY* owner, std::optional<FilletReader>& reader)
{
    if (const auto* own = dynamic_cast<const FilletSource*>(owner))
        return own;
    if (is_ATTRIB_FILLETDATA(owner))
        return &reader.emplace(*static_cast<const ATTRIB_FILLETDATA*>(owner));
    return nullptr;
}

const ChamferSource* chamfer_source(const ENTITY* owner, std::optional<ChamferReader>& reader)
{
    if (const auto* own = dynamic_cast<const ChamferSource*>(owner))
        return own;
    if (!is_ATTRIB_CHAMFERDATA(owner))
        return nullptr;
    const ChamferReader& read = reader.emplace(*static_cast<const ATTRIB_CHAMFERDATA*>(owner));
    // A fillet without a preview yields empty arcs, a chamfer yields null.
    return read.has_preview() ? &read : nullptr;
}

}  // namespace display
