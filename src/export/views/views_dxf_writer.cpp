/*
 * Builds the text of a DXF drawing from a list of hidden-line elements and writes it to a file.
 * The DxfR12Writer supplies the header and tables, then the entity records are added one by one,
 * then the closing marks. The pieces interlock: the section opening and each record end with the
 * group code "  0", whose value is the next record's type or ENDSEC. The whole text is built in
 * memory before the path is touched.
 */
#include "export/views/views_dxf_writer.h"

#include "export/dxf/dxf_r12_writer.h"
#include "export/dxf/dxf_settings_holder.h"
#include "export/views/ihl_circle.h"
#include "options/units_in_force.h"
#include "platform/kernel/hlr/ihl_segment.h"
#include "platform/services/atomic_file.h"
#include "platform/services/c_locale.h"

#include <string_view>

namespace {

constexpr double degrees_per_radian = 57.29577951308232;

// A DXF group is two of these lines, first the code and then its value.
void line(std::string& out, std::string_view text)
{
    out += text;
    out += "\r\n";
}

// The C locale keeps the decimal point a point on any system: 0.5 becomes 0.5000000000000000.
void real(std::string& out, const char* group, double value)
{
    line(out, group);
    line(out, services::c_format("%.16f", value));
}

// Starts with the bare type because its code "  0" was written by whatever came before. Handles
// are hexadecimal, so 26 appears as 1A.
void head(std::string& out, const char* type, int handle, bool visible)
{
    line(out, type);
    line(out, "  5");
    line(out, services::c_format("%X", static_cast<unsigned>(handle)));
    line(out, "  8");
    line(out, "0");
    line(out, "6");
    line(out, visible ? "CONTINUOUS" : "HIDDEN");
}

void centre_and_radius(std::string& out, const ihl_circle& c)
{
    const SPAposition centre = c.get_Center();
    real(out, " 10", centre.x());
    real(out, " 20", centre.y());
    real(out, " 30", centre.z());
    real(out, " 40", c.get_Radius());
}

// The record of one element, or nothing when it is not drawn.
bool append_record(std::string& out, const ENTITY* e, int handle, bool hidden_lines)
{
    if (is_IHL_SEGMENT(e)) {
        const auto* s = static_cast<const IHL_SEGMENT*>(e);
        // Returns before anything is written, so a skipped element leaves no half record behind.
        if (!s->is_visible() && !hidden_lines)
            return false;
        head(out, "LINE", handle, s->is_visible());
        real(out, " 10", s->start().x());
        real(out, " 20", s->start().y());
        real(out, " 30", 0.0);
        real(out, " 11", s->end().x());
        real(out, " 21", s->end().y());
        real(out, " 31", 0.0);
    } else if (is_ihl_circle(e)) {
        const auto* c = static_cast<const ihl_circle*>(e);
        if (!c->get_Visible() && !hidden_lines)
            return false;
        // An arc is also a circle: ask for the arc first.
        const auto* a = is_ihl_arc(e) ? static_cast<const ihl_arc*>(e) : nullptr;
        head(out, a != nullptr ? "ARC" : "CIRCLE", handle, c->get_Visible());
        centre_and_radius(out, *c);
        if (a != nullptr) {
            // The element keeps radians and the file takes degrees.
            real(out, " 50", a->get_StartAngle() * degrees_per_radian);
            real(out, " 51", a->get_EndAngle() * degrees_per_radian);
        }
    } else {
        return false;
    }
    line(out, "  0");
    return true;
}

}  // namespace

std::string HiddenLineDxfText(const ENTITY_LIST& elements, bool hidden_lines)
{
    ExportDxfSettings settings;
    const int units = options::units_in_force();
    settings.set_defaults(units);
    export_dxf::DxfR12Writer writer(settings, units, 2);
    // Set before the header and tables are requested, so both calls see it.
    writer.m_blnViewsExport = true;

    std::string out = writer.WriteDxfHeader();
    out += writer.WriteDxfTables();
    for (std::string_view text : {"  0", "SECTION", "  2", "ENTITIES", "  0"})
        line(out, text);
    int handle = 1;
    for (ENTITY* e : elements)
        if (append_record(out, e, handle, hidden_lines))
            ++handle;
    for (std::string_view text : {"ENDSEC", "  0", "EOF"})
        line(out, text);
    return out;
}

bool WriteHiddenLineDxf(const ENTITY_LIST& elements, std::string path, bool hidden_lines)
{
    // A list whose elements are all left out still passes this test and gives a file with an empty
    // section.
    if (elements.iteration_count() == 0 || path.empty())
        return false;
    return services::write_file_atomically(path, HiddenLineDxfText(elements, hidden_lines));
}
