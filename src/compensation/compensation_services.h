#pragma once
// What bend compensation offers the options: the K-factor table reader and
// the current material behind the options' neighbour interfaces, and the
// materials settings in the unit switch. Start-up creates the materials
// holder and installs all three; shut-down removes them again.

namespace compensation {

void start_up_compensation();
void shut_down_compensation();

}  // namespace compensation
