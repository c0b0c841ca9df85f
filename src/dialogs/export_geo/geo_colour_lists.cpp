/*
 * Translates between positions in a list and GEO codes in both directions, with position -1
 * meaning no selection.
 */
#include "dialogs/export_geo/geo_colour_lists.h"

#include <QComboBox>

namespace dialogs {

namespace {

constexpr int black_entry = 6;
constexpr int white_entry = 7;

}  // namespace

void select_geo_colour(QComboBox& list, int code)
{
    int entry = -1;
    if (code == 0)
        entry = black_entry;
    else if (code == 1)
        entry = white_entry;
    else if (code >= 2)
        entry = code - 2;
    // Code 2 gives entry 0; an entry past the end of the list becomes -1 and clears the selection.
    list.setCurrentIndex(entry < list.count() ? entry : -1);
}

void read_geo_colour(const QComboBox& list, int& code)
{
    const int entry = list.currentIndex();
    if (entry < 0)
        return;
    // Entry 5 gives 5 + 2 = 7; black and white are tested first because the sum would miss their
    // codes.
    code = entry == black_entry ? 0 : entry == white_entry ? 1 : entry + 2;
}

void fill_line_types(QComboBox& list)
{
    list.clear();
    list.addItems({"Solid", "Dashed", "Dotted", "Dot-and-Dash"});
}

void select_line_type(QComboBox& list, int code) { list.setCurrentIndex(code >= 0 && code < list.count() ? code : -1); }

void read_line_type(const QComboBox& list, int& code)
{
    if (list.currentIndex() >= 0)
        code = list.currentIndex();
}

}  // namespace dialogs
