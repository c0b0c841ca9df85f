#include "options/neighbour_services.h"

namespace options {

namespace {
KFactorTableService* g_k_factor_tables = nullptr;
MaterialsService* g_materials = nullptr;
ActiveDocumentService* g_document = nullptr;

ServiceAnswer answer(bool yes) { return yes ? ServiceAnswer::yes : ServiceAnswer::no; }
}  // namespace

void install_k_factor_table_service(KFactorTableService* service) { g_k_factor_tables = service; }
void install_materials_service(MaterialsService* service) { g_materials = service; }
void install_active_document_service(ActiveDocumentService* service) { g_document = service; }

ServiceAnswer k_factor_file_readable(const std::string& path)
{
    if (!g_k_factor_tables)
        return ServiceAnswer::not_available;
    return answer(!path.empty() && g_k_factor_tables->can_read(path));
}

std::optional<double> k_factor_from_table(const std::string& path, double angle, double radius_over_thickness)
{
    if (!g_k_factor_tables)
        return std::nullopt;
    return g_k_factor_tables->k_factor(path, angle, radius_over_thickness);
}

std::optional<CurrentMaterial> current_material()
{
    if (!g_materials)
        return std::nullopt;
    return g_materials->current_material();
}

ServiceAnswer regenerate_active_model()
{
    if (!g_document)
        return ServiceAnswer::not_available;
    return answer(g_document->regenerate_all_parts());
}

ServiceAnswer repaint_active_view()
{
    if (!g_document)
        return ServiceAnswer::not_available;
    return answer(g_document->repaint_active_view());
}

void update_active_view_filters()
{
    if (g_document)
        g_document->update_view_filters();
}

}  // namespace options
