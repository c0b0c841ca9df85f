#pragma once
// Printing, thumbnails and tool pictures draw with option sets of their own,
// chosen by the unit system; the set in force before is put back afterwards.

#include <string>

namespace shell {

enum class OutputOptionSet { print, thumbnail, tool_pictures };

// The set's name for a unit system (0 inches, anything else millimetres).
std::string output_option_set_name(OutputOptionSet purpose, int units_type);

// Applies the purpose's set for the current units while it lives (nothing
// without options loaded) and applies the remembered set again at its end.
class ScopedOutputOptionSet {
public:
    explicit ScopedOutputOptionSet(OutputOptionSet purpose);
    ~ScopedOutputOptionSet();
    ScopedOutputOptionSet(const ScopedOutputOptionSet&) = delete;
    ScopedOutputOptionSet& operator=(const ScopedOutputOptionSet&) = delete;

private:
    bool applied_ = false;
    std::string previous_;
};

// Sets the print mode while it lives (4 printing, 5 print preview) and puts
// back the mode in force before.
class ScopedPrintMode {
public:
    explicit ScopedPrintMode(int mode);
    ~ScopedPrintMode();
    ScopedPrintMode(const ScopedPrintMode&) = delete;
    ScopedPrintMode& operator=(const ScopedPrintMode&) = delete;

private:
    int previous_;
};

inline constexpr int print_mode_screen = 3;
inline constexpr int print_mode_printing = 4;
inline constexpr int print_mode_preview = 5;

}  // namespace shell
