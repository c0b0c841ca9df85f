#pragma once

// The punch features as the punch display object reads them. The features
// live on a floor below the display and cannot derive from its source
// interface, so the display reads them through this reader, made for one
// draw over the owner: it copies the feature's point arrays once (the model
// outlines, the flat outline and the measure-origin marker rings), for a
// countersink its bottom circle, for a polygon its diameter circle in both
// frames, and the outlines of the copies its suppressed patterns hold.

#include <array>
#include <optional>

#include "display/owner_sources.h"
#include "display/pattern_owner_source.h"

class ENTITY;
class punch_feature;
class punch_feature_ver2;

namespace display {

class PunchReader final : public PunchSource {
public:
    explicit PunchReader(const punch_feature_ver2& punch);
    bool preview() const override { return shape_built_; }
    bool is_second_generation() const override { return true; }
    bool suppressed() const override { return suppressed_; }
    int outline_count() const override { return count_; }
    std::span<const vm_vec3> model_top() const override { return arrays_[upper]; }
    std::span<const vm_vec3> model_bottom() const override { return arrays_[lower]; }
    std::span<const vm_vec3> flat() const override { return arrays_[flat_outline]; }
    bool is_countersink() const override { return countersink_; }
    // A countersink's bottom circle, beside its outline.
    std::span<const vm_vec3> countersink_top() const override { return bottom_circle_[bottom_model_first]; }
    std::span<const vm_vec3> countersink_bottom() const override { return bottom_circle_[bottom_model_second]; }
    std::span<const vm_vec3> countersink_flat() const override { return bottom_circle_[bottom_flat]; }
    bool is_polygon() const override { return polygon_; }
    std::span<const vm_vec3> polygon_model() const override { return polygon_model_; }
    std::span<const vm_vec3> polygon_flat() const override { return polygon_flat_; }
    std::array<std::span<const vm_vec3>, 4> model_rings() const override;
    std::array<std::span<const vm_vec3>, 2> flat_rings() const override;
    // The patterns of the punch that hold their suppressed copies' outlines.
    std::vector<const PatternSource*> patterns() const override;

private:
    using Points = std::array<vm_vec3, punch_outline_capacity>;
    static constexpr int lower = 0;
    static constexpr int upper = 1;
    static constexpr int flat_outline = 2;
    // As the countersink numbers its bottom circles.
    static constexpr int bottom_model_first = 0;
    static constexpr int bottom_model_second = 1;
    static constexpr int bottom_flat = 2;

    std::array<Points, 9> arrays_{};
    std::array<Points, 3> bottom_circle_{};
    Points polygon_model_{};
    Points polygon_flat_{};
    int count_ = 0;
    bool shape_built_ = false;
    bool suppressed_ = false;
    bool countersink_ = false;
    bool polygon_ = false;
    std::vector<PatternReader> patterns_;
};

// The older punch (punch_feature): its outline rows and marker rings as its
// update_display left them, and its handles. It has no countersink, polygon
// or patterns.
class OlderPunchReader final : public PunchSource {
public:
    // One of the coordinate-system objects before the Origin widget: the
    // parameter it shows, where it stands and its axes; unplaced ones (the
    // 7th, a circle's 4th to 6th) show nothing.
    struct Handle {
        int parameter = 0;
        bool placed = false;
        vm_vec3 position{};
        vm_vec3 x{};
        vm_vec3 y{};
    };
    static constexpr int handle_count = 7;
    static constexpr int flat_view = 2;
    static constexpr int model_view = 3;

    explicit OlderPunchReader(const punch_feature& punch);
    // The handles of the flat-pattern view (2) or the model (3).
    std::span<const Handle> handles(int view_type) const { return handles_[view_type == flat_view ? 0 : 1]; }
    bool preview() const override { return preview_made_; }
    bool is_second_generation() const override { return false; }
    // A suppressed older punch shows nothing at all.
    bool suppressed() const override { return false; }
    int outline_count() const override { return count_; }
    std::span<const vm_vec3> model_top() const override { return rows_[model_on_plane]; }
    std::span<const vm_vec3> model_bottom() const override { return rows_[model_offset]; }
    std::span<const vm_vec3> flat() const override { return rows_[flat_outline]; }
    bool is_countersink() const override { return false; }
    std::span<const vm_vec3> countersink_top() const override { return {}; }
    std::span<const vm_vec3> countersink_bottom() const override { return {}; }
    std::span<const vm_vec3> countersink_flat() const override { return {}; }
    bool is_polygon() const override { return false; }
    std::span<const vm_vec3> polygon_model() const override { return {}; }
    std::span<const vm_vec3> polygon_flat() const override { return {}; }
    std::array<std::span<const vm_vec3>, 4> model_rings() const override;
    std::array<std::span<const vm_vec3>, 2> flat_rings() const override;
    std::vector<const PatternSource*> patterns() const override { return {}; }

private:
    using Points = std::array<vm_vec3, punch_outline_capacity>;
    static constexpr int model_on_plane = 0;
    static constexpr int model_offset = 1;
    static constexpr int flat_outline = 2;
    // Model outer, outer on the other side, inner, inner on the other side;
    // then flat outer and inner.
    static constexpr int first_model_ring = 3;
    static constexpr int first_flat_ring = 7;

    std::array<Points, 9> rows_{};
    std::array<std::array<Handle, handle_count>, 2> handles_{};
    int count_ = 0;
    bool preview_made_ = false;
};

// The readers one draw may need over its owner.
struct PunchReaders {
    std::optional<PunchReader> newer;
    std::optional<OlderPunchReader> older;
};

// The owner's own interface when it has one, else a reader over a punch
// feature of either generation (kept in readers); null for any other owner.
const PunchSource* punch_source(const ENTITY* owner, PunchReaders& readers);

}  // namespace display
