/*
 * Passes the option groups' requests on to services that other subsystems install. Requests
 * answered with a ServiceAnswer first test whether a service is installed, while the others go
 * straight through get().
 */
#include "options/neighbour_services.h"

namespace options {

namespace {
KFactorTableService* k_factor_tables() { return NeighbourSlot<KFactorTableService>::installed(); }
ActiveDocumentService* active_document() { return NeighbourSlot<ActiveDocumentService>::installed(); }

ServiceAnswer answer(bool yes) { return yes ? ServiceAnswer::yes : ServiceAnswer::no; }
}  // namespace

ServiceAnswer k_factor_file_readable(const std::string& path)
{
    if (!k_factor_tables())
        return ServiceAnswer::not_available;
    // An empty path gives no without asking the reader, but the installation test comes first, so
    // without a reader even an empty path gives not_available.
    return answer(!path.empty() && k_factor_tables()->can_read(path));
}

std::optional<double> k_factor_from_table(const std::string& path, double angle, double radius_over_thickness)
{
    return NeighbourSlot<KFactorTableService>::get().k_factor(path, angle, radius_over_thickness);
}

std::optional<CurrentMaterial> current_material() { return NeighbourSlot<MaterialsService>::get().current_material(); }

ServiceAnswer regenerate_active_model()
{
    if (!active_document())
        return ServiceAnswer::not_available;
    // A false result becomes no, which callers can tell apart from a service that is not
    // installed.
    return answer(active_document()->regenerate_all_parts());
}

ServiceAnswer repaint_active_view()
{
    if (!active_document())
        return ServiceAnswer::not_available;
    return answer(active_document()->repaint_active_view());
}

void update_active_view_filters() { NeighbourSlot<ActiveDocumentService>::get().update_view_filters(); }

}  // namespace options
