#pragma once

namespace dimensions {

// The length the systems' arrows are drawn at, the Designer option read at
// the moment a system is made; 10.0 while no options are loaded.
double designer_system_size();

}  // namespace dimensions
