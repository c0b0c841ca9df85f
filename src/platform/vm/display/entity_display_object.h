#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/vm/display/display_object.h"
#include "platform/vm/display/mesh.h"
#include "platform/vm/pick/grouped_bvh.h"

class vm_entity_part_display_object;

enum class vm_entity_part { top = 0, face = 1, edge = 2 };

// What the layer's display objects of kernel entities answer besides
// IVMDisplayObject: the entity they show. The entity is never dereferenced.
struct IVMEntityDisplayObject : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{3E6F9A24-5B84-4C1D-A0E2-7D19C4B80A11}");
    // Null once the entity was lost.
    virtual ENTITY* get_Entity() = 0;
    virtual vm_entity_part get_Part() = 0;
    // The body's object for a face or edge object, the object itself for a top one.
    virtual InterfacePtr<IVMDisplayObject> get_TopObject() = 0;
};

// The display object of a top-level kernel entity (a body): its faces as
// triangles and its edges as polylines, with one child display object per face
// and per edge so that each can carry its own materials (highlight) and be
// picked on its own.
class vm_entity_display_object : public vm_display_object, public IVMEntityDisplayObject {
public:
    explicit vm_entity_display_object(ENTITY* entity);

    HRESULT QueryInterface(const vm_guid& iid, void** out) override;
    unsigned long AddRef() override { return vm_display_object::AddRef(); }
    unsigned long Release() override { return vm_display_object::Release(); }

    ENTITY* get_Entity() override { return entity_; }
    vm_entity_part get_Part() override { return vm_entity_part::top; }
    InterfacePtr<IVMDisplayObject> get_TopObject() override;

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    void Pick(const vm_pick_query& query, vm_hit_list& hits) override;
    int get_NumberofPossiblePicks() override;
    vm_box get_Box() override;
    // Rebuilds the mesh from the installed mesh provider.
    void RemoveRenderingData() override;
    void GenerateRenderingData() override;

    // Replaces what the object shows. Face and edge objects whose entity is in
    // the new mesh too are kept (with their materials); the others leave every
    // list and forget their entity.
    void set_mesh(vm_mesh mesh);
    const vm_mesh& mesh() const { return *mesh_; }

    // The child object of a face or edge entity, null when the mesh has none.
    vm_entity_part_display_object* find_part(const ENTITY* entity) const;
    // The face and edge entities shown, for the registry's index.
    std::vector<const ENTITY*> part_entities() const;
    // Called when the entity is lost: every child leaves every list and the
    // object forgets all entities.
    void detach_entities();
    // Called when one face or edge entity is lost: its triangles or polyline
    // are dropped and its child leaves every list.
    void drop_part(const ENTITY* entity);

    // Draws or picks one face or edge only (for the child objects).
    void draw_part(vm_entity_part kind, std::size_t index, IVMDraw3D* draw3d, IVMDrawContext* context);
    void pick_parts(const vm_pick_query& query, vm_hit_list& hits, const vm_entity_part_display_object* only);
    vm_box part_box(vm_entity_part kind, std::size_t index) const;
    // Whether the pick trees match the mesh shown: built by the first pick
    // that reaches the body's box, dropped by a new mesh.
    bool has_pick_trees() const { return pick_revision_ == mesh_->revision(); }

protected:
    ~vm_entity_display_object() override;

private:
    void rebuild_parts();
    void ensure_pick_trees();

    ENTITY* entity_;
    std::unique_ptr<vm_mesh> mesh_;
    std::vector<InterfacePtr<vm_entity_part_display_object>> face_parts_, edge_parts_;
    std::unordered_map<const ENTITY*, vm_entity_part_display_object*> part_by_entity_;
    // Triangles by face, segments by edge: a new mesh rebuilds the trees
    // of the faces and edges whose points changed only.
    vm_grouped_bvh face_trees_, edge_trees_;
    std::uint64_t pick_revision_ = ~0ull;
    // The box in the parent's frame, asked for by every pick of the view.
    vm_box world_box_;
    std::uint64_t world_box_revision_ = ~0ull;
    vm_mat4 world_box_transform_;
};

// Tells the registry that an object's face and edge entities changed, so
// that lookups by face or edge stay direct (defined with the registry).
void vm_entity_parts_changed(vm_entity_display_object* object);
// The object is going away: a face or edge lost afterwards must not reach
// it (an object made outside the registry indexes its parts too).
void vm_entity_display_object_gone(const vm_entity_display_object* object);

// The display object of one face or edge of a body.
class vm_entity_part_display_object : public vm_display_object, public IVMEntityDisplayObject {
public:
    vm_entity_part_display_object(vm_entity_display_object* parent, ENTITY* entity, vm_entity_part kind,
                                  std::size_t index);

    HRESULT QueryInterface(const vm_guid& iid, void** out) override;
    unsigned long AddRef() override { return vm_display_object::AddRef(); }
    unsigned long Release() override { return vm_display_object::Release(); }

    ENTITY* get_Entity() override { return entity_; }
    vm_entity_part get_Part() override { return kind_; }
    InterfacePtr<IVMDisplayObject> get_TopObject() override;

    vm_mat4 get_Transform() override;
    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;
    void Pick(const vm_pick_query& query, vm_hit_list& hits) override;
    vm_box get_Box() override;
    // The body's object draws the face or edge: the views holding that one
    // draw again (a highlight of an edge shows in every window of it).
    void Redisplay() override;

    std::size_t index() const { return index_; }
    vm_entity_part kind() const { return kind_; }
    void set_index(std::size_t index) { index_ = index; }
    // Cuts the links to the entity and the body object (both may be gone).
    void detach()
    {
        entity_ = nullptr;
        parent_ = nullptr;
    }

private:
    vm_entity_display_object* parent_;  // not counted: the parent owns its parts
    ENTITY* entity_;
    vm_entity_part kind_;
    std::size_t index_;
};
