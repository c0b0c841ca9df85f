#pragma once

// What the model asks of subsystems that sit above it or are not built yet:
// the shell's active view, the panels and dialogs, the tool manager, the
// regeneration pass, the options, the feature kinds and the dimensions.
//
// The model calls the free functions below; the application installs an
// implementation of ModelNeighbours that reaches the real subsystems. The
// built-in default stands for "not available": getters give nothing or the
// option's documented default, dialogs answer Cancel, actions that would
// change something report false, and refreshes do nothing.

#include <cstdint>
#include <string>

class ENTITY;
class ENTITY_LIST;
class smpart_manager;
class smpart;
class feature;

class ModelNeighbours {
public:
    virtual ~ModelNeighbours() = default;

    // Shell: whether the active view shows the part; adding or removing a
    // part from it. Without a view nothing is shown and nothing changes.
    virtual bool active_view_shows_part(smpart*) { return false; }
    virtual bool add_viewed_part(smpart*) { return false; }
    virtual bool remove_viewed_part(smpart*) { return false; }

    // Main frame and panels: refresh of the Part Manager tree; the history's
    // reset (every feature panel lets go of its entity, the Part Manager is
    // shown).
    virtual void refresh_part_manager_bar() {}
    virtual void clear_feature_panels() {}
    virtual void show_part_manager_bar() {}

    // Tool manager: ends the running interactive tool (kind 0, refresh).
    virtual void activate_pick_tool() {}

    // Regeneration pass of one part, with default arguments.
    virtual bool regenerate_part(smpart*) { return false; }
    // Dimensions: rebuild of the reference dimensions of a model.
    virtual bool rebuild_reference_dimensions(ENTITY* /*manager*/) { return false; }
    // Bend objects of a part take a new thickness or radius.
    virtual bool refresh_bend_objects(smpart*) { return false; }
    // Compensation: the K-factor of the options' table for a bend.
    virtual bool k_factor(double /*thickness*/, double /*radius*/, double /*angle_radians*/,
                          const std::string& /*material*/, double& /*k*/)
    {
        return false;
    }
    // Bend information: the inner radius the part's designer bend data gives
    // for a bend of the angle; false when the part has no such data.
    virtual bool designer_inner_radius(const smpart*, double /*angle_radians*/, double& /*radius*/) { return false; }

    // Dialogs. True only when the user confirmed.
    virtual bool ask_value(const std::string& /*title*/, double& /*value*/) { return false; }
    virtual bool edit_part_inner_radius(smpart*) { return false; }
    // Erasing after a confirmation; true when erased.
    virtual bool erase_entities(ENTITY_LIST&) { return false; }
    virtual bool erase_feature(feature*, bool /*confirm*/) { return false; }

    // Options: the Designer snap-type mask and the General display defaults.
    virtual int snap_points_type() { return 0xffff; }
    virtual std::uint32_t color_model() { return 16121855; }
    virtual std::uint32_t color_pattern() { return 0; }
    virtual std::uint32_t color_pattern_specular() { return 16777215; }
    // The General transparency percentage divided by 100.
    virtual double transparency() { return 0.75; }
    virtual bool texture_model() { return false; }
    virtual std::string texture_model_file_name() { return {}; }

    // Feature kinds (each false for none).
    virtual bool is_punch_feature_kind(const ENTITY*) { return false; }
    virtual bool is_pattern_feature(const ENTITY*) { return false; }
    virtual bool is_fillet_feature(const ENTITY*) { return false; }
};

// Installs the neighbours the model calls and returns the previous ones;
// the caller keeps ownership. nullptr goes back to the built-in default.
ModelNeighbours* install_model_neighbours(ModelNeighbours* neighbours);
ModelNeighbours& model_neighbours();

// The model root of the active document (the shell's lookup, see
// model/framework/active_model_root.h), none without one.
smpart_manager* get_active_smpart_manager();
void refresh_part_manager_bar();
