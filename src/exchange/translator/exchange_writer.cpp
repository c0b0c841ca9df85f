#include "exchange/translator/exchange_writer.h"

#include "exchange/translator/occt_messages.h"
#include "exchange/translator/occt_text.h"

#include <APIHeaderSection_MakeHeader.hxx>
#include <IGESCAFControl_Writer.hxx>
#include <IGESControl_Controller.hxx>
#include <Interface_Static.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_StepModel.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The engine's writers answer only that the file could not be written; the
// system's reason is what the user can act on (a full disk, a read-only
// folder). errno as the writer left it, else what opening the file for
// writing says, else the free space.
std::string write_failure_cause(const std::string& path, int error_number)
{
    if (error_number != 0)
        return std::strerror(error_number);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0)
        return std::strerror(ENOSPC);
    return "the system gave no reason";
}

Quantity_Color occt_colour(const RgbColour& c) { return Quantity_Color(c.red, c.green, c.blue, Quantity_TOC_RGB); }

// The document closes when the run ends, whichever way it ends.
class ScratchDocument {
public:
    ScratchDocument() { XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document_); }
    ~ScratchDocument()
    {
        if (!document_.IsNull() && document_->IsOpened())
            XCAFApp_Application::GetApplication()->Close(document_);
    }
    ScratchDocument(const ScratchDocument&) = delete;
    ScratchDocument& operator=(const ScratchDocument&) = delete;
    const Handle(TDocStd_Document) & get() const { return document_; }

private:
    Handle(TDocStd_Document) document_;
};

void fill_document(const Handle(TDocStd_Document) & document, const std::vector<TranslatedBody>& bodies)
{
    Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(document->Main());
    for (const TranslatedBody& body : bodies) {
        if (body.shape.is_null())
            continue;
        const TopoDS_Shape& shape = body.shape.get();
        const TDF_Label label = shapes->AddShape(shape, false);
        if (!body.name.empty())
            TDataStd_Name::Set(label, TCollection_ExtendedString(body.name.c_str(), true));
        if (body.colour)
            colours->SetColor(label, occt_colour(*body.colour), XCAFDoc_ColorSurf);
        if (body.face_colours.empty())
            continue;
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        for (const auto& [index, colour] : body.face_colours) {
            if (index < 0 || index >= faces.Extent())
                continue;
            const TDF_Label face_label = shapes->AddSubShape(label, faces(index + 1));
            if (!face_label.IsNull())
                colours->SetColor(face_label, occt_colour(colour), XCAFDoc_ColorSurf);
        }
    }
}

ExchangeWriteResult write_failed(std::string message) { return ExchangeWriteResult{false, std::move(message)}; }

// The file header names this system as the one the data came from, so a
// reader of the file can tell where it was made.
void name_originating_system(STEPCAFControl_Writer& writer)
{
    APIHeaderSection_MakeHeader header(writer.ChangeWriter().Model());
    header.SetOriginatingSystem(new TCollection_HAsciiString("Korvane"));
}

ExchangeWriteResult write_step(const Handle(TDocStd_Document) & document, const std::string& path, StepSchema schema)
{
    // The writer's constructor makes the file header from the parameters, so
    // they are set before it (and every time: they are process-wide).
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("write.step.schema", schema == StepSchema::ap214 ? "AP214IS" : "AP203");
    Interface_Static::SetCVal("write.step.unit", "MM");
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    STEPCAFControl_Writer writer;
    writer.SetColorMode(true);
    writer.SetNameMode(true);
    if (!writer.Transfer(document, STEPControl_AsIs))
        return write_failed("the bodies could not be converted to STEP entities");
    name_originating_system(writer);
    errno = 0;
    if (writer.Write(path.c_str()) != IFSelect_RetDone) {
        const int error_number = errno;
        return write_failed("the STEP file \"" + path +
                            "\" could not be written: " + write_failure_cause(path, error_number));
    }
    return ExchangeWriteResult{true, {}};
}

ExchangeWriteResult write_iges(const Handle(TDocStd_Document) & document, const std::string& path)
{
    // As for STEP, the writer reads the parameters when it is made.
    IGESControl_Controller::Init();
    Interface_Static::SetCVal("write.iges.unit", "MM");
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    Interface_Static::SetIVal("write.iges.brep.mode", 1);
    IGESCAFControl_Writer writer;
    writer.SetColorMode(true);
    writer.SetNameMode(true);
    if (!writer.Transfer(document))
        return write_failed("the bodies could not be converted to IGES entities");
    errno = 0;
    if (!writer.Write(path.c_str())) {
        const int error_number = errno;
        return write_failed("the IGES file \"" + path +
                            "\" could not be written: " + write_failure_cause(path, error_number));
    }
    return ExchangeWriteResult{true, {}};
}

}  // namespace

ExchangeWriteResult write_exchange_file(const std::vector<TranslatedBody>& bodies, const std::string& path,
                                        FileKind kind, StepSchema schema)
{
    silence_opencascade_messages();
    // Unnamed bodies stay unnamed rather than being named after their type.
    XCAFDoc_ShapeTool::SetAutoNaming(false);
    try {
        ScratchDocument document;
        fill_document(document.get(), bodies);
        if (kind == FileKind::step)
            return write_step(document.get(), path, schema);
        if (kind == FileKind::iges)
            return write_iges(document.get(), path);
    } catch (const Standard_Failure& failure) {
        return write_failed("the writer failed: " + failure_text(failure));
    }
    return write_failed(std::string("cannot write ") + file_kind_name(kind) + " files");
}
