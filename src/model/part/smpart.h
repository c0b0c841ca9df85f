#pragma once

#include "model/framework/model_links.h"
#include "model/framework/entity_qvl.h"

#include <cstdint>
#include <memory>
#include <string>

class smpart_manager;
class feature;
class BODY;
class bendinfo_designer;
namespace options {
class MaterialProps;
}

// The part's values as its undo events name them: the thickness, the
// default inner radius and the material name.
inline constexpr ParameterId PARAMETER_THICKNESS = 0;
inline constexpr ParameterId PARAMETER_PART_INNER_RADIUS = 4;
inline constexpr ParameterId PARAMETER_PART_MATERIAL = 60;
// The values only Part Properties changes, numbered apart from the shared
// ids so that they never name another entity's value.
inline constexpr ParameterId PARAMETER_PART_COMMENT = 1001;
inline constexpr ParameterId PARAMETER_PART_USE_DEFAULT_MATERIALS = 1002;
inline constexpr ParameterId PARAMETER_PART_MODEL_COLOUR = 1003;
inline constexpr ParameterId PARAMETER_PART_PATTERN_COLOUR = 1004;
inline constexpr ParameterId PARAMETER_PART_PATTERN_SPECULAR_COLOUR = 1005;
inline constexpr ParameterId PARAMETER_PART_TRANSPARENCY = 1006;
inline constexpr ParameterId PARAMETER_PART_TEXTURE_FILE = 1007;
// Where the part stands in its coordinate system (the Sketch Plane
// Definition panel): gap, angle and their flips.
inline constexpr ParameterId PARAMETER_PART_GAP = 1008;
inline constexpr ParameterId PARAMETER_PART_ANGLE = 1009;
inline constexpr ParameterId PARAMETER_PART_FLIP_GAP = 1010;
inline constexpr ParameterId PARAMETER_PART_FLIP_ANGLE = 1011;

// One sheet-metal part: thickness, default inner radius, material, placement
// (transforms, gap and angle, optional coordinate system), display settings
// and the ordered list of features whose regeneration builds it.
//
// Record after entity_qvl's: manager, next part, previous part, last
// feature, first feature (pointers; below 113 one more pointer, dropped),
// thickness, inner radius, name, transform, applied transform; from 102
// comment, creation time, UseDefaultMaterials, ModelColor, pattern colour,
// pattern specular colour, transparency, texture file name; coordinate
// system (124); gap, angle (125); AddThicknessToGap, flip gap, flip angle
// (126); ExtraFlag (155); material (158).
class smpart : public entity_qvl {
    KERNEL_ENTITY_DECL(smpart, entity_qvl)
public:
    smpart();
    // With a model root the part joins the end of its part list.
    smpart(smpart_manager* manager, double thickness, double inner_radius, std::string name);

    // Feature list.
    void add_Feature(feature* f);
    void remove_Feature(feature* f);
    void insert_Feature(feature* f, feature* follow);
    void erase_Feature(feature* f);
    void detach_Feature(feature* f);
    feature* get_FirstFeature() const { return first_feature_; }
    feature* get_Feature() const { return last_feature_; }

    // Links.
    smpart_manager* get_SMPartManager() const { return manager_; }
    void set_SMPartManager(smpart_manager* manager);
    smpart* get_NextSMPart() const { return next_; }
    smpart* get_PreviousSMPart() const { return previous_; }
    ENTITY* get_PartCoordinateSystem3D() const { return coordinate_system_; }
    void set_PartCoordinateSystem3D(ENTITY* system);

    // Values.
    void set_Thickness(double thickness);
    double get_Thickness() const { return thickness_; }
    void set_InnerRadius(double radius);
    double get_InnerRadius() const { return inner_radius_; }
    void set_Name(const std::string& name);
    std::string get_SMPartName() const { return name_; }
    void set_Comment(const std::string& comment);
    std::string get_Comment() const { return comment_; }
    void set_Material(const std::string& material);
    std::string get_MaterialName() const { return material_; }
    void set_Gap(double gap);
    double get_Gap() const { return gap_; }
    void set_Angle(double degrees);
    double get_Angle() const { return angle_; }
    void set_AddThicknessToGap(bool on);
    bool get_AddThicknessToGap() const { return add_thickness_to_gap_; }
    void set_FlipGap(bool on);
    bool get_FlipGap() const { return flip_gap_; }
    void set_FlipAngle(bool on);
    bool get_FlipAngle() const { return flip_angle_; }
    void set_ExtraFlag(bool on);
    bool get_ExtraFlag() const { return extra_flag_; }
    void set_Transf(const SPAtransf& t);
    SPAtransf get_Transf() const { return transf_; }
    void set_AppliedTransf(const SPAtransf& t);
    SPAtransf get_AppliedTransf() const { return applied_transf_; }
    void set_CreationTime(long long seconds);
    long long get_CreationTime() const { return creation_time_; }
    void set_Expanded(bool on) { expanded_ = on; }
    bool get_Expanded() const { return expanded_; }

    // Display settings.
    void set_UseDefaultMaterials(bool on);
    bool get_UseDefaultMaterials() const { return use_default_materials_; }
    void set_ModelColor(std::uint32_t colour);
    std::uint32_t get_ModelColor() const { return model_colour_; }
    void set_PatternColor(std::uint32_t colour);
    std::uint32_t get_PatternColor() const { return pattern_colour_; }
    void set_PatternSpecularColor(std::uint32_t colour);
    std::uint32_t get_PatternSpecularColor() const { return pattern_specular_colour_; }
    void set_Transparency(int percent);
    int get_Transparency() const { return transparency_; }
    void set_TextureFileName(const std::string& name);
    std::string get_TextureFileName() const { return texture_file_name_; }
    // With its own materials the part makes them (once) through the
    // visualization factory and sets them from its colours, texture and
    // transparency, then repaints the active view; with the default materials
    // nothing happens.
    void apply_DisplayMaterials();
    // The materials the part is drawn with: the General options' with the
    // default materials, else its own (made on first use, so that a part read
    // from a file shows its colours). None while no visualization factory or
    // no options are there.
    options::MaterialProps* get_ModelMaterial() const;
    options::MaterialProps* get_PatternMaterial() const;

    // The bend objects take the new thickness or radius, unless a whole
    // model file is being read.
    void refresh_BendObjects();

    // The K-factor the Compensation options give a bend of the angle
    // (degrees) with the radius (the part's inner radius when the radius is
    // not above zero); false, saying why in why_not (when given), when they
    // give none.
    bool get_KFactor(double angle_degrees, double radius, double& k, std::string* why_not = nullptr) const;
    // The inner radius becomes the designer bend data's radius for a right
    // angle, when the part has such data; no bend-object refresh.
    void update_InnerRadius();
    // The part's press-brake tooling (bendinfo_designer), or none.
    bool has_BendinfoDesigner() const { return find_BendinfoDesigner() != nullptr; }
    bendinfo_designer* find_BendinfoDesigner() const;
    // The inner radius the tooling gives a bend of the angle (radians) in
    // this part; false without tooling or when the tooling's rule has no
    // answer (why_not, when given, says why).
    bool get_DesignerInnerRadius(double angle_radians, double& radius, std::string* why_not = nullptr) const;
    // The flat and bend objects of every feature, first feature to last.
    ENTITY_LIST get_FlatObjects() const;
    // The 2D bodies of the objects that make material, and the 3D bodies of
    // every object that has one (the objects' own, not copies).
    ENTITY_LIST get_Bodies2D() const;
    ENTITY_LIST get_Bodies3D() const;
    // Copies of the features' 2D bodies (the rounded-ends flag goes only to
    // the features that take it) and of their 3D bodies; the caller owns them.
    ENTITY_LIST collect_Bodies2D(bool rounded_ends, double percentage) const;
    ENTITY_LIST collect_Bodies3D() const;
    // One body: the collected copies, stripped of the system's attributes and
    // united into the first; none for a part without bodies or when a union
    // fails (the copies are then deleted). The caller owns it.
    BODY* unite_Bodies(bool rounded_ends, double percentage) const;
    // The same for the 3D bodies, with faces on one surface merged where
    // plates and bends meet, as in a solid made in one piece.
    BODY* unite_Bodies3D() const;

    // Placement: rotation about x by the angle, then the gap along the
    // rotated z axis, then the applied transform, then the frame of the
    // part's coordinate system when it has one.
    SPAtransf get_PartTransf() const;
    // The flat pattern takes the transform: every 2D body's own transform is
    // replaced by it; with move_bend_lines the flats' bend lines move by it
    // too. The reference dimensions are rebuilt.
    void apply_Transform(const SPAtransf& t, bool move_bend_lines);
    // The solid takes the transform: every 3D body's transform becomes its
    // flat's alignment transform followed by t. The reference dimensions are
    // rebuilt.
    void apply_Transf(const SPAtransf& t);

    // Dependencies.
    ENTITY_LIST get_FollowingDependents(ENTITY* entity);
    ENTITY_LIST get_PrecedingEntities(ENTITY* entity);
    ENTITY_LIST get_DependencyList(ENTITY* entity, int flag);

    // Chain access for the model root's part list.
    smpart* chain_next() const { return next_; }
    smpart* chain_previous() const { return previous_; }
    void set_chain_next(smpart* p);
    void set_chain_previous(smpart* p);

    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command_id) override;
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag) override;
    bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag) override;
    bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag) override;
    double get_DoubleParameter(ParameterId id) const override;
    bool get_BooleanParameter(ParameterId id) const override;
    bool set_StringParameter(ParameterId id, const std::string& text) override;
    std::string get_StringParameter(ParameterId id) const override;
    void collect_following_dependents(ENTITY_LIST& list) override;
    void collect_if_references(ENTITY_LIST& list, int flag) override;
    void collect_preceding_dependents(ENTITY_LIST& list) override;
    void remove_member(ENTITY* e) override;
    void insert_member(ENTITY* e, ENTITY* follow) override;
    void append_member(ENTITY* e) override;

private:
    void take_option_defaults();
    void set_suppressed_with_undo(bool suppress, bool (*selects)(const ENTITY*));
    bool change_thickness_by_dialog();

    smpart_manager* manager_ = nullptr;
    feature* last_feature_ = nullptr;
    feature* first_feature_ = nullptr;
    smpart* previous_ = nullptr;
    smpart* next_ = nullptr;
    double thickness_ = 1.0;
    double inner_radius_ = 1.0;
    std::string name_;
    SPAtransf transf_;
    SPAtransf applied_transf_;
    std::string comment_;
    long long creation_time_ = 0;
    bool use_default_materials_ = true;
    std::uint32_t model_colour_ = 0;
    std::uint32_t pattern_colour_ = 0;
    std::uint32_t pattern_specular_colour_ = 0;
    int transparency_ = 0;
    std::string texture_file_name_;
    ENTITY* coordinate_system_ = nullptr;
    double gap_ = 0.0;
    double angle_ = 0.0;
    bool add_thickness_to_gap_ = true;
    bool flip_gap_ = false;
    bool flip_angle_ = false;
    bool extra_flag_ = false;
    std::string material_;
    bool expanded_ = true;
    // Built by apply_DisplayMaterials when the part has its own materials.
    mutable std::shared_ptr<options::MaterialProps> own_model_material_;
    mutable std::shared_ptr<options::MaterialProps> own_pattern_material_;
    void update_own_materials() const;

    // The two part links print under each other's names, as always.
    static auto own_links()
    {
        return link_table<smpart>(
            model_link(&smpart::manager_, "get_SMPartManager"), model_link(&smpart::last_feature_, "get_Feature"),
            model_link(&smpart::first_feature_, "get_FirstFeature"), model_link(&smpart::previous_, "get_NextSMPart"),
            model_link(&smpart::next_, "get_PreviousSMPart"),
            model_link(&smpart::coordinate_system_, "get_PartCoordinateSystem3D"));
    }
    // Thickness and inner radius are stored as they are: while a part is read
    // or copied its feature links are still indices, and its bend objects
    // carry their own saved values, so nothing is refreshed from here.
    static auto own_fields()
    {
        return model_record<smpart>(
            record_link(&smpart::manager_), record_link(&smpart::next_), record_link(&smpart::previous_),
            record_link(&smpart::last_feature_), record_link(&smpart::first_feature_), dropped_link_before(114),
            record_real(&smpart::thickness_), record_real(&smpart::inner_radius_),
            record_string(&smpart::name_, "SMPart Name"), record_transf(&smpart::transf_),
            record_transf(&smpart::applied_transf_), record_string(&smpart::comment_).since(102),
            record_long(&smpart::creation_time_).since(102), record_hook(nullptr, &smpart::date_older_record),
            record_flag(&smpart::use_default_materials_).since(102), record_long(&smpart::model_colour_).since(102),
            record_long(&smpart::pattern_colour_).since(102), record_long(&smpart::pattern_specular_colour_).since(102),
            record_int(&smpart::transparency_).since(102), record_string(&smpart::texture_file_name_).since(102),
            record_link(&smpart::coordinate_system_).since(124), record_real(&smpart::gap_).since(125),
            record_real(&smpart::angle_).since(125), record_flag(&smpart::add_thickness_to_gap_).since(126, false),
            record_flag(&smpart::flip_gap_).since(126), record_flag(&smpart::flip_angle_).since(126),
            record_flag(&smpart::extra_flag_).since(155), record_string(&smpart::material_).since(158));
    }
    // Files older than 102 hold no creation time: the part counts as made
    // when it is read.
    void date_older_record(int version);
};

bool is_smpart(const ENTITY* e);
