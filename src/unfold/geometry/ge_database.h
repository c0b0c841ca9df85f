#pragma once
// The two collections of an unfold run (input and output surfaces) and the
// record of its flat pattern.

#include <cstdint>
#include <memory>
#include <vector>

#include "unfold/geometry/ge_plane_surface.h"

class GeDatabase {
public:
    GeDatabase();
    ~GeDatabase();
    GeDatabase(const GeDatabase&) = delete;
    GeDatabase& operator=(const GeDatabase&) = delete;

    // Appends the surface; the database owns it. Its id stays as it is.
    void AddSurface(std::unique_ptr<GeSurface> surface);
    int GetCount() const { return static_cast<int>(surfaces_.size()); }
    // Null for an index outside the database.
    GeSurface* GetAt(int index) const;
    // The first surface with the id, or null.
    GeSurface* FindById(int id) const;
    // Every surface's id becomes its index.
    void RenumberIds();
    // Planes with bending information get 1, 2, 3 ... in list order; returns
    // the number of surfaces.
    int NumberBends();
    // A number no other database and no other content of this one has had:
    // new with every database and every surface added, so that a result
    // worked out from the surfaces can be known to be still theirs (a new
    // database may take the address of one that ended).
    std::uint64_t GetEdition() const { return edition_; }

private:
    std::vector<std::unique_ptr<GeSurface>> surfaces_;
    std::uint64_t edition_ = 0;
};

class GeFlatPattern {
public:
    GeFlatPattern() = default;
    GeFlatPattern(const GeFlatPattern&) = delete;
    GeFlatPattern& operator=(const GeFlatPattern&) = delete;

    GePlaneSurface m_plane;
    std::vector<std::unique_ptr<GeEntity>> m_objects;
    std::vector<std::unique_ptr<GeEntity>> m_more_objects;
    // The sheet thickness the run used (0 with bend compensation off).
    double m_sheet_thickness = 0.0;
};
