// docs/seams.md cannot drift from the code: every interface reached through
// NeighbourSlot<...> in src/ has its row, every row names an interface that
// exists, and what a row says about who installs the seam is what
// shell::CompositionRoot and session::start_layers do.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "seams_table.h"
#include "source_seams.h"

namespace {

using seams_doc::Installer;
using seams_doc::InstallSite;
using seams_doc::SeamRow;
using seams_doc::SourceSeams;

// Compares two readings, the table in docs/seams.md and a scan of src/, and reports differences in
// both directions. Each is read once and shared by the tests. An installer in a row is a starting
// place with a chain of functions; following that chain gives the function bodies in which an
// install must lie for the row to be true. Differences are added as failures without stopping, so
// one run lists them together.
const std::filesystem::path source_root = KORVANE_SOURCE_ROOT;
const std::string composition_root_file = "shell/frame/composition_root.cpp";
const std::string start_layers_file = "session/start_layers.cpp";

// The scan runs on the first call and is kept for the tests that follow. Being local to the
// function, it starts only after source_root has its value.
const SourceSeams& sources()
{
    static const SourceSeams read(source_root / "src");
    return read;
}

const std::vector<SeamRow>& rows()
{
    static const std::vector<SeamRow> read = seams_doc::read_seam_rows(source_root / "docs" / "seams.md");
    return read;
}

// Gives file and line, so a failure points straight at the row.
std::string row_place(const SeamRow& row) { return "docs/seams.md:" + std::to_string(row.line); }

const std::string& file_of(Installer::Place place)
{
    return place == Installer::Place::composition_root ? composition_root_file : start_layers_file;
}

std::string name_of(Installer::Place place)
{
    return place == Installer::Place::composition_root ? "the composition root" : "start_layers";
}

// The end is exclusive: a body from 100 to 200 contains offset 100 but not 200. Offsets mean
// something only within one file, so the file is compared first.
bool within(const InstallSite& site, const seams_doc::FunctionBody& body)
{
    return site.place.file == body.file && body.begin <= site.offset && site.offset < body.end;
}

// The bodies of the installer's last function, reached from its place
// through each function in turn (the whole file of the place when it names
// none); why not, when a step is missing.
std::vector<seams_doc::FunctionBody> last_bodies(const Installer& installer, std::string& why)
{
    // Names the current caller for the messages only; the search itself uses the bodies in
    // callers.
    std::string caller = "src/" + file_of(installer.place);
    std::vector<seams_doc::FunctionBody> callers = {
        {file_of(installer.place), 0, sources().code(file_of(installer.place)).size()}};
    // For a chain of f and then g, f must be called in the file of the place, and g in a body of
    // f. Each step replaces the callers with the definitions of the function just found.
    for (const std::string& function : installer.functions) {
        // A name can have several definitions, and a call from one of them is enough.
        const bool called = std::any_of(callers.begin(), callers.end(), [&](const seams_doc::FunctionBody& body) {
            return sources().calls(body.file, body.begin, body.end, function);
        });
        if (!called) {
            why = "`" + function + "` is not called from " + caller;
            return {};
        }
        callers = sources().definitions(function);
        // An empty result comes together with a reason, so that untrue_installer() can tell a
        // broken chain from one that was followed to its end.
        if (callers.empty()) {
            why = "`" + function + "` is defined in no .cpp file under src/";
            return {};
        }
        caller = "`" + function + "`";
    }
    return callers;
}

// Why the installer does not install the interface; empty when it does.
std::string untrue_installer(const Installer& installer, const std::string& interface_name)
{
    std::string why;
    const std::vector<seams_doc::FunctionBody> bodies = last_bodies(installer, why);
    // An installer without functions yields its whole file as one body, so an empty list means a
    // broken chain and the reason has been filled in.
    if (bodies.empty())
        return why;
    for (const InstallSite& site : sources().installs())
        if (site.interface_name == interface_name &&
            std::any_of(bodies.begin(), bodies.end(), [&](const auto& body) { return within(site, body); }))
            return {};
    // Has to come before the last return, which reads the last function and needs the list not to
    // be empty.
    if (installer.functions.empty())
        return name_of(installer.place) + " installs nothing behind it in src/" + file_of(installer.place);
    return "`" + installer.functions.back() + "` installs nothing behind it";
}

// Several rows can share a name, and keeping them all lets duplicates be reported. The pointers
// refer to the list held by rows(), which lives until the program ends.
std::map<std::string, std::vector<const SeamRow*>> rows_by_interface()
{
    std::map<std::string, std::vector<const SeamRow*>> by_name;
    for (const SeamRow& row : rows())
        by_name[seams_doc::own_name(row.interface_name)].push_back(&row);
    return by_name;
}

// The lower bound guards against a scan that finds little or nothing, since the loop would then
// pass without checking much.
TEST(SeamsList, ListsEveryInterfaceOfTheSourcesInExactlyOneRow)
{
    ASSERT_GT(sources().interfaces().size(), 50u) << "the scan of src/ found too few NeighbourSlot interfaces";
    const auto by_name = rows_by_interface();
    for (const auto& [name, used_at] : sources().interfaces()) {
        const auto found = by_name.find(name);
        if (found == by_name.end()) {
            ADD_FAILURE() << "NeighbourSlot<" << name << "> (" << describe(used_at)
                          << ") has no row in docs/seams.md";
        } else if (found->second.size() > 1) {
            std::string lines;
            for (const SeamRow* row : found->second)
                lines += " " + row_place(*row);
            ADD_FAILURE() << name << " has " << found->second.size() << " rows in docs/seams.md:" << lines;
        }
    }
}

TEST(SeamsList, NamesOnlyInterfacesOfTheSourcesDeclaredInTheirHeaders)
{
    ASSERT_FALSE(rows().empty()) << "docs/seams.md holds no table whose first column is Interface";
    for (const SeamRow& row : rows()) {
        // An unreadable row is reported once and skipped, because its other columns cannot be
        // relied on.
        if (!row.unreadable.empty()) {
            ADD_FAILURE() << row_place(row) << ": the row cannot be read: " << row.unreadable;
            continue;
        }
        if (sources().interfaces().count(seams_doc::own_name(row.interface_name)) == 0)
            ADD_FAILURE() << row_place(row) << ": " << row.interface_name
                          << " is reached through no NeighbourSlot in src/";
        else if (!sources().defines_class(row.header, row.interface_name))
            ADD_FAILURE() << row_place(row) << ": src/" << row.header << " declares no class " << row.interface_name;
    }
}

// Each installer named in a row has to hold by itself; one true entry does not excuse another.
TEST(SeamsList, SaysTrulyWhoInstallsEachSeam)
{
    ASSERT_FALSE(rows().empty());
    for (const SeamRow& row : rows()) {
        const std::string name = seams_doc::own_name(row.interface_name);
        for (const Installer& installer : row.installers) {
            const std::string why = untrue_installer(installer, name);
            if (!why.empty())
                ADD_FAILURE() << row_place(row) << ": " << row.interface_name << " is said to be installed by \""
                              << row.installed_by << "\", but " << why;
        }
        // No installers means the row claims that nobody installs the seam, so one install is
        // enough to contradict it. In an unreadable row the empty list is no such claim, so that
        // row is left out here.
        if (row.installers.empty() && row.unreadable.empty())
            for (const InstallSite& site : sources().installs())
                if (site.interface_name == name)
                    ADD_FAILURE() << row_place(row) << ": " << row.interface_name
                                  << " is said to be not installed, but " << describe(site.place)
                                  << " installs it";
    }
}

// The reverse of the check above: it starts from the installs, so it also finds a second install
// site that the row of its interface does not mention.
TEST(SeamsList, AccountsForEveryInstallOfTheSources)
{
    const auto by_name = rows_by_interface();
    ASSERT_FALSE(sources().installs().empty());
    for (const InstallSite& site : sources().installs()) {
        const auto found = by_name.find(site.interface_name);
        bool accounted = false;
        if (found != by_name.end())
            for (const SeamRow* row : found->second)
                for (const Installer& installer : row->installers) {
                    // The reason is dropped here, because a broken chain is reported by the test
                    // that checks what each row says. Here it only means that this installer
                    // accounts for nothing.
                    std::string why;
                    const std::vector<seams_doc::FunctionBody> bodies = last_bodies(installer, why);
                    accounted = accounted || std::any_of(bodies.begin(), bodies.end(),
                                                         [&](const auto& body) { return within(site, body); });
                }
        if (!accounted)
            ADD_FAILURE() << describe(site.place) << " installs " << site.interface_name
                          << ", but no row of docs/seams.md says that its installer (the composition root, "
                             "start_layers, or a function called from one of them) does";
    }
}

}  // namespace
