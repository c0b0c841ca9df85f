#pragma once

#include <unordered_map>
#include <vector>

class ENTITY;
class feature;
class flat_object;
class smpart;

// The flats of a part that lie on one sketch plane (their sketch plane is
// given when they are made and never changes). Without more, each answer
// walks every flat of the part; a caller that asks for many planes in a row
// while it makes and removes no flat (the last steps of a build: a whole
// regeneration, the lines tied to the bends) opens a flats_by_plane_scope
// on the part, so the flats are read once and each answer costs only the
// plane's own. A flat made while a scope is open has the scope read the
// part again at the next answer. Scopes nest; the innermost one for the
// part answers.
class flats_by_plane_scope {
public:
    explicit flats_by_plane_scope(const smpart* part);
    ~flats_by_plane_scope();
    flats_by_plane_scope(const flats_by_plane_scope&) = delete;
    flats_by_plane_scope& operator=(const flats_by_plane_scope&) = delete;

    // A flat was made: every open scope reads its part again when next asked.
    static void flat_made();

private:
    friend std::vector<flat_object*> flats_on_plane(const smpart* part, const feature* plane);
    static flats_by_plane_scope* open_for(const smpart* part);
    const std::vector<flat_object*>& flats_of(const ENTITY* plane);

    const smpart* part_;
    flats_by_plane_scope* previous_;
    bool read_ = false;
    std::unordered_map<const ENTITY*, std::vector<flat_object*>> by_plane_;
};

// The part's flats whose sketch plane is the given one, in the part's
// feature and object order.
std::vector<flat_object*> flats_on_plane(const smpart* part, const feature* plane);
