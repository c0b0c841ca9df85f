#pragma once
// Our own line drawings of the pipe dialogs' pictures, drawn from the
// positions of the picture layout so that every dimension ends where its
// field will stand.

#include "dialogs/pipes/pipe_kind_table.h"

#include <QImage>

#include <optional>

namespace pipe_pictures {

QImage draw_main_picture(pipe_dialogs::PipeKindId kind);
// A chooser button's picture: the kind's shape without dimensions; none is
// the pipe through reference points.
QImage draw_chooser_picture(std::optional<pipe_dialogs::PipeKindId> kind);
QImage draw_wall_section();
// 493 (ring, four marks) or 531 (rounded rectangle, eight marks).
QImage draw_split_picture(int bitmap_id);
QImage draw_link_form(int link_form);
// The apply button's return arrow (589).
QImage draw_apply_count();

}  // namespace pipe_pictures
