#pragma once
// What the option groups need from subsystems that come later: the K-factor
// table reader and the current material (bend compensation), regeneration of
// the active model and a repaint of the active view. Each is an interface the
// later subsystem installs; until then a call answers "not available" and the
// groups keep their data unchanged rather than pretending it worked.

#include <optional>
#include <string>

namespace options {

enum class ServiceAnswer { yes, no, not_available };

class KFactorTableService {
public:
    virtual ~KFactorTableService() = default;
    // Whether the file is a readable K-factor table.
    virtual bool can_read(const std::string& path) = 0;
    // The table's K-factor for a bend angle (radians) and inner radius over
    // thickness; nothing when the file cannot be read.
    virtual std::optional<double> k_factor(const std::string& path, double angle, double radius_over_thickness) = 0;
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
    virtual std::optional<CurrentMaterial> current_material() = 0;
};

class ActiveDocumentService {
public:
    virtual ~ActiveDocumentService() = default;
    // Regenerates every part of the active model; false when no model is active.
    virtual bool regenerate_all_parts() = 0;
    // Repaints the active view; false when none is active.
    virtual bool repaint_active_view() = 0;
    // Re-applies the view filters of the active document's views.
    virtual void update_view_filters() = 0;
};

// Each installer keeps the caller's object (owned by the caller); nullptr removes it.
void install_k_factor_table_service(KFactorTableService* service);
void install_materials_service(MaterialsService* service);
void install_active_document_service(ActiveDocumentService* service);

// Answers through the installed services.
ServiceAnswer k_factor_file_readable(const std::string& path);
std::optional<double> k_factor_from_table(const std::string& path, double angle, double radius_over_thickness);
std::optional<CurrentMaterial> current_material();
ServiceAnswer regenerate_active_model();
ServiceAnswer repaint_active_view();
void update_active_view_filters();

}  // namespace options
