// The display, panel and life of both patterns: the parts that differ only
// in which panel the pattern opens and which dimensions it shows.

#include "features/pattern_feature.h"

#include "features/pattern_display.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"

#include <utility>

// Sets up the rows and the panel but gives the base no part, name or sources; the other
// constructor passes those on.
pattern_feature::pattern_feature(int panel, const std::vector<ParameterId>& dimensions)
    : dimension_rows_(dimensions), panel_(panel)
{}

pattern_feature::pattern_feature(int panel, const std::vector<ParameterId>& dimensions, smpart* part, std::string name,
                                 const ENTITY_LIST& sources)
    : reference_feature(part, std::move(name), sources), dimension_rows_(dimensions), panel_(panel)
{}

std::string pattern_feature::get_DimensionText(int parameter) const
{
    // Looking in the flat view's rows is enough, since a dimension has a row for both view types.
    // A parameter without one is passed as 0.0, which yields the bare name.
    const bool shown_as_dimension = dimension_rows_.find(FeatureDimensionRows::flat_pattern_view, parameter) != nullptr;
    return pattern_dimension_text(parameter, shown_as_dimension ? get_DoubleParameter(parameter) : 0.0);
}

bool pattern_feature::get_DisplayText(IVMDisplayObject* object, std::string& text, int flag)
{
    int parameter = 0;
    // An object that is not one of this pattern's dimensions gets its text from the base class.
    if (object == nullptr || !dimensions_neighbour().feature_dimension_parameter(this, object, parameter))
        return reference_feature::get_DisplayText(object, text, flag);
    text = get_DimensionText(parameter);
    return true;
}

void pattern_feature::publish_Dimensions()
{
    // The rows show only while the display is on and the pattern is neither invalid nor
    // suppressed, so publishing for a suppressed pattern hides them whatever the stored flag says.
    dimension_rows_.set_shown(get_ShowDisplayObjects() && !get_Invalid() && !get_Suppressed());
    (void)dimension_rows_.publish(this);
}

// Nothing changes while the pattern is suppressed or invalid; hiding
// always goes through (erasing and invalidating hide first).
bool pattern_feature::set_ShowDisplayObjects(bool on)
{
    if (on && (get_Suppressed() || get_Invalid()))
        return get_ShowDisplayObjects();
    // The base must store the flag first, because publish_Dimensions reads it back. The dimensions
    // are placed last, and only when they are to be seen.
    const bool stored = reference_feature::set_ShowDisplayObjects(on);
    publish_Dimensions();
    if (on)
        update_display();
    return stored;
}

void pattern_feature::show_AllDimensions()
{
    // The rows' own hiding is undone before they are published; a hidden, invalid or suppressed
    // pattern still shows none.
    dimension_rows_.show_all();
    publish_Dimensions();
}

bool pattern_feature::edit(int flag)
{
    // When the base refuses the edit, no panel opens.
    if (!reference_feature::edit(flag))
        return false;
    (void)panels_neighbour().show_feature_panel(panel_, this);
    return true;
}

bool pattern_feature::on_display_object_select(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    (void)edit(1);
    // The selection counts as handled even if edit refused.
    return true;
}

bool pattern_feature::on_widget_press(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    // A press on a dimension opens the panel without going through edit, so the base's refusal
    // does not apply here.
    if (object != nullptr)
        (void)panels_neighbour().show_feature_panel(panel_, this);
    return false;
}

bool pattern_feature::on_widget_release(IVMInputPosition* /*position*/, IVMDisplayObject* object)
{
    if (object == nullptr)
        return false;
    // The panel is given this feature and the dimensions are placed anew, so both follow the
    // values the drag left behind.
    panels_neighbour().set_panel_feature(panel_, this);
    update_display();
    return false;
}

// A dimension has changed its parameter: the copies follow.
bool pattern_feature::on_widget_drag(IVMInputPosition* /*position*/, IVMDisplayObject* /*object*/)
{
    // A pattern outside a part has nothing to regenerate, yet the drag still returns true.
    if (smpart* part = get_SMPart())
        (void)regenerate_part(part);
    return true;
}

void pattern_feature::erase()
{
    // The panel lets go before the base erases the feature; in the other order it would for a
    // while hold a feature already erased.
    panels_neighbour().set_panel_feature(panel_, nullptr);
    reference_feature::erase();
}

void pattern_feature::detach()
{
    // The same order as in erase: the panel is emptied while the feature is still in the model.
    panels_neighbour().set_panel_feature(panel_, nullptr);
    reference_feature::detach();
}

void pattern_feature::attach(ENTITY* follow, int flag)
{
    // The counterpart of detach: the panel takes up this pattern again when it rejoins the model.
    panels_neighbour().set_panel_feature(panel_, this);
    reference_feature::attach(follow, flag);
}
