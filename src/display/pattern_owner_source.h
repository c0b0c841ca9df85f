#pragma once

// The circular and rectangular patterns as the punch display object reads
// them: the outlines of their suppressed copies. The patterns live on a
// floor below the display, so the display reads them through this reader,
// made for one draw: it takes the copies' blocks of 25 points as they are
// (a copy's unused points included, so block k still starts at 25·k; a
// slot that holds no copy lies collapsed at the origin).

#include <vector>

#include "display/owner_sources.h"
#include "platform/vm/math/vec3.h"

class ENTITY;
class feature;
class InstancePreview;

namespace display {

class PatternReader final : public PatternSource {
public:
    PatternReader(bool suppressed, const InstancePreview& preview);
    bool suppressed() const override { return suppressed_; }
    int copy_count() const override { return copy_count_; }
    int points_per_outline() const override { return points_; }
    std::span<const vm_vec3> model_top() const override { return model_top_; }
    std::span<const vm_vec3> model_bottom() const override { return model_bottom_; }
    std::span<const vm_vec3> flat() const override { return flat_; }

private:
    bool suppressed_ = false;
    int copy_count_ = 0;
    int points_ = 0;
    std::vector<vm_vec3> model_top_;
    std::vector<vm_vec3> model_bottom_;
    std::vector<vm_vec3> flat_;
};

// Readers over the patterns later in the history that copy the punch and
// hold the outlines of suppressed copies, in history order.
std::vector<PatternReader> pattern_readers_of(const feature& punch);

}  // namespace display
