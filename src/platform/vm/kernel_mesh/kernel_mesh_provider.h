#pragma once

#include <string>

#include "platform/vm/display/mesh.h"

// Shows kernel bodies: facets a BODY with the kernel's faceter and hands the
// layer one triangle group per FACE and one polyline per EDGE, each tagged
// with its entity, in model space (the body's transform applied). A FACE or
// EDGE asked for on its own gets just its group, from its body's facets.
// Unlike the layer, it reads the entity: it must be a live kernel entity.
class vm_kernel_mesh_provider : public vm_mesh_provider {
public:
    // Largest distance in model units between the facets and the true
    // surfaces and curves; 0 (the default) derives it from the body's box.
    void set_chord_tolerance(double chord);
    double chord_tolerance() const { return chord_tolerance_; }

    bool BuildMesh(ENTITY* entity, vm_mesh& mesh, std::string* why) override;

private:
    double chord_tolerance_ = 0;
};

// The process's provider (its settings apply to every kernel display).
vm_kernel_mesh_provider& vm_kernel_mesh();

// Installs (through NeighbourSlot) the process's provider unless one is
// installed already; the layer's own start-up, vm_start_up(), calls it.
void vm_provide_kernel_mesh();
