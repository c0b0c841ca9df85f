#pragma once

#include "model/design/feature.h"
#include "model/framework/model_record.h"

#include <string>
#include <vector>

class BODY;
class bend_line;

// The common base of the features that repeat other features' geometry
// instead of making their own (duplicates and arrays). It keeps the source
// features (not owned), the 2D and 3D bodies the copies made (owned) and the
// chain of bend lines the copies carry (owned, rebuilt by every flat stage).
// Suppressing or invalidating it does the same to its sources, so that a
// hidden pattern never leaves its source's holes behind without the copies.
//
// Record after feature's: three counted pointer lists (sources, 2D bodies,
// 3D bodies). A count below zero or above the bound refuses the file, naming
// the record: the counts come straight from the file and size the lists.
// The bend-line chain is not written; the next regeneration rebuilds it.
class reference_feature : public feature {
    KERNEL_ENTITY_DECL(reference_feature, feature)
public:
    // More entries than any pattern can make: a pattern holds at most
    // largest_instance_count copies of each source body.
    static constexpr int largest_list_count = 1000000;

    reference_feature() = default;
    reference_feature(smpart* part, std::string name, const ENTITY_LIST& sources);

    ENTITY_LIST get_SourceFeatures() const;
    const std::vector<ENTITY*>& get_Bodies2D() const { return bodies2d_; }
    const std::vector<ENTITY*>& get_Bodies3D() const { return bodies3d_; }
    // Every source feature's objects, in source order.
    ENTITY_LIST get_SourceObjects() const;
    void get_BendLines(ENTITY_LIST& list) const;
    bend_line* get_FirstBendLine() const { return first_bend_line_; }
    // The new head of the chain; its flat link is cleared.
    void add_BendLine(bend_line* line);
    void remove_BendLine(bend_line* line);
    void delete_BendLine(bend_line* line);
    // The result lists take over the bodies.
    void add_Body2D(BODY* body);
    void add_Body3D(BODY* body);

    // The old copies go: 2D bodies and bend lines here, 3D bodies in the
    // solid stage.
    regen_status regenerate_flat() override;
    regen_status regenerate_solid() override;
    bool set_Invalid(bool on) override;
    bool set_Suppressed(bool on) override;
    void erase() override;
    void detach() override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    void collect_Bodies2D(ENTITY_LIST& list, bool rounded_ends, double percentage) override;
    void collect_Bodies3D(ENTITY_LIST& list) override;

protected:
    // Restoring a count: refuses the file unless 0 <= count <= largest.
    static int checked_count(int count, int largest, const char* record, const char* what);

private:
    void delete_Results(std::vector<ENTITY*>& bodies);
    void unlink_BendLines();

    std::vector<ENTITY*> sources_;
    std::vector<ENTITY*> bodies2d_;
    std::vector<ENTITY*> bodies3d_;
    bend_line* first_bend_line_ = nullptr;

    static auto own_links()
    {
        return link_table<reference_feature>(model_link(&reference_feature::sources_, "Source Features"),
                                             model_link(&reference_feature::bodies2d_, "Bodies 2D"),
                                             model_link(&reference_feature::bodies3d_, "Bodies 3D"),
                                             model_link(&reference_feature::first_bend_line_, nullptr));
    }
    static auto own_fields()
    {
        return model_record<reference_feature>(
            record_hook(&reference_feature::save_lists, &reference_feature::restore_lists));
    }
    void save_lists(ENTITY_LIST& list) const;
    void restore_lists(int version);
};

bool is_reference_feature(const ENTITY* e);
