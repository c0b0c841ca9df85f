#pragma once
// The colour and line-type lists of the GEO settings dialogs and the GEO
// codes they stand for. Colour codes: 0 black (7th entry), 1 white (8th),
// 2 to 7 the entries 1 to 6; line types: the position in the list.

class QComboBox;

namespace dialogs {

// Selects the entry of the colour code; a negative code selects nothing.
void select_geo_colour(QComboBox& list, int code);
// The code of the selected entry; code unchanged when nothing is selected.
void read_geo_colour(const QComboBox& list, int& code);

// Fills a line-type list: "Solid", "Dashed", "Dotted", "Dot-and-Dash".
void fill_line_types(QComboBox& list);
void select_line_type(QComboBox& list, int code);
void read_line_type(const QComboBox& list, int& code);

}  // namespace dialogs
