#pragma once
// What a frame of a view drawn now would show, as one number: equal numbers,
// equal pictures, as far as the recorder tells (every primitive with its
// kind, points, normals, colours, look and text, and the frame's settings).
// Tests compare it with the number of the frame a window last put on the
// screen, to find a change of what the window shows that did not ask it to
// draw: its picture would stay old while the user rests.

#include <cstdint>

class vm_view;

// Draws the view into a recorder of width by height pixels, without counting
// a frame, and answers the number of what it drew.
std::uint64_t vm_frame_signature(vm_view& view, int width, int height);
