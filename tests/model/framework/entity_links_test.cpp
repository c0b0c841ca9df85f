// Every registered entity class against its link table (entity_links.h).
//
// The record of a class names its links where the file holds them (its
// record table, or by hand); its copy and fix-up come from the link table.
// A pointer member added to the record but not to the link table would be
// neither copied nor fixed up: here the pointers each record
// holds are counted against the links its class declares, for every class
// the program registers. Deep copies of a B-rep body and of a whole model
// are then compared with their originals through their save text.

#include "../root/model_test_support.h"

#include "model/design/feature.h"
#include "model/framework/attrib_qvl.h"
#include "model/groups/group_manager.h"
#include "model/history/body_list_events.h"
#include "model/history/change_value_events.h"
#include "model/history/history_manager.h"
#include "model/history/lifecycle_events.h"
#include "model/history/placement_events.h"
#include "model/history/topology_events.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/press_brake_tool_attribs.h"
#include "model/objects/punch_attribute.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/attrib_export_dxf.h"
#include "model/root/attrib_export_views.h"
#include "model/root/view_config.h"
#include "platform/kernel/attribs/attrib_gen_values.h"
#include "platform/kernel/attribs/attrib_st.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/entity/restore_def.h"
#include "platform/kernel/hlr/ihl_segment.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/pcurve.h"
#include "platform/kernel/topology/point.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/kernel/topology/transform.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The links of C and of every class above it.
template <class C>
int declared_links()
{
    if constexpr (std::is_same_v<C, ENTITY>)
        return 0;
    else
        return own_link_count<C>() + declared_links<typename C::parent_type>();
}

struct class_case {
    std::string chain;
    ENTITY* (*make)();
    int links;
    // Pointers the default record holds beyond (or short of) the declared
    // links, and why.
    int record_difference;
    const char* why;
};

template <class C>
ENTITY* make_default()
{
    return new C;
}

// A parameter curve's record needs a definition.
template <>
ENTITY* make_default<PCURVE>()
{
    return new PCURVE(std::make_shared<pcurve_definition>());
}

template <class C>
class_case of(int record_difference = 0, const char* why = "")
{
    return {C::type_info().chain, &make_default<C>, declared_links<C>(), record_difference, why};
}

std::vector<class_case> every_class()
{
    return {of<BODY>(),
            of<LUMP>(),
            of<SHELL>(),
            of<SUBSHELL>(),
            of<WIRE>(),
            of<FACE>(),
            of<LOOP>(),
            of<COEDGE>(),
            of<EDGE>(),
            of<VERTEX>(),
            of<APOINT>(),
            of<TRANSFORM>(),
            of<CURVE>(),
            of<STRAIGHT>(),
            of<ELLIPSE>(),
            of<INTCURVE>(),
            of<SURFACE>(),
            of<PLANE>(),
            of<CONE>(),
            of<SPHERE>(),
            of<TORUS>(),
            of<SPLINE>(),
            of<PCURVE>(-1, "the curve a parameter curve refers to is written only for a reference"),
            of<ATTRIB>(),
            of<ATTRIB_ST>(),
            of<ATTRIB_RGB>(),
            of<ATTRIB_TSL>(),
            of<ATTRIB_COL>(),
            of<ATTRIB_GENERIC>(),
            of<ATTRIB_GEN_NAME>(),
            of<ATTRIB_GEN_STRING>(),
            of<ATTRIB_GEN_INTEGER>(),
            of<ATTRIB_GEN_REAL>(),
            of<IHL_SEGMENT>(),
            of<kvp>(),
            of<entity_qvl>(),
            of<attrib_qvl>(),
            of<design_entity>(),
            of<feature>(),
            of<flat_object>(),
            of<bend_object>(),
            of<bend_line>(1, "an unused pointer closes the record"),
            of<entitymap>(),
            of<vertexmap>(),
            of<edgemap>(),
            of<entity_type>(),
            of<punch_attribute>(),
            of<bendinfo>(),
            of<bendinfo_designer>(),
            of<attrib_vorazuz_tool_upper>(),
            of<attrib_vorazuz_tool_lower>(),
            of<group>(-1, "the members are written after their count: none in an empty group"),
            of<group_manager>(-1, "a group's members"),
            of<smpart>(),
            of<smpart_manager>(),
            of<view_config>(),
            of<attrib_export_dxf>(),
            of<attrib_export_views>(),
            of<history_manager>(),
            of<event_qvl>(),
            of<delta_state_event>(),
            of<create_entity_event>(),
            of<delete_entity_event>(),
            of<create_attrib_event>(),
            of<delete_attrib_event>(),
            of<move_entity_event>(),
            of<body_list_event>(),
            of<change_placement_event>(),
            of<change_value_event>(),
            of<change_boolean_event>(),
            of<change_double_event>(),
            of<change_integer_event>(),
            of<change_string_event>(),
            of<change_position_event>(),
            of<change_snap_point_event>(),
            of<update_vertex_reference_event>(),
            of<insert_vertex_event>(),
            of<remove_vertex_event>(),
            of<replace_edge_event>()};
}

// The records of a save text: the lines after the three header lines, up
// to the end marker.
std::vector<std::string> record_tokens(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    for (int i = 0; i < 3; ++i)
        std::getline(in, line);
    std::vector<std::string> tokens;
    std::string token;
    while (in >> token && token.rfind("End-of-", 0) != 0)
        tokens.push_back(token);
    return tokens;
}

int pointer_fields(ENTITY* e)
{
    int n = 0;
    for (const std::string& t : record_tokens(model_test::save_text(e)))
        if (t.size() > 1 && t[0] == '$' && t.find_first_not_of("-0123456789", 1) == std::string::npos)
            ++n;
    return n;
}

TEST(EntityLinks, EveryRegisteredClassIsAudited)
{
    std::set<std::string> audited;
    for (const class_case& c : every_class())
        audited.insert(c.chain);
    std::set<std::string> registered;
    for_each_restore_def([&](const restore_entry& entry) { registered.insert(entry.info->chain); });
    for (const std::string& chain : registered) {
        if (chain.rfind("test_", 0) == 0)
            continue;  // the classes of this program's other tests
        EXPECT_TRUE(audited.count(chain) != 0) << chain << " is registered but missing from every_class()";
    }
    for (const std::string& chain : audited)
        EXPECT_TRUE(registered.count(chain) != 0) << chain << " is audited but not registered";
}

TEST(EntityLinks, EveryPointerOfARecordIsADeclaredLink)
{
    for (const class_case& c : every_class()) {
        SCOPED_TRACE(c.chain);
        ENTITY* e = c.make();
        const int fixed = 1 + (e->has_pattern_fields() ? 1 : 0);  // attribute, pattern
        EXPECT_EQ(pointer_fields(e), fixed + c.links + c.record_difference)
            << "a pointer written by save_common must be listed in own_links() " << c.why;
        e->lose();
    }
}

// Copies `top` with everything it reaches; the copy's save text must be the
// original's.
void expect_copy_saves_alike(ENTITY* top)
{
    ENTITY_LIST from, copies;
    from.add(top);
    copy_entity_list(from, copies);
    ASSERT_EQ(copies.iteration_count(), 1);
    ASSERT_NE(copies[0], top);
    EXPECT_EQ(model_test::save_text_undated(copies[0]), model_test::save_text_undated(top));
}

TEST(EntityLinks, DeepCopyOfABodySavesLikeTheOriginal)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(10, 20, 5), block).ok());
    new ATTRIB_GEN_STRING(block->lump()->shell()->face(), "finish", "brushed");
    new ATTRIB_COL(block->lump()->shell()->face()->next(), 3);
    expect_copy_saves_alike(block);
}

TEST(EntityLinks, WholeModelCopySavesLikeTheOriginal)
{
    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    model_test::active_root active(root);
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.5, 1.0, "Steel").ok());
    auto* a = new feature(part, "A");
    auto* b = new feature(part, "B");
    root->get_GroupManager()->add_Feature(a);
    history_manager* history = root->get_HistoryManager();
    ASSERT_NE(history, nullptr);
    new delta_state_event(history);
    new create_entity_event(history, b);
    new move_entity_event(history, a, part, nullptr, part, b);
    new change_string_event(history, a, PARAMETER_NAME, "A", "A2");

    set_whole_model_io(true);
    expect_copy_saves_alike(root);
    set_whole_model_io(false);
}

}  // namespace
