#pragma once
// What the sources under src/ say about seams, read as text: which
// interfaces are reached through NeighbourSlot<...>, where a part is
// installed behind one, and the bodies of functions, so that an installer's
// calls can be followed. Comments and the contents of literals are blanked
// out first, so that only code counts.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace seams_doc {

// A place in a file below src/, its line counted from 1.
struct Place {
    std::string file;
    int line = 0;
};

std::string describe(const Place& place);

// An install of a part behind a seam that does not put back an earlier one
// (a scoped override keeps the previous part and restores it: not counted).
struct InstallSite {
    std::string interface_name;  // the interface's own name, without namespaces
    Place place;
    std::size_t offset = 0;  // in the file's code text
};

struct FunctionBody {
    std::string file;
    std::size_t begin = 0;  // the opening brace, in the file's code text
    std::size_t end = 0;    // one past the closing brace
};

class SourceSeams {
public:
    explicit SourceSeams(const std::filesystem::path& src);

    // Every interface, by its own name, with the first place that uses it.
    const std::map<std::string, Place>& interfaces() const { return interfaces_; }
    const std::vector<InstallSite>& installs() const { return installs_; }
    // The code text of a file below src/ (empty for an unknown file).
    const std::string& code(const std::string& file) const;
    // Every definition in a .cpp file of a function of that name (its last
    // name component).
    std::vector<FunctionBody> definitions(const std::string& name) const;
    // Whether the text between begin and end calls a function of that name.
    bool calls(const std::string& file, std::size_t begin, std::size_t end, const std::string& name) const;
    // Whether the file defines the class (or struct) of that qualified name
    // in that namespace ("options::MaterialsService": MaterialsService in
    // namespace options; "ShellNeighbour": in the global namespace).
    bool defines_class(const std::string& file, const std::string& qualified) const;

private:
    // Fills interfaces_; answers the aliases of slots ("FormedPunchBodiesSlot"
    // gives "FormedPunchBodies").
    std::map<std::string, std::string> read_interfaces();
    void read_installs(const std::string& file, const std::string& code,
                       const std::map<std::string, std::string>& aliases);

    std::map<std::string, std::string> code_;
    std::map<std::string, Place> interfaces_;
    std::vector<InstallSite> installs_;
    std::multimap<std::string, FunctionBody> functions_;
};

// The text without the blanks around it.
std::string trimmed(std::string_view text);

// The name's last component: "options::MaterialsService" gives
// "MaterialsService".
std::string own_name(const std::string& qualified);

}  // namespace seams_doc
