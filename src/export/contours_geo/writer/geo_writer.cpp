/*
 * Turns the sheet-metal parts given to SetParts into the text of one GEO file and puts that file
 * in place. WriteGeoFile drives the export: FormatGeoText has PrepareParts read the flat patterns,
 * fill header_ and fix export_transform_, then calls FormatPart for each part. That order matters,
 * because FormatPart moves bend lines, punches and pattern by export_transform_, which is known
 * only once the boxes of all parts are joined. A failure travels upwards as text in why, and
 * WriteGeoFile shows it to the user.
 */
#include "export/contours_geo/writer/geo_writer.h"

#include "export/contours_geo/punch_outline_points.h"
#include "export/contours_geo/punch_outlines.h"
#include "export/contours_geo/punch_record_sets.h"
#include "export/contours_geo/writer/flat_pattern_source.h"
#include "export/contours_geo/writer/geo_bend_lines.h"
#include "export/contours_geo/writer/geo_flat_contours.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/part/smpart.h"
#include "platform/services/atomic_file.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"

#include <cmath>
#include <ctime>
#include <memory>

namespace export_geo {

namespace {

constexpr int ids_in_use_or_read_only = 41537;

// The full stop is added here, so why must be a phrase without one.
std::string part_failure(const smpart& part, const std::string& why)
{
    return "The part \"" + part.get_SMPartName() + "\" cannot be exported as GEO: " + why + ".";
}

}  // namespace

std::string local_date_today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so January, held as 0, comes out as 01.
    return services::c_format("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Puts a carriage return before every line feed without looking at what precedes it, so the input
// must not have CRLF ends yet: "a\r\n" would become "a\r\r\n".
std::string with_crlf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

GeoWriter::GeoWriter(GeoExportSettings settings) : settings_(std::move(settings)), date_(local_date_today) {}

// Adds to the parts already held without clearing them. The kind is tested before the cast to
// smpart.
void GeoWriter::SetParts(const ENTITY_LIST& parts)
{
    for (ENTITY* e : parts)
        if (is_smpart(e) && static_cast<smpart*>(e)->get_FirstFeature() != nullptr)
            parts_.add(e);
}

// Starts header_ afresh, so the total area does not build up when the text is formatted twice.
// After a failure parts and header_ are only partly filled and export_transform_ is not updated.
bool GeoWriter::PrepareParts(std::vector<PartData>& parts, std::string& why)
{
    header_ = GeoHeaderValues{};
    header_.unit_code = units_are_inches() ? 2 : 1;
    header_.drawing_accuracy = settings_.m_dblDrawingAccuracy;
    header_.part_count = parts_.count();
    SPAposition low;
    SPAposition high;
    std::vector<double> thicknesses;
    auto& source = flat_pattern_source();
    for (ENTITY* e : parts_) {
        if (!is_smpart(e))
            continue;
        auto* part = static_cast<smpart*>(e);
        header_.thickness = part->get_Thickness();
        bool known = false;
        for (double t : thicknesses)
            known = known || std::fabs(t - part->get_Thickness()) < 1e-8;
        if (!known)
            thicknesses.push_back(part->get_Thickness());
        PartData data{part, {}};
        std::string reason;
        if (!source.read_flat_pattern(*part, settings_, data.pattern, reason)) {
            why = part_failure(*part, "its flat pattern cannot be read (" + reason + ")");
            return false;
        }
        const GeoRegion& face = data.pattern.face;
        // The first part's box is taken whole, since low and high hold no part's values before it;
        // later boxes only widen it in x and y.
        if (parts.empty()) {
            low = face.box_low;
            high = face.box_high;
        } else {
            low = SPAposition(std::min(low.x(), face.box_low.x()), std::min(low.y(), face.box_low.y()), low.z());
            high = SPAposition(std::max(high.x(), face.box_high.x()), std::max(high.y(), face.box_high.y()), high.z());
        }
        header_.total_area += face.area;
        parts.push_back(std::move(data));
    }
    // header_.thickness holds the last part's value here. With thicknesses 1 and 2 and a last part
    // of 2, the value 1 differs, so the chooser is asked, once, with 2 as the proposal.
    for (double t : thicknesses)
        if (std::fabs(t - header_.thickness) > 1e-8) {
            // The chooser works on a copy, so a value it changes before answering false is
            // dropped.
            double chosen = header_.thickness;
            if (choose_thickness_ && choose_thickness_(thicknesses, chosen))
                header_.thickness = chosen;
            break;
        }
    // Moves the low corner of the joint box to the origin: a box from (5, -2) to (15, 8) becomes
    // (0, 0) to (10, 10).
    export_transform_ = translate_transf(SPAposition(0.0, 0.0, 0.0) - low);
    header_.box_low = low * export_transform_;
    header_.box_high = high * export_transform_;
    return true;
}

// Formats one part's block. Points are listed before the records that refer to them are formatted,
// and in the export frame, because an element whose point is not listed is left out of its record.
std::optional<std::string> GeoWriter::FormatPart(PartData& data, std::string& why)
{
    GeoPointList points;
    int contour_number = 1;
    std::vector<GeoBendLine> bend_lines;
    std::string reason;
    if (!CollectBendLines(*data.part, settings_, bend_lines, reason)) {
        why = part_failure(*data.part, reason);
        return std::nullopt;
    }
    TransformBendLines(bend_lines, export_transform_);
    for (const GeoBendLine& line : bend_lines)
        points.add(line.start);
    // A second loop, so that all start points are added before the first end point.
    for (const GeoBendLine& line : bend_lines)
        points.add(line.end);

    // The punch sets free their records however this part ends.
    GeoPunchRecordSets punches;
    if (!punches.CollectPunchRecords(data.part, reason)) {
        why = part_failure(*data.part, reason);
        return std::nullopt;
    }
    // What the collection had to leave out is told; the rest is written.
    if (!reason.empty()) {
        services::message_box("Part \"" + data.part->get_SMPartName() + "\": " + reason, "Korvane",
                              services::MessageButtons::ok, services::MessageIcon::warning);
        // The calls below reuse reason, so the notice already shown must not linger in it.
        reason.clear();
    }
    punches.TransformPunchRecords(export_transform_);
    const bool draw_forming = settings_.m_blnPunchDrawPositiveContour;
    std::vector<SPAposition> outline_points;
    AddPunchOutlinePoints(punches.WrittenRecords(), draw_forming, outline_points);
    for (const SPAposition& p : outline_points)
        points.add(p);

    // Holes recognised in the pattern go out with the punches, in the export
    // frame like them, unless a punch at their centre covers them already.
    data.pattern.transform(export_transform_);
    for (GeoLoop& loop : data.pattern.loops) {
        if (!loop.shape)
            continue;
        loop.shape->Transform(export_transform_);
        // The punch sets get a copy of their own, and the pattern keeps its shape for
        // FormatFlatContours below.
        if (!punches.MatchRecognisedHole(*loop.shape))
            punches.AddRecognisedHole(std::make_unique<GeLoopShape>(*loop.shape));
    }
    int forming_contours = 0;
    // Only the arrays from 6 upwards are counted, and only when their contours are drawn;
    // otherwise the count stays 0.
    if (draw_forming)
        for (int array = 6; array <= geo_last_written_array; ++array)
            forming_contours += static_cast<int>(punches.Array(array).size());
    auto text = FormatFlatContours(data.pattern, forming_contours, settings_, points, contour_number, reason);
    if (!text) {
        why = part_failure(*data.part, reason);
        return std::nullopt;
    }
    // The list is built after the recognised holes were added above, and the loop below writes
    // from it. contour_number is handed on from outline to outline; one without elements does not
    // advance it.
    punches.BuildPunchList();
    for (const GeLoopShape* record : punches.PunchList()) {
        ContourOutline outline;
        if (!BuildPunchOutline(*record, draw_forming, outline, reason)) {
            why = part_failure(*data.part, reason);
            return std::nullopt;
        }
        *text += FormatContourRecord(outline, 1, 0, points, settings_, contour_number);
    }
    *text += FormatBendLineRecords(bend_lines, points, settings_);
    *text += "#~END\n";
    return text;
}

// One failing part discards the whole text, so a caller never gets a file text with parts left out
// by a failure.
std::optional<std::string> GeoWriter::FormatGeoText(std::string& why)
{
    std::vector<PartData> parts;
    if (!PrepareParts(parts, why))
        return std::nullopt;
    // An empty date source falls back to today's local date.
    std::string text = FormatHeader(header_, date_ ? date_() : local_date_today());
    for (PartData& data : parts) {
        const auto block = FormatPart(data, why);
        if (!block)
            return std::nullopt;
        text += *block;
    }
    text += "#~EOF\n";
    return text;
}

services::Result GeoWriter::WriteGeoFile(const std::filesystem::path& file)
{
    if (file.empty() || parts_.count() == 0)
        return services::Result::failure({});
    services::WaitCursor wait;
    std::string why;
    const auto text = FormatGeoText(why);
    if (!text) {
        services::message_box(why, "Korvane", services::MessageButtons::ok, services::MessageIcon::error);
        return services::Result::failure(why);
    }
    services::AtomicFileWriter writer;
    // Each step runs only if the one before it succeeded, so commit() is never reached after a
    // failed write.
    if (!writer.open(file) || !writer.write(with_crlf(*text)) || !writer.commit()) {
        // The system's reason (a read-only folder, a full disk) follows, so the
        // user can act on it.
        std::string text = file.string() + " " + services::load_string(ids_in_use_or_read_only);
        // The writer's error text is read before discard() is called on it.
        if (!writer.error().empty())
            text += "\n" + writer.error();
        writer.discard();
        services::message_box(text, "Korvane", services::MessageButtons::ok, services::MessageIcon::error);
        return services::Result::failure(text);
    }
    // Reached only after the commit; the failure paths above return without regenerating a part.
    for (ENTITY* e : parts_)
        if (is_smpart(e))
            regeneration_neighbour().regenerate_part(static_cast<smpart*>(e));
    return services::Result::success();
}

}  // namespace export_geo
