/*
 * Compile-time constants that tie display objects to their class ids, their interface ids and the
 * views they appear in. Each class id is followed by the id of the interface that goes with it.
 * The kinds and the filter names work together: view_kind_of turns a name that a filter passes
 * into a kind, and display_types_match compares that kind with the object's own.
 */
#pragma once

#include "platform/vm/com/guid.h"

// Class ids the system's display objects are registered under, and the ids
// of their class interfaces. The values are fixed: owners ask for them.

inline constexpr vm_guid CLSID_qvl_dimension = vm_guid_of("{B4A48902-3D32-11D4-9175-00D0B7178D00}");
// Differs from the class id above in one digit only (B4A48900 against B4A48902), so a mix-up is
// easy to overlook; the flange and punch pairs are just as close.
inline constexpr vm_guid IID_IQVLDimension = vm_guid_of("{B4A48900-3D32-11D4-9175-00D0B7178D00}");
inline constexpr vm_guid CLSID_qvl_reference_dimension = vm_guid_of("{BB5E10A0-6360-4599-B363-EE7B4A7ADBC9}");
// An alias, so one value serves as both class id and interface id, and changing the class id
// changes both. The construction line, sketch vertex dimensions and plane do the same.
inline constexpr vm_guid IID_IQVLReferenceDimension = CLSID_qvl_reference_dimension;
inline constexpr vm_guid CLSID_qvl_chamfer = vm_guid_of("{E408958A-E9D3-4A8F-844E-4A5F55949FAA}");
inline constexpr vm_guid IID_IQVLChamferDisplayObject = vm_guid_of("{B27D6200-730D-42FB-B94C-97E400856B3E}");
inline constexpr vm_guid CLSID_qvl_construction_line = vm_guid_of("{FA106DD5-3E5C-4A2A-909A-618091A3DD2A}");
inline constexpr vm_guid IID_IQVLConstructionLine = CLSID_qvl_construction_line;
inline constexpr vm_guid CLSID_qvl_fillet = vm_guid_of("{04397030-CF7C-11D4-A02A-00D0B715E1E2}");
inline constexpr vm_guid IID_IQVLFilletDisplayObject = vm_guid_of("{3B331E20-D594-11D4-A030-00D0B715E1E2}");
inline constexpr vm_guid CLSID_qvl_flange = vm_guid_of("{0C1C6B71-CD0A-11D4-A029-00D0B715E1E2}");
inline constexpr vm_guid IID_IQVLFlangeDisplayObject = vm_guid_of("{0C1C6B70-CD0A-11D4-A029-00D0B715E1E2}");
inline constexpr vm_guid CLSID_qvl_punch = vm_guid_of("{E10054B2-CA8D-11D4-A028-00D0B715E1E2}");
inline constexpr vm_guid IID_IQVLPunchDisplayObject = vm_guid_of("{E10054B1-CA8D-11D4-A028-00D0B715E1E2}");
inline constexpr vm_guid CLSID_qvl_sketch = vm_guid_of("{A3117ADC-BE73-4E71-9D21-4B555E54C731}");
inline constexpr vm_guid IID_IQVLSketchDisplayObject = vm_guid_of("{C509F69F-68AC-4CEF-A60A-424F10E264EF}");
inline constexpr vm_guid CLSID_qvl_sketch_plane = vm_guid_of("{048EED94-9233-4039-B716-A6A4E4CBA84B}");
inline constexpr vm_guid IID_IQVLSketchPlaneDisplayObject = vm_guid_of("{6D2D1D66-9DD0-47CF-B5A8-337ABDA1AE26}");
inline constexpr vm_guid CLSID_qvl_sketch_vertex_dimensions = vm_guid_of("{026F9AFA-9A76-44D0-89A8-762809AEC5F9}");
inline constexpr vm_guid IID_IQVLSketchVertexDisplayObject = CLSID_qvl_sketch_vertex_dimensions;
inline constexpr vm_guid CLSID_qvl_coordinate_system = vm_guid_of("{09DBA091-C6D2-11D4-A024-00D0B715E1E2}");
// Goes with the coordinate system class above, in spite of the different name.
inline constexpr vm_guid IID_IQVLWidget = vm_guid_of("{09DBA090-C6D2-11D4-A024-00D0B715E1E2}");
inline constexpr vm_guid CLSID_qvl_plane = vm_guid_of("{D9280267-3A7C-49F2-98DC-06309CA52A9A}");
inline constexpr vm_guid IID_IQVLPlaneDisplayObject = CLSID_qvl_plane;
inline constexpr vm_guid CLSID_qvl_gradient_background = vm_guid_of("{8749B377-82AB-4BF5-842C-684ACD4EFB3E}");
inline constexpr vm_guid IID_IQVLGradientBackground = vm_guid_of("{2485B43A-8CB5-448B-A18F-CCB131C332EC}");

// Display kinds (the view kinds of the views an object belongs to).
inline constexpr int display_kind_none = 0;
inline constexpr int display_kind_flat = 2;
inline constexpr int display_kind_model = 3;
// Acts as a wildcard in display_types_match, on the view's side or the object's. view_kind_of does
// not return it, so a kind derived from a filter is a specific one or none.
inline constexpr int display_kind_every_view = 4;
inline constexpr int display_kind_bend_simulator = 5;

// The display-type names a view's filter passes, one per view kind.
inline constexpr const char* display_type_flat = "Korvane_2D";
inline constexpr const char* display_type_model = "Korvane_3D";
// A filter that passes none of these three names gets display_kind_none, and display_types_match
// then refuses every object for that view.
inline constexpr const char* display_type_bend_simulator = "Korvane_VoraZuzulator";
