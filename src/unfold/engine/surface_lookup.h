#pragma once
// Surfaces of a run are found by id. Ids equal positions in the input
// database, so the position is tried first and the search is the fallback
// for a database numbered otherwise.

#include "unfold/geometry/ge_database.h"

inline GeSurface* surface_by_id(const GeDatabase& db, int id)
{
    GeSurface* s = db.GetAt(id);
    return s != nullptr && s->m_id == id ? s : db.FindById(id);
}
