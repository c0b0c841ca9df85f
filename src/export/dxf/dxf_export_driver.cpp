/*
 * Turns sheet-metal parts into one DXF file. ExportDxf has the source collect the pattern, turns
 * away what cannot be drawn, gathers the punch records, gets the whole text from BuildDxfText,
 * writes it and then saves the settings. BuildDxfText works out one transform, placing, from model
 * space to the drawing and calls the piece writers in a fixed order, because the drawing object
 * gathers elements and punches that later pieces read. PartsPatternSource owns the united bodies
 * and hands the drawing work to an inner source that its Collect builds, so Collect has to run
 * before the geometry is written.
 */
#include "export/dxf/dxf_export_driver.h"

#include "export/dxf/dxf_bend_lines.h"
#include "export/dxf/dxf_pattern_bodies.h"
#include "export/dxf/dxf_punch_drawing.h"
#include "export/dxf/dxf_radius_lines.h"
#include "model/part/smpart.h"
#include "options/options_general.h"
#include "options/options_unfolder.h"
#include "options/units_in_force.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "options/options_holder.h"
#include "platform/services/atomic_file.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/string_table.h"

#include <cmath>

namespace export_dxf {

namespace {

constexpr int driver_file_in_use_message = 41537;
constexpr int IDS_BEND_LINE_ORIENTATIONS = 61627;
// Column at which the message about a failed write is wrapped.
constexpr int message_width = 50;

// Gives an empty token for the "no common value" marker, so a text template shows nothing there
// instead of -1000000. The comparison allows 1e-8 around the marker; a real 0 is still printed as
// a number.
std::string number_or_empty(double value, int decimals)
{
    return std::fabs(value - no_common_value) < 1e-8 ? std::string() : token_number(value, decimals);
}

// The pattern's token values: those of the first bend line, the part's
// thickness and a scale of 1.
DxfTokenValues pattern_tokens(const ExportDxfSettings& s, const DxfPatternCollection& c, int precision)
{
    const BendLineTable& t = c.bend_lines;
    // K factor and deduction get three decimals or more, since two would round away too much of
    // such small values: precision 2 gives 3, precision 4 stays 4.
    const int at_least_3 = precision < 3 ? 3 : precision;
    DxfTokenValues v;
    v.angle_precision = s.m_intBendAnglePrecision;
    v.m_strTokenAngle = number_or_empty(t.m_dblCommonBendAngle, s.m_intBendAnglePrecision);
    v.m_strTokenDie = t.m_strCommonDie;
    v.m_strTokenPunch = t.m_strCommonPunch;
    v.m_strTokenH = t.m_strCommonTool3;
    v.m_strTokenRadius = number_or_empty(t.m_dblCommonRadius, precision);
    v.m_strTokenKFactor = number_or_empty(t.m_dblCommonKFactor, at_least_3);
    v.m_strTokenBendDeduction = number_or_empty(t.m_dblCommonDeduction, at_least_3);
    v.m_strTokenLength = number_or_empty(t.m_dblCommonLength, precision);
    v.m_strTokenThickness = token_number(c.thickness, precision);
    v.m_strTokenScaleX = token_number(1.0, precision);
    v.m_strTokenScaleY = v.m_strTokenScaleX;
    return v;
}

}  // namespace

int length_precision() { return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetLengthPrecision() : 2; }

int angle_precision() { return COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().GetAnglePrecision() : 2; }

// The parts are borrowed: this class keeps the pointers and does not delete them, so they must
// outlive it.
PartsPatternSource::PartsPatternSource(std::vector<smpart*> parts) : parts_(std::move(parts)) {}

PartsPatternSource::~PartsPatternSource()
{
    for (BODY* body : bodies_)
        (void)api_del_entity(body);
}

bool PartsPatternSource::Collect(const ExportDxfSettings& settings, DxfPatternCollection& collection, std::string& why)
{
    // A repeated Collect starts afresh, so the bodies of the previous run are deleted before new
    // ones are made.
    for (BODY* body : bodies_)
        (void)api_del_entity(body);
    bodies_.clear();
    if (parts_.empty()) {
        why = "There is no part to export.";
        return false;
    }
    for (smpart* part : parts_) {
        BODY* body = part->unite_Bodies(settings.m_blnBendWaist, settings.m_dblBendWaistReduction);
        if (body == nullptr) {
            why = "The flat pattern of the part \"" + part->get_SMPartName() + "\" cannot be read.";
            return false;
        }
        // Stored at once, so that when a later part fails, the bodies made so far are still freed
        // by the destructor or the next Collect.
        bodies_.push_back(body);
    }
    double thickness = 0.0;
    std::vector<BendLineSource> bend_lines;
    // why is already filled in by the callee, so the failure is passed on as it is.
    if (!collect_bend_line_sources(parts_, thickness, bend_lines, why))
        return false;
    const double spline_tolerance =
        COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().GetSplineCurveTol() : 0.05;
    // The inner source gets the body pointers, while deleting the bodies stays with this class.
    // The bend lines are moved in, so the local vector is not to be read after this.
    drawn_ = std::make_unique<BodiesPatternSource>(bodies_, std::move(bend_lines), thickness,
                                                   collect_radius_line_candidates(parts_, spline_tolerance));
    return drawn_->Collect(settings, collection, why);
}

std::string PartsPatternSource::WriteFlatPatternGeometry(DxfFlatPatternDrawing& drawing)
{
    // With no inner source built yet there is nothing to draw, and the piece is empty text.
    return drawn_ != nullptr ? drawn_->WriteFlatPatternGeometry(drawing) : std::string();
}

bool PartsPatternSource::CollectPunchRecords(const PunchCollectionSwitches& switches, GeoPunchRecordSets& punches,
                                             std::string& message)
{
    // Works part after part and stops at the first failure. Records of earlier parts, and those
    // the failing part did deliver, stay in the sets; the arrays count from 0 and the sets from 1,
    // hence i + 1.
    for (smpart* part : parts_) {
        PunchRecordArrays collected;
        std::string said;
        const bool ok = NeighbourSlot<PunchRecordCollector>::get().collect_with(*part, switches, collected, said);
        // The sets own whatever came, also from a collection that failed.
        for (int i = 0; i < geo_punch_array_count; ++i)
            for (GeLoopShape* record : collected[static_cast<std::size_t>(i)])
                punches.Append(i + 1, std::unique_ptr<GeLoopShape>(record));
        // Collected before ok is tested, so the caller gets the failing part's reason too, after
        // the remarks of the parts before it, one per line.
        if (!said.empty())
            message += (message.empty() ? "" : "\n") + said;
        if (!ok)
            return false;
    }
    return true;
}

std::string BuildDxfText(DxfSettingsHolder& holder, const DxfPatternCollection& collection, DxfPatternSource& source,
                         GeoPunchRecordSets& punches, std::vector<std::string>& warnings)
{
    const ExportDxfSettings& s = holder.settings;
    const int precision = length_precision();
    DxfR12Writer writer(s, options::units_in_force(), precision);
    writer.m_blnDimensionsWritePositiveValues = holder.registry_only.m_blnDimensionsWritePositiveValues;
    DxfFlatPatternDrawing drawing(writer, precision);
    drawing.bend_lines = collection.bend_lines;
    drawing.radius_lines = collection.radius_lines;
    drawing.m_posBoundingBoxCorners = collection.corners;
    drawing.tokens = pattern_tokens(s, collection, precision);

    // Layout.
    const double d = s.m_dblDimensionOffset;
    // Distance from one text line to the next: a text size of 2.5 gives 4.125.
    const double h = 1.65 * s.m_dblTextSize;
    const SPAposition& min = collection.low;
    const SPAposition& max = collection.high;
    // Start of the text lines, still in model space and below the pattern. With a punch table they
    // begin at the left edge, otherwise at the right edge, and with dimensions they go further
    // down (4 * d instead of d) to stay clear of the dimension lines.
    SPAposition anchor = s.m_blnIncludePunchTable   ? SPAposition(min.x(), min.y() - 3 * d, 0)
                         : s.m_blnIncludeDimensions ? SPAposition(max.x(), min.y() - 4 * d, 0)
                                                    : SPAposition(max.x(), min.y() - d, 0);
    std::vector<std::string> contour_lines, inner_lines;
    SplitTextTemplate(s.m_strContourText, drawing.tokens, contour_lines);
    SplitTextTemplate(s.m_strInnerContourText, drawing.tokens, inner_lines);
    const bool has_bend_lines = !drawing.bend_lines.lines.empty();
    const bool has_radius_lines = !drawing.radius_lines.empty();
    double margin_x = s.m_blnIncludeDimensions ? 2 * d : 0.0;
    double margin_y = s.m_blnIncludeDimensions ? 3 * d : 0.0;
    // Counts the text lines before any is written, because the room they need decides where the
    // drawing goes. Two contour lines, one inner line and a bend-up text give (2 + 2) + (1 + 1) +
    // 1 = 7; at h = 4.125 that is 28.875, added to 3 * d when dimensions are on.
    int planned = 0;
    if (!contour_lines.empty())
        planned += static_cast<int>(contour_lines.size()) + 2;
    if (!inner_lines.empty())
        planned += static_cast<int>(inner_lines.size()) + 1;
    if (has_bend_lines && !s.m_strBendUpLinesText.empty())
        ++planned;
    if (has_bend_lines && !s.m_strBendDownLinesText.empty())
        ++planned;
    if (has_radius_lines && !s.m_strRadiusLinesText.empty())
        ++planned;
    margin_y += h * planned;
    const SPAposition margin(margin_x, margin_y, 0);
    // Carries the box's low corner to the margin point: with margin (20, 58.875) and min (-5, 10)
    // everything moves by (25, 48.875).
    SPAtransf placing = translate_transf(margin - min);
    if (s.m_blnIncludeBoundingBox && s.m_blnBoundingBoxOnly) {
        // The box's first side turned onto the x axis about the margin
        // point, so its first corner stays there.
        const SPAvector side = collection.corners[1] - collection.corners[0];
        // The box side's direction, turned back by the rotation below: a side along +Y has an
        // angle of 90 degrees and is rotated by -90 onto +X. Transforms apply from left to right,
        // so the corner is moved to the margin point before the turn about it.
        const double angle = std::atan2(side.y(), side.x());
        placing = translate_transf(margin - collection.corners[0]) *
                  (translate_transf(SPAposition(0, 0, 0) - margin) * rotate_transf(-angle, SPAvector(0, 0, 1)) *
                   translate_transf(margin - SPAposition(0, 0, 0)));
    }
    drawing.m_trfDrawing = placing;
    const SPAposition low = min * placing;
    const SPAposition high = max * placing;
    drawing.m_posDrawingBoxLow = low;
    drawing.m_posDrawingBoxHigh = high;
    anchor = anchor * placing;
    // Only the drawing's own copies are moved, since the collection is const. The box corners are
    // left in model space because WriteBoundingBox puts them through m_trfDrawing itself; moving
    // them here as well would shift them twice.
    for (BendLineEntry& e : drawing.bend_lines.lines) {
        e.start = e.start * placing;
        e.end = e.end * placing;
    }
    for (RadiusLine& r : drawing.radius_lines) {
        r.start = r.start * placing;
        r.end = r.end * placing;
    }
    // A picked origin is a model space point and needs the same transform; without one the
    // dimensions start from the placed low corner.
    const SPAposition origin = holder.m_blnOriginPicked ? holder.m_posOrigin * placing : low;
    // Comes before the geometry is written, so the sets are already in drawing coordinates when
    // the drawing gets its pointer to them.
    punches.TransformPunchRecords(placing);
    drawing.punches = &punches;

    // The pieces in file order.
    std::string text = writer.WriteDxfHeader() + writer.WriteDxfTables() + writer.WriteDxfBlocksSection() +
                       writer.WriteDxfEntitiesBegin();
    // The box and the contours are listed in drawing.elements as they are written, and
    // WriteBendLines adds the bend lines. WriteOrdinateDimensions reads that list, so it has to
    // come after all three.
    text += drawing.WriteBoundingBox();
    text += source.WriteFlatPatternGeometry(drawing);

    // One counter serves every text line below, so contour, inner, bend and radius texts stack
    // downwards without overlapping. With the anchor at y = 20 and h = 4.125 the first line sits
    // at 15.875 and the second at 11.75.
    int text_lines = 0;
    auto text_line = [&](const std::string& line, int colour, const std::string& layer) {
        ++text_lines;
        text +=
            writer.WriteDxfText(anchor.x(), anchor.y() - h * text_lines, 0, s.m_dblTextSize, line, 0, colour, layer);
    };
    // The contour texts are written with alignment off. The setting is put back afterwards because
    // WriteBendLines and the later text lines use the same switch.
    const bool align = writer.settings.m_blnAlignTextWithLine;
    writer.settings.m_blnAlignTextWithLine = false;
    for (const std::string& line : contour_lines)
        text_line(line, s.m_intContourColor, s.m_strContourLayer);
    for (const std::string& line : inner_lines)
        text_line(line, s.m_intInnerContourColor, s.m_strInnerContourLayer);
    writer.settings.m_blnAlignTextWithLine = align;

    text += drawing.WriteBendLines();
    if (has_bend_lines) {
        // WriteBendLines leaves the last bend line's values in the tokens. They are rebuilt here
        // so the summary texts show the common values.
        drawing.tokens = pattern_tokens(s, collection, precision);
        if (!s.m_strBendUpLinesText.empty())
            text_line(ExpandTextTemplate(s.m_strBendUpLinesText, drawing.tokens), s.m_intBendUpColor,
                      s.m_strBendUpLayer);
        // Both templates expand from the same tokens, so equal ones would print the same line
        // twice.
        if (!s.m_strBendDownLinesText.empty() && s.m_strBendDownLinesText != s.m_strBendUpLinesText)
            text_line(ExpandTextTemplate(s.m_strBendDownLinesText, drawing.tokens), s.m_intBendDownColor,
                      s.m_strBendDownLayer);
    }
    text += drawing.WriteRadiusLines();
    if (has_radius_lines && !s.m_strRadiusLinesText.empty())
        text_line(ExpandTextTemplate(s.m_strRadiusLinesText, drawing.tokens), s.m_intRadiusColor, s.m_strRadiusLayer);
    text += drawing.WriteOrdinateDimensions(origin);
    const bool dimensions_written = drawing.dimensions_written;
    const RegistryOnlySettings& r = holder.registry_only;
    DxfPunchDrawing punch_drawing(writer, precision, angle_precision(),
                                  {r.m_blnPunchDrawMarker, r.m_blnPunchDrawContour, r.m_blnPunchDrawNumber});
    // The punch table stands to the right of the box, level with its top, and further out with
    // dimensions so that it clears those on the right side.
    const SPAposition table_corner(high.x() + (s.m_blnIncludeDimensions ? 4 * d : 2 * d), high.y(), 0);
    // Follows the geometry, because holes recognised there join the punch sets. It also fills in
    // the table state read below.
    text += punch_drawing.WritePunches(punches, origin, table_corner, high.y() - low.y());
    const PunchTableState& table = punch_drawing.table;
    // The marker is drawn only if something in the drawing is measured from the origin: written
    // dimensions or a written punch table.
    if (s.m_blnDrawOriginMarker && (s.m_blnIncludeDimensions || s.m_blnIncludePunchTable) &&
        (dimensions_written || table.written))
        text += writer.WriteOriginMarker(origin);

    double written_height = h * text_lines;
    if (!contour_lines.empty())
        written_height += h;
    double mx = s.m_blnIncludeDimensions ? 2 * d : 0.0;
    const double my = s.m_blnIncludeDimensions ? 2 * d : 0.0;
    // The table may be taller than pattern and texts together; the height is then raised until the
    // sum matches it. With high.y() = 100, texts of 20 and a table of 150, written_height becomes
    // 50.
    if (table.written) {
        mx = (s.m_blnIncludeDimensions ? 4 * d : 2 * d) + table.width;
        if (high.y() + written_height < table.height)
            written_height = table.height - high.y();
    }
    // A fifth is added to both sums. For high (200, 100), texts of 20, d = 10, dimensions and no
    // table this gives 1.2 * 240 = 288 by 1.2 * 140 = 168.
    const SPAposition extents(1.2 * (written_height + high.x() + mx), 1.2 * (written_height + my + high.y()), 0);
    text += writer.WriteDxfEnd();
    // The extents are known only now, long after the header was written, so they are handed over
    // with the finished text. The warnings are copied after this last writer call, so none is
    // missed.
    writer.CompleteDxfText(text, extents);
    warnings.insert(warnings.end(), writer.warnings.begin(), writer.warnings.end());
    return text;
}

services::Result ExportDxf(DxfSettingsHolder& holder, DxfPatternSource& source, bool direct)
{
    // A reference, so the box values copied below end up in the caller's holder and are there when
    // SaveSettings runs.
    ExportDxfSettings& s = holder.settings;
    // The bounding box is drawn like the outer contour.
    s.m_intBoundingBoxColor = s.m_intContourColor;
    s.m_strBoundingBoxLineType = s.m_strContourLineType;
    s.m_strBoundingBoxLayer = s.m_strContourLayer;
    s.m_strBoundingBoxText = s.m_strContourText;

    DxfPatternCollection collection;
    std::string why;
    if (!source.Collect(s, collection, why)) {
        services::message_box(why, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
        return services::Result::failure(why);
    }
    // The orientation of the bend lines matters only when the box replaces the contour or the
    // lines are stretched to it. With a plain box around the pattern, lines at odd angles are
    // accepted.
    const bool box_shapes_bend_lines = s.m_blnBoundingBoxOnly || s.m_blnExtendBendLines;
    if (s.m_blnIncludeBoundingBox && s.m_blnIncludeBendLines && !collection.bend_lines.lines.empty() &&
        box_shapes_bend_lines && !collection.orientation_ok) {
        services::message_box(IDS_BEND_LINE_ORIENTATIONS);
        return services::Result::failure(services::load_string(IDS_BEND_LINE_ORIENTATIONS));
    }
    // A missing path fails with an empty text and no message box. The test comes after the
    // collection, so a part that cannot be drawn is reported even without a path.
    if (holder.m_strOutputFileName.empty())
        return services::Result::failure({});

    std::vector<std::string> warnings;
    // The punch sets free their records however the export ends.
    GeoPunchRecordSets punches;
    // With the bounding box alone no punches are collected, and the sets go to BuildDxfText empty.
    if (!(s.m_blnIncludeBoundingBox && s.m_blnBoundingBoxOnly)) {
        const PunchCollectionSwitches switches{holder.registry_only.m_blnPunchSaveNegativePunchFeatures,
                                               holder.registry_only.m_blnPunchSavePositivePunchFeatures};
        std::string said;
        if (!source.CollectPunchRecords(switches, punches, said)) {
            services::message_box(said, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
            return services::Result::failure(said);
        }
        // A message that comes with success is kept as a warning and shown once the file is
        // written.
        if (!said.empty())
            warnings.push_back(said);
    }
    std::string text;
    {
        // The inner scope ends the wait cursor before a message box can appear.
        const services::WaitCursor wait;
        text = BuildDxfText(holder, collection, source, punches, warnings);
    }
    std::string error;
    if (!services::write_file_atomically(holder.m_strOutputFileName, text, &error)) {
        // The system's reason (a read-only folder, a full disk) follows, so the
        // user can act on it.
        std::string text =
            services::wrap_text(services::c_format("%s %s", holder.m_strOutputFileName.c_str(),
                                                   services::load_string(driver_file_in_use_message).c_str()),
                                message_width);
        // Added after wrapping, so the system's text keeps its own line breaks.
        if (!error.empty())
            text += "\n" + error;
        services::message_box(text, "Korvane", services::MessageButtons::ok, services::MessageIcon::error);
        return services::Result::failure(text);
    }
    for (const std::string& warning : warnings)
        services::message_box(warning, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
    holder.SaveSettings(direct);
    return services::Result::success();
}

}  // namespace export_dxf
