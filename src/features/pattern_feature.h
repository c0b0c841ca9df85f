#pragma once

#include "features/feature_dimension_rows.h"
#include "features/reference_feature.h"

#include <string>
#include <vector>

// What the circular and rectangular patterns share beyond the copies: their
// dimensions, their panel and how both follow the pattern's life (shown,
// edited, dragged, erased, detached, attached). Each pattern places its own
// dimensions in update_display.
//
// This is no entity class of its own: it writes nothing and has no type
// name, so the patterns' records and type chains stay those of a
// reference_feature's direct descendants.
class pattern_feature : public reference_feature {
public:
    // Rows for both view types of every dimension the pattern shows.
    const FeatureDimensionRows& get_DimensionRows() const { return dimension_rows_; }
    // "%s (%g)" with the parameter's name and value (for a parameter the
    // pattern shows as a dimension), the name alone otherwise.
    std::string get_DimensionText(int parameter) const;
    // "Show All": the dimensions the user hid come back.
    void show_AllDimensions();
    bool set_ShowDisplayObjects(bool on) override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;
    bool edit(int flag) override;
    bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object) override;
    bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object) override;
    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;

protected:
    pattern_feature(int panel, const std::vector<ParameterId>& dimensions);
    pattern_feature(int panel, const std::vector<ParameterId>& dimensions, smpart* part, std::string name,
                    const ENTITY_LIST& sources);

    void publish_Dimensions();

    FeatureDimensionRows dimension_rows_;

private:
    int panel_;
};
