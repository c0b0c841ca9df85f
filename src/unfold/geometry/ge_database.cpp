/*
 * Keeps an owning, ordered list of surfaces and stamps it with an edition drawn from one counter
 * shared by all databases of the process. Construction and each non-null AddSurface draw a fresh
 * number, while renumbering ids or bends leaves the edition as it was.
 */
#include "unfold/geometry/ge_database.h"

#include <atomic>

namespace {

std::uint64_t next_edition()
{
    // Atomic, so that databases built on different threads cannot draw the same number; the first
    // one drawn is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

GeDatabase::GeDatabase() : edition_(next_edition()) {}

GeDatabase::~GeDatabase()
{
    // Front first, as the surfaces were added.
    for (auto& s : surfaces_)
        s.reset();
}

void GeDatabase::AddSurface(std::unique_ptr<GeSurface> surface)
{
    // A null surface is dropped and leaves the edition unchanged.
    if (surface != nullptr) {
        surfaces_.push_back(std::move(surface));
        edition_ = next_edition();
    }
}

GeSurface* GeDatabase::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return surfaces_[static_cast<std::size_t>(index)].get();
}

GeSurface* GeDatabase::FindById(int id) const
{
    for (const auto& s : surfaces_)
        if (s->m_id == id)
            return s.get();
    return nullptr;
}

void GeDatabase::RenumberIds()
{
    for (std::size_t i = 0; i < surfaces_.size(); ++i)
        surfaces_[i]->m_id = static_cast<int>(i);
}

int GeDatabase::NumberBends()
{
    int counter = 1;
    for (const auto& s : surfaces_) {
        const auto* plane = dynamic_cast<const GePlaneSurface*>(s.get());
        if (plane != nullptr && plane->HasBendingInformation())
            plane->GetBendingInformation()->bend_number = counter++;
    }
    return GetCount();
}
