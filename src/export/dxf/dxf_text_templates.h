#pragma once
// Texts the DXF export writes from a setting are templates: plain text with
// tokens in angle brackets ("<>", "<R>", "<BA>" ...) standing for values of a
// bend or of the whole pattern. A token without a value stays in the text as
// typed, except the tool tokens "<D>", "<P>", "<H>" and "<SIGMA>", which
// always give their value, empty or not.

#include <string>
#include <string_view>
#include <vector>

namespace export_dxf {

struct DxfTokenValues {
    std::string m_strTokenAngle;          // "<>", "<A>", "<a>"; "<360-A>", "<360-a>"
    std::string m_strTokenDie;            // "<D>", "<d>"
    std::string m_strTokenPunch;          // "<P>", "<p>"
    std::string m_strTokenH;              // "<H>", "<h>"
    std::string m_strTokenRadius;         // "<R>", "<r>"
    std::string m_strTokenCount;          // "<C>", "<c>"
    std::string m_strTokenLength;         // "<L>", "<l>"
    std::string m_strTokenKFactor;        // "<K>", "<k>"
    std::string m_strTokenBendDeduction;  // "<BA>", "<ba>", "<Ba>", "<bA>"
    std::string m_strTokenThickness;      // "<T>", "<t>"
    std::string m_strTokenName;           // "<NAME>", "<name>"
    std::string m_strTokenScaleX;         // "<SX>", "<sx>", "<Sx>", "<sX>"
    std::string m_strTokenScaleY;         // "<SY>", "<sy>", "<Sy>", "<sY>"
    std::string m_strTokenSigma;          // "<SIGMA>", "<sigma>"
    // Decimals of "<360-A>" (the bend angle precision setting).
    int angle_precision = 0;
};

std::string ExpandTextTemplate(std::string_view text, const DxfTokenValues& values);
// Appends the expanded lines of a template: a backslash and the one character
// after it end a line (so "\n" typed as two characters does); at most 1000
// lines are cut, the rest is the last line. An empty template gives none.
void SplitTextTemplate(std::string_view text, const DxfTokenValues& values, std::vector<std::string>& lines);

// A number as token text: decimals as given, trailing zeros dropped.
std::string token_number(double value, int decimals);

}  // namespace export_dxf
