#pragma once

// How a library reaches a subsystem that sits above it or is not built yet:
// each partner is one small interface whose built-in defaults stand for "not
// available" (getters give nothing, dialogs answer Cancel, actions that would
// change something report false, refreshes do nothing). The application's
// composition root (shell/frame/composition_root.h) and the layers' start
// (session/start_layers.h) install the real ones (docs/seams.md lists every
// seam). Anything else installs a part for one scope only and puts the
// previous one back, as tests do with ScopedNeighbour.

template <class Neighbour>
class NeighbourSlot {
public:
    // Installs the neighbour (the caller keeps ownership) and returns the
    // previous one; nullptr goes back to the built-in default.
    static Neighbour* install(Neighbour* neighbour)
    {
        Neighbour* previous = installed_;
        installed_ = neighbour;
        return previous;
    }
    static Neighbour& get()
    {
        static Neighbour none;
        return installed_ != nullptr ? *installed_ : none;
    }
    // The installed neighbour; null while the built-in default answers, for
    // callers that tell "not available" apart from a "no" of the partner.
    static Neighbour* installed() { return installed_; }

private:
    static inline Neighbour* installed_ = nullptr;
};

// Installs a neighbour of the given interface; the previous one comes back.
template <class Neighbour>
Neighbour* install_neighbour(Neighbour* neighbour)
{
    return NeighbourSlot<Neighbour>::install(neighbour);
}

// Installs a neighbour for one scope and puts the previous one back.
template <class Neighbour>
class ScopedNeighbour {
public:
    explicit ScopedNeighbour(Neighbour* neighbour) : previous_(install_neighbour<Neighbour>(neighbour)) {}
    ~ScopedNeighbour() { install_neighbour<Neighbour>(previous_); }
    ScopedNeighbour(const ScopedNeighbour&) = delete;
    ScopedNeighbour& operator=(const ScopedNeighbour&) = delete;

private:
    Neighbour* previous_;
};
