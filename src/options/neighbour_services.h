#pragma once
// What the option groups need from subsystems that come later: the K-factor
// table reader and the current material (bend compensation), regeneration of
// the active model and a repaint of the active view. Each is an interface
// installed through NeighbourSlot (the first two by the layers' start, the
// active document by the application's composition root); until then a call
// answers "not available" and the groups keep their data unchanged rather
// than pretending it worked.

#include <optional>
#include <string>

#include "platform/services/neighbour_slot.h"

namespace options {

enum class ServiceAnswer { yes, no, not_available };

class KFactorTableService {
public:
    virtual ~KFactorTableService() = default;
    // Whether the file is a readable K-factor table.
    virtual bool can_read(const std::string& /*path*/) { return false; }
    // The table's K-factor for a bend angle (radians) and inner radius over
    // thickness; nothing when the file cannot be read.
    virtual std::optional<double> k_factor(const std::string& /*path*/, double /*angle*/,
                                           double /*radius_over_thickness*/)
    {
        return std::nullopt;
    }
};

// KC of "Mild Steel" in the default millimetre library.
inline constexpr double mild_steel_k_coefficient = -0.082078;

struct CurrentMaterial {
    std::string name;
    double k_coefficient = mild_steel_k_coefficient;  // KC of the method "Acc. to material"
};

class MaterialsService {
public:
    virtual ~MaterialsService() = default;
    // Nothing while the materials table does not exist.
    virtual std::optional<CurrentMaterial> current_material() { return std::nullopt; }
};

class ActiveDocumentService {
public:
    virtual ~ActiveDocumentService() = default;
    // Regenerates every part of the active model; false when no model is active.
    virtual bool regenerate_all_parts() { return false; }
    // Repaints the active view; false when none is active.
    virtual bool repaint_active_view() { return false; }
    // Re-applies the view filters of the active document's views.
    virtual void update_view_filters() {}
};

// Answers through the installed services; "not available" while none is
// installed.
ServiceAnswer k_factor_file_readable(const std::string& path);
std::optional<double> k_factor_from_table(const std::string& path, double angle, double radius_over_thickness);
std::optional<CurrentMaterial> current_material();
ServiceAnswer regenerate_active_model();
ServiceAnswer repaint_active_view();
void update_active_view_filters();

}  // namespace options
