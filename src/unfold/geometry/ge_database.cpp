#include "unfold/geometry/ge_database.h"

GeDatabase::~GeDatabase()
{
    // Front first, as the surfaces were added.
    for (auto& s : surfaces_)
        s.reset();
}

void GeDatabase::AddSurface(std::unique_ptr<GeSurface> surface)
{
    if (surface != nullptr)
        surfaces_.push_back(std::move(surface));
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
