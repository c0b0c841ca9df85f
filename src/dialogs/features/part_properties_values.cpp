/*
 * Measures a part for its properties display, converts the figures between units, and turns them
 * into report text that can be saved. measure_part() gathers the raw numbers from temporary
 * bodies; the conversion and text functions work only on their arguments, so they can be called in
 * any order.
 */
#include "dialogs/features/part_properties_values.h"

#include <cmath>
#include <cstdlib>

#include "export/contours/part_measures.h"
#include "model/design/feature.h"
#include "model/objects/bend_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/atomic_file.h"
#include "platform/services/number_text.h"
#include "platform/services/string_table.h"

namespace dialogs {

namespace {

constexpr int read_only_text = 41537;  // "is currently in use or is read only."
// The smallest nonzero amount that 8 decimals can show; shown_value and read_positive share it as
// their limit.
constexpr double smallest = 1e-8;

// Walks the part's feature chain with a fresh list for each feature, so one feature's objects are
// not counted again with the next.
int count_bend_lines(const smpart& part)
{
    int count = 0;
    for (feature* f = part.get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* e : objects)
            count += is_bend_object(e) ? 1 : 0;
    }
    return count;
}

}  // namespace

PartMeasures measure_part(const smpart& part)
{
    PartMeasures measures;
    measures.bend_lines = count_bend_lines(part);
    ENTITY_LIST parts;
    parts.add(const_cast<smpart*>(&part));
    SPAposition low, high;
    double thickness = 0.0;
    ENTITY_LIST bodies = compute_parts_box_area(parts, low, high, measures.area, thickness, false, 15.0);
    // Without a body only the bend count is sure to be filled in; extents, contours and perimeter
    // keep their defaults.
    if (bodies.iteration_count() == 0)
        return measures;
    auto* body = static_cast<BODY*>(bodies.first());
    measures.delta_x = high.x() - low.x();
    measures.delta_y = high.y() - low.y();
    // The sheet's outline: every loop of its face, the outer one and the
    // holes, counted as contours with their lengths summed.
    ENTITY_LIST faces;
    if (api_get_faces(body, faces).ok() && faces.iteration_count() > 0) {
        ENTITY_LIST loops;
        if (api_get_loops(faces.first(), loops).ok()) {
            // Counted before the edges are fetched: a loop whose edges cannot be listed still
            // counts as a contour but adds no length.
            measures.contours = loops.iteration_count();
            for (ENTITY* loop : loops) {
                ENTITY_LIST edges;
                if (api_get_edges(loop, edges).ok())
                    for (ENTITY* edge : edges)
                        measures.perimeter += static_cast<EDGE*>(edge)->length();
            }
        }
    }
    // The bodies were made just for measuring and must be deleted here, after the last edge length
    // is read, since faces, loops and edges belong to them.
    for (ENTITY* made : bodies)
        api_delent(made);
    return measures;
}

// Adds decimals until the value no longer rounds to zero, up to 8. With precision 2, 0.0004 is
// tried at 2 and 3 decimals and shown at 4. The returned value is read back from the text, so it
// carries the same rounding: 1.23456 at precision 2 gives 1.23. A true zero runs to the limit and
// stays zero.
ShownValue shown_value(double value, int precision)
{
    int decimals = std::max(precision, 0);
    ShownValue shown;
    for (;;) {
        shown.text = services::format_number(value, decimals, true);
        shown.value = std::atof(shown.text.c_str());
        if (std::fabs(shown.value) >= smallest || decimals >= 8)
            return shown;
        ++decimals;
    }
}

// Units 1 scales lengths by 1/1000, any other value by 1/12, and areas by the square: 2500000
// becomes 2.5, or 288 becomes 2.
double second_area(double area, int units) { return units == 1 ? area * 0.001 * 0.001 : area / 144.0; }
double second_perimeter(double perimeter, int units) { return units == 1 ? perimeter * 0.001 : perimeter / 12.0; }
double volume_of(double area, double thickness, int units)
{
    return units == 1 ? area * thickness * 1e-6 : area * thickness / 1728.0;
}
double weight_of(double volume, double density, int units)
{
    // Outside units 1, volume_of() divided by 1728 (12 cubed), so multiplying by it again lets the
    // density refer to the smaller cubic unit.
    return units == 1 ? volume * density : 1728.0 * volume * density;
}

bool read_positive(std::string text, double& value)
{
    // Written as !(read >= smallest) so that NaN is refused too. The caller's value changes only
    // on success.
    double read = 0.0;
    if (!services::is_number_text(text) || !services::parse_double(text, read) || !(read >= smallest))
        return false;
    value = read;
    return true;
}

std::vector<std::string> report_lines(const std::vector<ReportRow>& rows, bool decimal_comma)
{
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const ReportRow& row : rows) {
        // A row without a unit is taken as plain text and its points stay; with a unit, 12.5
        // becomes 12,5 when a decimal comma is asked for.
        if (row.unit.empty())
            lines.push_back(row.label + " :\t" + row.value);
        else
            lines.push_back(row.label + " (" + row.unit + ") :\t" +
                            (decimal_comma ? services::point_to_comma(row.value) : row.value));
    }
    return lines;
}

// The end mark follows every line, the last one included; no lines give an empty text.
std::string join_lines(const std::vector<std::string>& lines, const char* end)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

std::filesystem::path proposed_report_path(const std::filesystem::path& document)
{
    std::string text = document.string();
    const std::size_t dot = text.rfind('.');
    const std::size_t slash = text.find_last_of("/\\");
    // Cuts the extension only when the dot lies inside the file name and is not its first
    // character: "a/b.x" gives "a/b.txt", "a.b/c" gives "a.b/c.txt" and "a/.x" gives "a/.x.txt".
    if (dot != std::string::npos && dot != 0 && (slash == std::string::npos || dot > slash + 1))
        text.erase(dot);
    return text + ".txt";
}

bool save_report(const std::filesystem::path& target, const std::string& text, std::string& message)
{
    if (services::write_file_atomically(target, text))
        return true;
    // Any failed write gives this same text after the path; on success message is left untouched.
    message = services::wrap_text(target.string() + " " + services::load_string(read_only_text), 50);
    return false;
}

}  // namespace dialogs
