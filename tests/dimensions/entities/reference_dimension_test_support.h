#pragma once

// An active model with its history, the dimensions seam installed, a fresh
// settings profile and message recorder, and a stand-in active view that
// lists the dimensions added to it; and a dimension made by hand with
// position snap points at given places.

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_create_operations.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/operations/dimensions_of_model.h"
#include "model/framework/active_model_root.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "sketch/snap_point.h"
#include "sketch/snap_references.h"

#include <gtest/gtest.h>

#include <vector>

namespace dimensions_test {

// The active view: the dimensions it was asked to show.
class ListingView final : public ShellNeighbour {
public:
    bool add_dimension_to_active_view(ENTITY* dimension) override
    {
        shown.push_back(dimension);
        return true;
    }
    std::vector<ENTITY*> shown;
};

class ActiveModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        dimensions::register_dimension_classes();
        NeighbourSlot<DimensionsNeighbour>::install(&model_dimensions);
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        current() = root;
        static ActiveModelRootFunction lookup([]() -> entity_qvl* { return current(); });
        NeighbourSlot<ActiveModelRoot>::install(&lookup);
        NeighbourSlot<ShellNeighbour>::install(&view);
    }
    void TearDown() override
    {
        NeighbourSlot<ShellNeighbour>::install(nullptr);
        NeighbourSlot<ActiveModelRoot>::install(nullptr);
        current() = nullptr;
        NeighbourSlot<DimensionsNeighbour>::install(nullptr);
    }

    dimensions::reference_dimension_manager* manager()
    {
        auto* m = dynamic_cast<dimensions::reference_dimension_manager*>(root->get_ReferenceDimensionManager());
        if (m == nullptr) {
            EXPECT_TRUE(dimensions::api_qvl_create_reference_dimension_manager(root, &m).ok());
        }
        return m;
    }

    // A dimension of the type in a plane of the kind, each end with position
    // snap points at the given places, shown and regenerated.
    dimensions::reference_dimension* make_dimension(int type, int plane_kind, const std::vector<SPAposition>& start,
                                                    const std::vector<SPAposition>& end)
    {
        using namespace dimensions;
        reference_dimension* d = nullptr;
        EXPECT_TRUE(api_qvl_create_reference_dimension(manager(), &d).ok());
        reference_dimension_point* first = nullptr;
        reference_dimension_point* second = nullptr;
        reference_dimension_coordinat_system* plane = nullptr;
        EXPECT_TRUE(api_qvl_create_reference_dimension_point(d, &first).ok());
        EXPECT_TRUE(api_qvl_create_reference_dimension_point(d, &second).ok());
        EXPECT_TRUE(api_qvl_create_reference_dimension_coordinat_system(d, &plane).ok());
        fill(first, start);
        fill(second, end);
        plane->set_Kind(plane_kind);
        d->set_Type(type);
        d->set_StartPoint(first);
        d->set_EndPoint(second);
        d->set_Plane(plane);
        return d;
    }

    static void fill(dimensions::reference_dimension_point* point, const std::vector<SPAposition>& at)
    {
        for (std::size_t i = 0; i < at.size() && i < 3; ++i)
            point->set_SnapPointParameter(dimensions::parameter::snap_point_1 + static_cast<int>(i),
                                          make_snap_point(nullptr, at[i], point), 0);
    }

    static smpart_manager*& current()
    {
        static smpart_manager* active = nullptr;
        return active;
    }

    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    ListingView view;
    dimensions::DimensionsOfModel model_dimensions;
    smpart_manager* root = nullptr;
};

}  // namespace dimensions_test
