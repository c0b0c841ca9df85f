/*
 * Writes the punch table as DXF text, one row per call, and carries the place from row to row in
 * the caller's cursor and in state. A call without a record must come first: it draws the top line
 * and the titles and sets the block's corner, and record rows stay without text until then. After
 * a row the length check may open a further block to the right, with its own top line, frame and
 * titles. The writer's alignment is switched for the cells and reset before the call returns,
 * since other drawing text depends on it.
 */
#include "export/dxf/dxf_punch_table.h"

#include "export/dxf/dxf_text_templates.h"

#include <algorithm>
#include <cmath>

namespace export_dxf {

namespace {

constexpr const char* diameter_sign = "\xC3\x98";  // Ø
constexpr const char* degree_sign = "\xC2\xB0";    // °

// Values of the length mode setting; any other value keeps the table in one block.
constexpr int mode_max_length = 10;
constexpr int mode_max_rows = 20;
constexpr int mode_automatic = 40;
constexpr int default_max_rows = 30;

// prefix, name and body joined by blanks where present, then the suffix.
std::string composed(const std::string& prefix, const std::string& name, const std::string& body,
                     const std::string* suffix)
{
    // Empty parts leave no blank behind: prefix Rec, name T and body 20x10 give "Rec T 20x10", and
    // without the name "Rec 20x10".
    std::string out;
    if (!prefix.empty())
        out += prefix + " ";
    if (!name.empty())
        out += name + " ";
    out += body;
    if (suffix != nullptr && !suffix->empty())
        out += " " + *suffix;
    return out;
}

}  // namespace

std::string punch_cell_text(const GeLoopShape& r, const ExportDxfSettings& s, int precision)
{
    auto n = [precision](double v) { return token_number(v, precision); };
    const std::string& name = r.name;
    const std::string& up_down = r.extraFlag ? s.m_strSuffixPopDown : s.m_strSuffixPopUp;
    const std::string d = diameter_sign;
    switch (r.shape) {
    case ge_shape_round: {
        // The prefix is glued to the number.
        const std::string number = s.m_strPrefixCircular + n(r.diameter);
        // Unlike in composed, the name comes first: name T, prefix D and 10 read "T D10".
        return name.empty() ? number : name + " " + number;
    }
    case ge_shape_rectangle:
        if (r.IsSquare())
            return composed(s.m_strPrefixSquare, name, n(r.length), nullptr);
        return composed(s.m_strPrefixRectangular, name, n(r.length) + "x" + n(r.width), nullptr);
    case ge_shape_slot:
        return composed(s.m_strPrefixObround, name, n(r.length) + "x" + n(r.width), nullptr);
    case ge_shape_polygon:
        return composed(s.m_strPrefixPolygon, name, d + n(r.diameter) + " #" + token_number(r.sideCount, 0),
                        r.acrossCorners ? &s.m_strSuffixPolygonIn : &s.m_strSuffixPolygonOut);
    case ge_shape_emboss_round: {
        const std::string tail = "x" + n(r.extra2) + "x" + n(r.extra1) + degree_sign;
        // An inner diameter of zero is left out, so a diameter of 20 reads Ø20 and not Ø20/Ø0
        // before the tail.
        const std::string body = std::fabs(r.innerDiameter) < 1e-6 ? d + n(r.diameter) + tail
                                                                   : d + n(r.diameter) + "/" + d + n(r.innerDiameter) + tail;
        return composed(s.m_strPrefixEmbossRound, name, body, &up_down);
    }
    case ge_shape_emboss_oval:
        return composed(s.m_strPrefixEmbossOval, name, n(r.length) + "x" + n(r.width) + "x" + n(r.extra2), &up_down);
    case ge_shape_louver_closed:
        return composed(s.m_strPrefixLouverClosedEnd, name, n(r.length) + "x" + n(r.width) + "x" + n(r.extra2),
                        &up_down);
    case ge_shape_louver_open:
        return composed(s.m_strPrefixLouverOpenEnd, name,
                        n(r.length) + "x" + n(r.width) + "x" + n(r.extra1) + degree_sign + "x" + n(r.extra2),
                        &up_down);
    case ge_shape_weld_boss:
        return composed(s.m_strPrefixWeldBoss, name, d + n(r.diameter) + "x" + n(r.extra2), &up_down);
    case ge_shape_extrusion:
        return composed(s.m_strPrefixExtrusion, name, d + n(r.diameter), &up_down);
    case ge_shape_countersink:
        return composed(s.m_strPrefixCountersink, name, d + n(r.diameter) + "/" + d + n(r.innerDiameter), &up_down);
    default:
        return {};
    }
}

DxfPunchTable::DxfPunchTable(DxfR12Writer& writer, int length_precision, int angle_precision, int record_count,
                             double drawing_box_height)
    : writer_(writer), length_precision_(length_precision), angle_precision_(angle_precision),
      record_count_(record_count), drawing_box_height_(drawing_box_height)
{}

DxfPunchTable::Layout DxfPunchTable::layout(bool angle_column) const
{
    const ExportDxfSettings& s = writer_.settings;
    const double h = s.m_dblTextSize;
    // The factors are multiples of the text size. An absent angle column gets width 0, so sums and
    // edges over five columns stay right without a special case.
    Layout l{{s.m_dblWidthFactorPosition * h, s.m_dblWidthFactorX * h, s.m_dblWidthFactorY * h,
              s.m_dblWidthFactorDimension * h, angle_column ? s.m_dblWidthFactorAngle * h : 0.0},
             0.0,
             1.8 * h,
             0.0};
    l.width = l.c[0] + l.c[1] + l.c[2] + l.c[3] + l.c[4];
    // An absent angle column must stay out of the minimum, as its zero width would make the margin
    // zero. Columns of 12, 18, 18 and 45 give 12 / 15 = 0.8.
    double smallest = std::min({l.c[0], l.c[1], l.c[2], l.c[3]});
    if (angle_column)
        smallest = std::min(smallest, l.c[4]);
    l.margin = smallest / 15.0;
    return l;
}

std::string DxfPunchTable::frame(const Layout& l, const SPAposition& cursor, bool angle_column)
{
    const ExportDxfSettings& s = writer_.settings;
    // The cursor is the row's lower-left corner. Only the bottom line and the uprights are drawn;
    // the top edge is already there from the row above or the block's top line. Without the angle
    // column a[5] equals a[4], so one upright fewer is needed.
    SPAposition a[6];
    a[0] = cursor;
    for (int i = 1; i < 6; ++i)
        a[i] = a[i - 1] + SPAvector(l.c[i - 1], 0, 0);
    const SPAvector up(0, l.row, 0);
    std::string out = writer_.WriteDxfLine(a[0], a[5], s.m_intDimensionLineColor, "CONTINUOUS", s.m_strDimensionLayer);
    const int edges = angle_column ? 6 : 5;
    for (int i = 0; i < edges; ++i)
        out += writer_.WriteDxfLine(a[i], a[i] + up, s.m_intDimensionLineColor, "CONTINUOUS", s.m_strDimensionLayer);
    return out;
}

std::string DxfPunchTable::text(const SPAposition& at, const std::string& value)
{
    const ExportDxfSettings& s = writer_.settings;
    return writer_.WriteDxfText(at.x(), at.y(), at.z(), s.m_dblTextSize, value, 0.0, s.m_intDimensionTextColor,
                                s.m_strDimensionLayer);
}

std::string DxfPunchTable::titles_centred(const Layout& l, const SPAposition& cursor, bool angle_column)
{
    // The points are cell centres, so the caller must have set m_blnTextMiddle.
    const ExportDxfSettings& s = writer_.settings;
    const std::string* titles[5] = {&s.m_strTitlePosition, &s.m_strTitleX, &s.m_strTitleY, &s.m_strTitleDimension,
                                    &s.m_strTitleAngle};
    std::string out;
    double x = cursor.x();
    for (int i = 0; i < (angle_column ? 5 : 4); ++i) {
        out += text(SPAposition(x + l.c[i] / 2.0, cursor.y() + l.row / 2.0, cursor.z()), *titles[i]);
        x += l.c[i];
    }
    return out;
}

bool DxfPunchTable::starts_new_block(double length, int row_number) const
{
    const ExportDxfSettings& s = writer_.settings;
    // After the last row a new block would hold nothing but titles.
    if (row_number >= record_count_)
        return false;
    switch (s.m_intPunchTableLengthMode) {
    case mode_max_length:
        return length > s.m_dblPunchTableMaxLength;
    // The header counts as a row, hence the greater-than: with a maximum of 20 the count reaches
    // 21 after 20 punches, and the next punch starts a new block.
    case mode_max_rows:
        // A block holds at least one row, whatever the setting says.
        return state.block_rows > (s.m_intPunchTableMaxRows >= 1 ? s.m_intPunchTableMaxRows : default_max_rows);
    case mode_automatic:
        return length > drawing_box_height_ + s.m_dblDimensionOffset;
    default:
        return false;
    }
}

std::string DxfPunchTable::WritePunchTableRow(const GeLoopShape* record, const SPAposition& origin,
                                              SPAposition& cursor, int row_number, bool angle_column)
{
    const ExportDxfSettings& s = writer_.settings;
    const Layout l = layout(angle_column);
    const double h = s.m_dblTextSize;
    std::string out;
    if (record == nullptr) {
        out += writer_.WriteDxfLine(cursor, cursor + SPAvector(l.width, 0, 0), s.m_intDimensionLineColor, "CONTINUOUS",
                                    s.m_strDimensionLayer);
        // The corner is kept before the cursor moves down; lengths and the next block's place are
        // measured from it.
        state.block_top = cursor;
        cursor = cursor - SPAvector(0, l.row, 0);
        state.written = true;
        state.width = l.width;
    }
    out += frame(l, cursor, angle_column);

    // The writer would centre texts without a flag while this setting is on, so it is switched off
    // for left-aligned cells and restored below.
    const bool align = writer_.settings.m_blnAlignTextWithLine;
    const bool aligned = s.m_blnAlignBendAngleText;
    if (!aligned)
        writer_.settings.m_blnAlignTextWithLine = false;
    double left[6];
    left[0] = cursor.x();
    for (int i = 1; i < 6; ++i)
        left[i] = left[i - 1] + l.c[i - 1];
    // A row is 1.8 text heights, so 0.4 remains below and above the text: 1.2 for a size of 3.
    const double baseline = cursor.y() + (l.row - h) / 2.0;
    if (record == nullptr) {
        // Titles are written here once per table object; further blocks get theirs at the end of
        // this method.
        if (!state.started) {
            const std::string* titles[5] = {&s.m_strTitlePosition, &s.m_strTitleX, &s.m_strTitleY,
                                            &s.m_strTitleDimension, &s.m_strTitleAngle};
            writer_.m_blnTextMiddle = aligned;
            for (int i = 0; i < (angle_column ? 5 : 4); ++i) {
                const SPAposition at = aligned ? SPAposition(left[i] + l.c[i] / 2.0, cursor.y() + l.row / 2.0, cursor.z())
                                               : SPAposition(left[i] + l.margin, baseline, cursor.z());
                out += text(at, *titles[i]);
            }
            state.started = true;
            writer_.m_blnTextMiddle = false;
            state.block_rows = 1;
        }
    } else if (state.started) {
        writer_.m_blnTextRight = aligned;
        // For edges at 12 and 30 and a margin of 0.8 the text ends at 29.2 when aligned and starts
        // at 12.8 otherwise.
        auto cell = [&](int i) {
            return aligned ? SPAposition(left[i + 1] - l.margin, baseline, cursor.z())
                           : SPAposition(left[i] + l.margin, baseline, cursor.z());
        };
        const SPAvector v = record->centre - origin;
        out += text(cell(0), std::to_string(row_number));
        out += text(cell(1), token_number(v.x(), length_precision_));
        out += text(cell(2), token_number(v.y(), length_precision_));
        const std::string dimension = punch_cell_text(*record, s, length_precision_);
        if (!dimension.empty())
            out += text(cell(3), dimension);
        if (angle_column) {
            // Angles above 180 are shown as negative: 270 becomes -90, while 180 stays.
            const double angle = record->angle > 180.0 ? record->angle - 360.0 : record->angle;
            const std::string value = token_number(angle, angle_precision_);
            if (!value.empty())
                out += text(cell(4), value);
        }
        writer_.m_blnTextRight = false;
        ++state.block_rows;
    }

    writer_.settings.m_blnAlignTextWithLine = align;
    // The length reaches one row past the row just written, so the check asks whether the next row
    // still fits. With rows of 5.4 and a maximum of 100, 18 rows give 19 * 5.4 = 102.6 and the
    // block ends at 97.2. state.height includes that extra row as well.
    const SPAposition below = cursor - SPAvector(0, l.row, 0);
    const double length = std::fabs(state.block_top.y() - below.y());
    const bool new_block = starts_new_block(length, row_number);
    if (state.written) {
        // The gap between blocks is as wide as the position column, matching the distance the
        // cursor moves below.
        if (new_block)
            state.width += l.width + l.c[0];
        state.height = std::max(state.height, length);
    }
    if (new_block) {
        // The new block starts level with the old one. Its header is written in this same call, so
        // the next record row needs no header call.
        cursor = state.block_top + SPAvector(l.width + l.c[0], 0, 0);
        out += writer_.WriteDxfLine(cursor, cursor + SPAvector(l.width, 0, 0), s.m_intDimensionLineColor, "CONTINUOUS",
                                    s.m_strDimensionLayer);
        state.block_top = cursor;
        cursor = cursor - SPAvector(0, l.row, 0);
        out += frame(l, cursor, angle_column);
        writer_.m_blnTextMiddle = true;
        out += titles_centred(l, cursor, angle_column);
        writer_.m_blnTextMiddle = false;
        state.block_rows = 1;
    }
    // The cursor now marks the lower-left corner of the next row, in whichever block that is.
    cursor = cursor - SPAvector(0, l.row, 0);
    return out;
}

}  // namespace export_dxf
