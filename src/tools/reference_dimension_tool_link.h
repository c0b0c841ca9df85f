#pragma once

// What the Reference Dimension dialog asks of the reference dimension tool
// that owns it: refreshes of what the tool draws, its picks, its defined
// plane, and the solving and storing of the current dimension's dimension
// system. The tool hands it to its dialog when it makes it.

namespace dimensions {
class reference_dimension_coordinat_system;
}

class ReferenceDimensionToolLink {
public:
    virtual ~ReferenceDimensionToolLink() = default;
    // Refreshes the dimension being drawn.
    virtual void update_Preview() = 0;
    // Refreshes the rectangle "Show plane" draws.
    virtual void update_PlaneDisplay() = 0;
    // Forgets the picked entities and positions; all also resets the further pick state.
    virtual void reset_Picks(bool all) = 0;
    virtual void highlight_Picks(bool on) = 0;
    // The tool's defined plane, or null.
    virtual dimensions::reference_dimension_coordinat_system* get_DefinedSystem() = 0;
    // Solves the current dimension's dimension system once, with the wanted
    // value, and says how it went; false when nothing was solved.
    virtual bool solve_Constraint() = 0;
    // Stores the dimension system in its part as a constraint, or removes it
    // when it is stored; false when neither happened.
    virtual bool store_Constraint() = 0;
};
