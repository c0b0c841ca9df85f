#pragma once
// Where things sit on the pipe dialogs' pictures: the dimension each field
// sets on its kind's main picture, the three measure lines of the wall
// section, the marks of the two split pictures and the link-form previews.
// The picture generator draws from these numbers and the dialog places its
// controls by them, so a field always stands on its own dimension. Plain C++:
// no Qt.

#include "dialogs/pipes/pipe_kind_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace pipe_dialogs {

struct PicturePoint {
    int x = 0;
    int y = 0;
};

// The size of a field standing on a picture, in pixels.
inline constexpr int picture_field_width = 64;
inline constexpr int picture_field_height = 21;

// A dimension of a main picture: its line (none when from equals to), the
// short tag written beside its field and the centre of the field.
struct DimensionMark {
    std::string_view value;
    std::string_view tag;
    PicturePoint from;
    PicturePoint to;
    PicturePoint field;
};

inline constexpr int main_picture_width = 520;
inline constexpr int main_picture_height = 440;

// The edit fields of a kind on its main picture; every real and count value
// except the thickness, which stands on the wall section.
const std::vector<DimensionMark>& main_picture_marks(PipeKindId kind);

// Where the slant cut's live minor diameter and the cone-cylinder's angle
// are shown on the main picture (the left end of their text).
PicturePoint derived_text_point(PipeKindId kind);

// The wall section (481): the thickness field, and one line per measure
// choice; the button of choice c stands at the right end of line c.
inline constexpr int wall_section_bitmap = 481;
inline constexpr int wall_section_width = 200;
inline constexpr int wall_section_height = 150;
inline constexpr PicturePoint wall_thickness_field{150, 20};
PicturePoint measure_button_point(int choice);

// The split pictures: 493 a ring with four marks, 531 a rounded rectangle
// with eight. Marks are named by where they lie on the picture (top is +y of
// the builders' plan).
inline constexpr int split_ring_bitmap = 493;
inline constexpr int split_rectangle_bitmap = 531;
inline constexpr int split_picture_width = 200;
inline constexpr int split_picture_height = 160;
enum class SplitMark { right, top, left, bottom, bottom_right, top_right, top_left, bottom_left };
// The mark a split value sits on; throws on a name that is no split value.
SplitMark split_mark_of(std::string_view value);
// The centre of the mark on its picture and of its check button beside it.
PicturePoint split_mark_point(SplitMark mark);
PicturePoint split_button_point(SplitMark mark);

// The link-form previews 583, 584, 585 for link forms 0, 1, 2.
inline constexpr int link_form_preview_width = 120;
inline constexpr int link_form_preview_height = 90;
int link_form_bitmap(int link_form);

// The bitmap on the apply button beside the number of points of the pipe
// through reference points (589): a return arrow.
inline constexpr int apply_count_bitmap = 589;
inline constexpr int apply_count_picture_width = 20;
inline constexpr int apply_count_picture_height = 18;

// The picture of a bitmap id in the program data folder ("PipeDialogs/488.png").
std::string pipe_picture_file(int bitmap_id);

}  // namespace pipe_dialogs
