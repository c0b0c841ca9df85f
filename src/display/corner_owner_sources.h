#pragma once

// The fillet and chamfer corners as their preview objects read them. The
// corners' data attributes live on a floor below the display and cannot
// derive from its source interfaces, so the display reads them through
// these readers, made for one draw over the owner: each copies the
// corner's preview points once. A corner without a preview gives none.

#include <array>
#include <optional>

#include "display/owner_sources.h"

class ATTRIB_CHAMFERDATA;
class ATTRIB_FILLETDATA;
class ENTITY;

namespace display {

inline constexpr int fillet_arc_points = 24;

class FilletReader final : public FilletSource {
public:
    explicit FilletReader(const ATTRIB_FILLETDATA& corner);
    std::span<const vm_vec3> flat_arc() const override { return {arcs_[0].data(), count_}; }
    std::span<const vm_vec3> model_arc1() const override { return {arcs_[1].data(), count_}; }
    std::span<const vm_vec3> model_arc2() const override { return {arcs_[2].data(), count_}; }

private:
    std::array<std::array<vm_vec3, fillet_arc_points>, 3> arcs_{};
    std::size_t count_ = 0;
};

class ChamferReader final : public ChamferSource {
public:
    explicit ChamferReader(const ATTRIB_CHAMFERDATA& corner);
    vm_vec3 cut_start() const override { return cut_[0]; }
    vm_vec3 cut_end() const override { return cut_[1]; }
    std::array<vm_vec3, 4> face_corners() const override { return faces_; }
    bool has_preview() const { return has_preview_; }

private:
    std::array<vm_vec3, 2> cut_{};
    std::array<vm_vec3, 4> faces_{};
    bool has_preview_ = false;
};

// The owner's own interface when it has one, else a reader over a fillet
// corner (kept in reader); null for any other owner.
const FilletSource* fillet_source(const ENTITY* owner, std::optional<FilletReader>& reader);
// The same for chamfer corners; a corner without a preview gives null.
const ChamferSource* chamfer_source(const ENTITY* owner, std::optional<ChamferReader>& reader);

}  // namespace display
