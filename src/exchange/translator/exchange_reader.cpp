/*
 * Loads a STEP or IGES file into an OpenCASCADE document and turns such a document into a flat
 * list of placed, named and coloured bodies. Loading first runs a check of its own on the file's
 * text, then lets the engine parse the entities, looks through the faults it found, and only then
 * has shapes built from them. Flattening walks the label tree from the free shapes down, carrying
 * the placement and colour gathered on the way, and cuts the shape at each leaf into pieces. The
 * two steps share nothing but the document, so flattening needs one from a load that succeeded.
 */
#include "exchange/translator/exchange_reader.h"

#include "exchange/translator/engine_guard.h"
#include "exchange/translator/iges_terminate.h"
#include "exchange/translator/loose_face_healing.h"
#include "exchange/translator/occt_messages.h"
#include "exchange/translator/occt_text.h"
#include "exchange/translator/step_nesting.h"

#include <algorithm>
#include <cmath>

#include <BRep_Builder.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <IGESControl_Controller.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_Static.hxx>
#include <NCollection_DataMap.hxx>
#include <Quantity_Color.hxx>
#include <Standard_Failure.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Controller.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <XSControl_Reader.hxx>
#include <XSControl_WorkSession.hxx>

// Defined here so that the header can name the type without pulling in OpenCASCADE headers.
struct ExchangeDocument::Data {
    Handle(TDocStd_Document) document;
};

ExchangeDocument::ExchangeDocument() : data_(std::make_unique<Data>())
{
    // The application keeps its own hold on the documents it has made, so this one has to be
    // closed through it and not merely let go.
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", data_->document);
}

ExchangeDocument::~ExchangeDocument()
{
    if (!data_->document.IsNull() && data_->document->IsOpened())
        XCAFApp_Application::GetApplication()->Close(data_->document);
}

namespace {

// Leaves `document` null, which is how callers tell a refusal from a load.
ExchangeLoad failed_load(ExitCode code, std::string message)
{
    ExchangeLoad load;
    load.code = code;
    load.message = std::move(message);
    return load;
}

// Ends the sentence "cannot read STEP file ...: " in run_reader, which calls it only for a status
// other than done; the empty text is there for the done case.
const char* status_text(IFSelect_ReturnStatus status)
{
    switch (status) {
    case IFSelect_RetVoid:
        return "it holds no entities";
    case IFSelect_RetError:
        return "it is not a readable file of this kind";
    case IFSelect_RetFail:
        return "the reader failed on it";
    case IFSelect_RetStop:
        return "the reader stopped on it";
    case IFSelect_RetDone:
        break;
    }
    return "";
}

// The STEP reader holds its base reader as a member while the IGES one derives from it; this pair
// of overloads lets run_reader ask for either in the same way.
XSControl_Reader& base_reader(STEPCAFControl_Reader& reader) { return reader.ChangeReader(); }

XSControl_Reader& base_reader(IGESCAFControl_Reader& reader) { return reader; }

// The fails the reader found in the file's entities: references to entities
// that are not there make the file corrupt; the others are passed on as
// warnings, since many writers break small rules without harm to the shapes.
struct EntityFaults {
    bool references_missing = false;
    int fails = 0;
    std::vector<std::string> first_fails;
};

// Gathers faults from the whole model but keeps the text of the first five only: with 8 fails,
// `fails` is 8 and `first_fails` has 5 entries, so the log stays short while the total stays true.
EntityFaults entity_faults(XSControl_Reader& reader)
{
    constexpr int fails_listed = 5;
    EntityFaults faults;
    const Interface_CheckIterator checks = reader.WS()->ModelCheckList();
    for (checks.Start(); checks.More(); checks.Next()) {
        const Handle(Interface_Check)& check = checks.Value();
        // Fails in a check are numbered from 1.
        for (int i = 1; i <= check->NbFails(); ++i) {
            const std::string text = check->CFail(i);
            // The kind of fault is told by the wording of the engine's message, so a change of
            // that wording would turn a refusal into a mere warning.
            if (text.find("Unresolved Reference") != std::string::npos)
                faults.references_missing = true;
            if (++faults.fails <= fails_listed)
                faults.first_fails.push_back(text);
        }
    }
    return faults;
}

// Common part of the two readers, which share no base class.
template <class Reader>
ExchangeLoad run_reader(Reader& reader, const std::string& path, const char* kind_name)
{
    reader.SetColorMode(true);
    reader.SetNameMode(true);
    reader.SetLayerMode(false);
    // Lengths always reach the kernel in millimetres, whatever the file uses.
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");

    // ReadFile only parses the entities; shapes are built later by Transfer. The fault check sits
    // between the two so that a file with dangling references is refused before shapes are made
    // from it.
    const IFSelect_ReturnStatus status = reader.ReadFile(path.c_str());
    if (status != IFSelect_RetDone)
        return failed_load(ExitCode::input_corrupt,
                           std::string("cannot read ") + kind_name + " file \"" + path + "\": " + status_text(status));
    const EntityFaults faults = entity_faults(base_reader(reader));
    if (faults.references_missing)
        return failed_load(ExitCode::input_corrupt, std::string(kind_name) + " file \"" + path +
                                                        "\" is damaged: entities refer to entities it does not hold");
    auto document = std::make_unique<ExchangeDocument>();
    // Transfer fills the document that `document` owns; on the failure path the unique_ptr closes
    // it again.
    if (!reader.Transfer(document->data().document))
        return failed_load(ExitCode::input_corrupt,
                           std::string("no shapes could be taken from ") + kind_name + " file \"" + path + "\"");
    ExchangeLoad load;
    load.document = std::move(document);
    if (faults.fails > 0) {
        // One heading and at most five indented lines: 8 faults give 6 warnings, the heading
        // bearing the full count.
        load.warnings.push_back(std::to_string(faults.fails) + " faults in the file's entities, read past:");
        for (const std::string& fail : faults.first_fails)
            load.warnings.push_back("  " + fail);
    }
    return load;
}

}  // namespace

// Refuses in order of cost: the kind, then the file check for that kind, then the engine. Name and
// message settings are made before the reader runs, since they are global to the engine and act on
// what it does next.
ExchangeLoad load_exchange_document(const std::string& path, FileKind kind)
{
    if (kind != FileKind::step && kind != FileKind::iges)
        return failed_load(ExitCode::unsupported_format, std::string("cannot read ") + file_kind_name(kind) + " files");
    silence_opencascade_messages();
    // Otherwise unnamed shapes get their type ("SOLID", "COMPOUND") as name.
    XCAFDoc_ShapeTool::SetAutoNaming(false);
    if (kind == FileKind::step)
        if (const std::optional<std::string> fault = step_nesting_fault(path))
            return failed_load(ExitCode::input_corrupt, "STEP file \"" + path + "\" is damaged: " + *fault);
    if (kind == FileKind::iges)
        if (const std::optional<std::string> fault = iges_terminate_fault(path))
            return failed_load(ExitCode::input_corrupt, "IGES file \"" + path + "\" is damaged: " + *fault);
    ExchangeLoad load;
    // A refusal by run_reader comes back through `load`; a text from the guard means that the run
    // itself broke off. In that case whatever `load` holds is dropped and a fresh failure is
    // returned in its place.
    const std::optional<std::string> failure = run_with_engine_guard([&] {
        if (kind == FileKind::step) {
            STEPCAFControl_Reader reader;
            load = run_reader(reader, path, "STEP");
        } else {
            IGESControl_Controller::Init();
            IGESCAFControl_Reader reader;
            load = run_reader(reader, path, "IGES");
        }
    });
    if (failure)
        return failed_load(ExitCode::input_corrupt, "the reader failed on \"" + path + "\": " + *failure);
    return load;
}

namespace {

std::string shape_title(const std::string& name) { return name.empty() ? "an unnamed shape" : "\"" + name + "\""; }

using FaceColourMap = NCollection_DataMap<TopoDS_Shape, RgbColour, TopTools_ShapeMapHasher>;

// Nested assemblies deeper than this are taken as a reference cycle in a
// damaged file.
constexpr int deepest_assembly = 64;

// Serves for a single run: visit goes down the assemblies, add_bodies handles the leaves, and both
// append to the caller's result in the order of the walk. A part placed by three instances is
// visited three times and gives its bodies three times.
class AssemblyFlattener {
public:
    // `out` is kept by reference and must outlive the flattener.
    AssemblyFlattener(const ExchangeDocument& document, FlattenResult& out)
        : shapes_(XCAFDoc_DocumentTool::ShapeTool(document.data().document->Main())),
          colours_(XCAFDoc_DocumentTool::ColorTool(document.data().document->Main())), out_(out)
    {}

    void run()
    {
        // Free shapes are those no assembly refers to, so parts used as components are reached
        // through their assemblies and not a second time from here.
        TDF_LabelSequence free_shapes;
        shapes_->GetFreeShapes(free_shapes);
        for (const TDF_Label& label : free_shapes)
            visit(label, TDF_Label(), TopLoc_Location(), std::nullopt, 0);
    }

private:
    // A surface colour goes before a general one; a colour set for curves alone is not looked at.
    // A null label, as a free shape's instance is, has no colour.
    std::optional<RgbColour> colour_of(const TDF_Label& label) const
    {
        if (label.IsNull())
            return std::nullopt;
        Quantity_Color colour;
        if (colours_->GetColor(label, XCAFDoc_ColorSurf, colour) || colours_->GetColor(label, XCAFDoc_ColorGen, colour))
            return RgbColour{colour.Red(), colour.Green(), colour.Blue()};
        return std::nullopt;
    }

    // `instance` is the component label that placed `prototype` (null for a
    // free shape); `placement` is the product of all placements above.
    void visit(const TDF_Label& prototype, const TDF_Label& instance, const TopLoc_Location& placement,
               std::optional<RgbColour> inherited, int depth)
    {
        // The nearest colour wins: a red instance of a blue part in a green assembly gives red,
        // without the red it gives blue, and with neither it gives green.
        std::optional<RgbColour> colour = colour_of(instance);
        if (!colour)
            colour = colour_of(prototype);
        if (!colour)
            colour = inherited;

        if (XCAFDoc_ShapeTool::IsAssembly(prototype)) {
            // Free shapes are at depth 0, so assemblies at depths 0 to 63 are opened and one at 64
            // is left out with a note. Without the limit a cycle would recurse until the stack ran
            // out. A plain part at depth 64 is still taken.
            if (depth >= deepest_assembly) {
                out_.notes.push_back("assembly nesting deeper than " + std::to_string(deepest_assembly) +
                                     " levels left out");
                return;
            }
            TDF_LabelSequence components;
            XCAFDoc_ShapeTool::GetComponents(prototype, components);
            out_.notes.push_back("assembly " + shape_title(label_name(prototype)) +
                                 " flattened: " + std::to_string(components.Length()) + " instances");
            for (const TDF_Label& component : components) {
                TDF_Label referred;
                // A component that refers to no shape is passed over, though the count in the note
                // above includes it.
                if (!XCAFDoc_ShapeTool::GetReferredShape(component, referred))
                    continue;
                // The component's own location stands on the right, so it acts first and the outer
                // placements after it: a part at x = 10 in an assembly placed at x = 100 lands at
                // x = 110. Swapping the factors would go wrong as soon as a rotation is involved.
                visit(referred, component, placement * XCAFDoc_ShapeTool::GetLocation(component), colour, depth + 1);
            }
            return;
        }
        // For names the prototype goes before the instance, the reverse of the order for colours.
        std::string name = label_name(prototype);
        if (name.empty())
            name = label_name(instance);
        add_bodies(XCAFDoc_ShapeTool::GetShape(prototype), prototype, placement, name, colour);
    }

    // Colours set on parts of the prototype, spread over the faces below them: a coloured shell of
    // six faces gives six entries. Where two coloured labels cover the same face, the later one
    // replaces the earlier. Keys match by geometry and location but not by orientation, so a
    // reversed face is still found.
    FaceColourMap face_colours_of(const TDF_Label& prototype) const
    {
        FaceColourMap map;
        TDF_LabelSequence sub_labels;
        XCAFDoc_ShapeTool::GetSubShapes(prototype, sub_labels);
        for (const TDF_Label& sub : sub_labels) {
            const std::optional<RgbColour> colour = colour_of(sub);
            if (!colour)
                continue;
            for (TopExp_Explorer e(XCAFDoc_ShapeTool::GetShape(sub), TopAbs_FACE); e.More(); e.Next())
                map.Bind(e.Current(), *colour);
        }
        return map;
    }

    // Takes the shape by value because healing may put another in its place. Colours are looked up
    // while the faces are still where the prototype has them; the placement comes last.
    void add_bodies(TopoDS_Shape shape, const TDF_Label& prototype, const TopLoc_Location& placement,
                    const std::string& name, const std::optional<RgbColour>& colour)
    {
        if (shape.IsNull())
            return;
        FaceColourMap face_colours = face_colours_of(prototype);
        if (LooseFaceHealing::needed(shape)) {
            LooseFaceHealing healing(shape);
            // Healing can replace faces, and the old ones would no longer be found in the healed
            // shape, so each colour is moved to the face that took its face's place.
            FaceColourMap moved_colours;
            for (FaceColourMap::Iterator it(face_colours); it.More(); it.Next())
                moved_colours.Bind(healing.face_after(TopoDS::Face(it.Key())), it.Value());
            face_colours = moved_colours;
            shape = healing.result();
            if (healing.surfaces_made_analytic() > 0)
                out_.notes.push_back(std::to_string(healing.surfaces_made_analytic()) + " swept surfaces of " +
                                     shape_title(name) + " made analytic");
            if (healing.solids_made() > 0)
                out_.notes.push_back("loose faces of " + shape_title(name) + " sewn into " +
                                     std::to_string(healing.solids_made()) + " solid(s)");
        }
        for (const TopoDS_Shape& piece : pieces_of(shape)) {
            TranslatedBody body;
            body.name = name;
            body.colour = colour;
            // The map numbers distinct faces from 1, while `face_colours` counts from 0: the third
            // face has key 2. The writer goes through the faces the same way and adds the 1 back,
            // so both sides must keep the same traversal.
            TopTools_IndexedMapOfShape faces;
            TopExp::MapShapes(piece, TopAbs_FACE, faces);
            for (int i = 1; i <= faces.Extent(); ++i)
                if (const RgbColour* c = face_colours.Seek(faces(i)))
                    body.face_colours[i - 1] = *c;
            // Needs the finished colour map, as it compares its size with the number of faces.
            lift_shared_face_colour(body, faces.Extent());
            // Moving changes the location and so the identity of the faces, but not their order:
            // the indices stay good, whereas a lookup by face after this would miss.
            body.shape = ShapeHandle(piece.Moved(placement));
            out_.bodies.push_back(std::move(body));
        }
    }

    static bool same_colour(const RgbColour& a, const RgbColour& b)
    {
        // Components run from 0 to 1, so this takes up rounding noise yet is far below one step of
        // an 8-bit colour, about 0.004.
        constexpr double tolerance = 1e-6;
        return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
               std::abs(a.blue - b.blue) <= tolerance;
    }

    // Some writers (IGES ones above all) colour every face and not the body.
    // The body then takes the colour most of its faces share, and only the
    // faces of another colour keep their own, as a SAT body would hold them.
    static void lift_shared_face_colour(TranslatedBody& body, int face_count)
    {
        // Every face must have a colour. With five of six coloured, a body colour would also fall
        // on the sixth, which the file left without one.
        if (body.colour || face_count == 0 || static_cast<int>(body.face_colours.size()) != face_count)
            return;
        const RgbColour* most_shared = nullptr;
        std::size_t most_faces = 0;
        for (const auto& [index, colour] : body.face_colours) {
            const auto sharing = static_cast<std::size_t>(
                std::count_if(body.face_colours.begin(), body.face_colours.end(),
                              [&colour = colour](const auto& other) { return same_colour(other.second, colour); }));
            // Strictly greater, so on a tie the colour met first stays: with three red and three
            // blue faces, the colour of face 0 wins. With four red and two blue, the body turns
            // red and two blue entries remain.
            if (sharing > most_faces) {
                most_faces = sharing;
                most_shared = &colour;
            }
        }
        // A copy, because `most_shared` points into the map and the erase below removes the very
        // entry it points to.
        const RgbColour shared = *most_shared;
        body.colour = shared;
        std::erase_if(body.face_colours, [&](const auto& entry) { return same_colour(entry.second, shared); });
    }

    // Solids, then shells outside solids, faces outside shells and wires
    // outside faces; loose edges go together into one wire body.
    static std::vector<TopoDS_Shape> pieces_of(const TopoDS_Shape& shape)
    {
        // The second type given to an explorer is the one it does not enter, which keeps a face of
        // a solid from coming up again as a loose face. A solid with one stray face beside it
        // gives two pieces, the solid first.
        std::vector<TopoDS_Shape> pieces;
        for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next())
            pieces.push_back(e.Current());
        for (TopExp_Explorer e(shape, TopAbs_SHELL, TopAbs_SOLID); e.More(); e.Next())
            pieces.push_back(e.Current());
        for (TopExp_Explorer e(shape, TopAbs_FACE, TopAbs_SHELL); e.More(); e.Next())
            pieces.push_back(e.Current());
        for (TopExp_Explorer e(shape, TopAbs_WIRE, TopAbs_FACE); e.More(); e.Next())
            pieces.push_back(e.Current());
        BRep_Builder builder;
        TopoDS_Compound loose_edges;
        builder.MakeCompound(loose_edges);
        bool any_loose_edge = false;
        for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_WIRE); e.More(); e.Next()) {
            builder.Add(loose_edges, e.Current());
            any_loose_edge = true;
        }
        // Without this test a shape with no edges at all would yield an empty body.
        if (any_loose_edge)
            pieces.push_back(loose_edges);
        return pieces;
    }

    Handle(XCAFDoc_ShapeTool) shapes_;
    Handle(XCAFDoc_ColorTool) colours_;
    FlattenResult& out_;
};

}  // namespace

// The document is only read, so it can be flattened again with the same outcome.
FlattenResult flatten_to_bodies(const ExchangeDocument& document)
{
    FlattenResult result;
    AssemblyFlattener(document, result).run();
    return result;
}
