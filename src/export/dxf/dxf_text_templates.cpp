/*
 * Replaces bracketed tokens in a setting's text by ready-made value texts and cuts the text into
 * lines at backslashes. SplitTextTemplate cuts first and hands each piece to ExpandTextTemplate,
 * which looks up each bracketed stretch in a fixed table whose entries point at members of
 * DxfTokenValues. Because the cut comes first, a token cannot span two lines, and a backslash
 * inside a value does not start a new one.
 */
#include "export/dxf/dxf_text_templates.h"

#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"

#include <array>

namespace export_dxf {

namespace {

enum class Special { none, complement };

struct Token {
    std::string_view text;
    // A pointer to member, so that one static table serves every DxfTokenValues object.
    std::string DxfTokenValues::*value;
    bool always;  // matches even without a value
    Special special = Special::none;
};

// In the order they are compared.
const std::array<Token, 37>& tokens()
{
    using V = DxfTokenValues;
    // The comparison is case-sensitive, hence one entry for each accepted spelling; "<Name>" has
    // none and stays as typed.
    static const std::array<Token, 37> table = {{
        {"<>", &V::m_strTokenAngle, false},
        {"<A>", &V::m_strTokenAngle, false},
        {"<a>", &V::m_strTokenAngle, false},
        {"<360-A>", &V::m_strTokenAngle, false, Special::complement},
        {"<360-a>", &V::m_strTokenAngle, false, Special::complement},
        {"<D>", &V::m_strTokenDie, true},
        {"<d>", &V::m_strTokenDie, true},
        {"<P>", &V::m_strTokenPunch, true},
        {"<p>", &V::m_strTokenPunch, true},
        {"<H>", &V::m_strTokenH, true},
        {"<h>", &V::m_strTokenH, true},
        {"<R>", &V::m_strTokenRadius, false},
        {"<r>", &V::m_strTokenRadius, false},
        {"<C>", &V::m_strTokenCount, false},
        {"<c>", &V::m_strTokenCount, false},
        {"<L>", &V::m_strTokenLength, false},
        {"<l>", &V::m_strTokenLength, false},
        {"<K>", &V::m_strTokenKFactor, false},
        {"<k>", &V::m_strTokenKFactor, false},
        {"<BA>", &V::m_strTokenBendDeduction, false},
        {"<ba>", &V::m_strTokenBendDeduction, false},
        {"<Ba>", &V::m_strTokenBendDeduction, false},
        {"<bA>", &V::m_strTokenBendDeduction, false},
        {"<T>", &V::m_strTokenThickness, false},
        {"<t>", &V::m_strTokenThickness, false},
        {"<NAME>", &V::m_strTokenName, false},
        {"<name>", &V::m_strTokenName, false},
        {"<SX>", &V::m_strTokenScaleX, false},
        {"<sx>", &V::m_strTokenScaleX, false},
        {"<Sx>", &V::m_strTokenScaleX, false},
        {"<sX>", &V::m_strTokenScaleX, false},
        {"<SY>", &V::m_strTokenScaleY, false},
        {"<sy>", &V::m_strTokenScaleY, false},
        {"<Sy>", &V::m_strTokenScaleY, false},
        {"<sY>", &V::m_strTokenScaleY, false},
        {"<SIGMA>", &V::m_strTokenSigma, true},
        {"<sigma>", &V::m_strTokenSigma, true},
    }};
    return table;
}

const Token* find_token(std::string_view candidate, const DxfTokenValues& values)
{
    auto matches = [&](const Token& t) { return t.text == candidate && (t.always || !(values.*t.value).empty()); };
    for (const Token& t : tokens())
        if (matches(t))
            return &t;
    return nullptr;
}

}  // namespace

std::string token_number(double value, int decimals) { return services::format_number(value, decimals, true); }

std::string ExpandTextTemplate(std::string_view text, const DxfTokenValues& values)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            out += text[i++];
            continue;
        }
        // Every token ends at its only ">", so the collected text can match
        // only up to the first ">" after the "<".
        const std::size_t close = text.find('>', i);
        const Token* token =
            close == std::string_view::npos ? nullptr : find_token(text.substr(i, close - i + 1), values);
        // Only the "<" is copied and the scan goes on right behind it, so a token inside the
        // failed stretch is still found: with a radius of 2, "<x<R>" gives "<x2".
        if (token == nullptr) {
            out += '<';
            ++i;
            continue;
        }
        const std::string& value = values.*token->value;
        // The complement is computed from the angle's text, not from an unrounded angle: "135.5"
        // with a precision of 1 gives 224.5.
        if (token->special == Special::complement)
            out += token_number(360.0 - services::c_atof(value), values.angle_precision);
        else
            out += value;
        // The scan resumes behind the token in the template, so an inserted value is not expanded
        // again: a name that contains "<R>" comes out literally.
        i = close + 1;
    }
    return out;
}

void SplitTextTemplate(std::string_view text, const DxfTokenValues& values, std::vector<std::string>& lines)
{
    if (text.empty())
        return;
    constexpr int most_cuts = 1000;
    for (int cut = 0; cut < most_cuts; ++cut) {
        const std::size_t slash = text.find('\\');
        if (slash == std::string_view::npos)
            break;
        lines.push_back(ExpandTextTemplate(text.substr(0, slash), values));
        // The limit covers a backslash at the very end, where slash + 2 exceeds the size and
        // remove_prefix would be undefined. Such a text ends with an empty last line.
        text.remove_prefix(std::min(text.size(), slash + 2));
    }
    lines.push_back(ExpandTextTemplate(text, values));
}

}  // namespace export_dxf
