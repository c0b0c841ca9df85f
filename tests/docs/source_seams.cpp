/*
 * Searches C++ sources as text, without a parser. The constructor first stores every .h and .cpp
 * file with its comments and literals blanked one character for one, so an offset or line number
 * means the same in the stored text as in the source. It then collects interfaces and slot aliases
 * from all files before it looks for installs, because an alias may be declared in one file and
 * used in another. Function bodies from .cpp files are indexed by their last name component, and
 * the query methods search the same stored text. Several matches depend on layout, such as a
 * definition starting in the first column.
 */
#include "source_seams.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string_view>
#include <set>
#include <sstream>
#include <utility>

namespace seams_doc {
namespace {

// The mechanism itself: its template parameter is no interface.
constexpr const char* mechanism_file = "platform/services/neighbour_slot.h";
// Ends in '<', so a match's offset plus slot.size() - 1 is the angle bracket that slot_argument
// expects.
constexpr std::string_view slot = "NeighbourSlot<";

bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The source with comments and the contents of string and character
// literals turned into spaces; line breaks and offsets stay.
std::string code_text(const std::string& source)
{
    std::string code = source;
    const std::size_t n = source.size();
    // Accepts an end beyond the text, which the literal branch below can produce, and leaves line
    // breaks alone so that line_of stays right.
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < n; ++k)
            if (code[k] != '\n')
                code[k] = ' ';
    };
    for (std::size_t i = 0; i < n;) {
        const char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            const std::size_t end = source.find('\n', i);
            blank(i, end == std::string::npos ? n : end);
            i = end == std::string::npos ? n : end;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            const std::size_t end = source.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? n : end + 2;
            blank(i, stop);
            // The R must start a word or follow the last letter of an encoding prefix (u8, u, U,
            // L); otherwise it is the end of a longer name before an ordinary string.
            i = stop;
        } else if (c == 'R' && i + 1 < n && source[i + 1] == '"' && (i == 0 || !is_name_char(source[i - 1]) ||
                                                                      source[i - 1] == '8' || source[i - 1] == 'u' ||
                                                                      source[i - 1] == 'U' || source[i - 1] == 'L')) {
            // A raw string: R"delimiter( ... )delimiter".
            const std::size_t open = source.find('(', i + 2);
            // For R"x(a)x" the end to look for is )x", so quotes, backslashes and brackets inside
            // the text do not end the literal.
            const std::string close = ")" + source.substr(i + 2, open - (i + 2)) + "\"";
            const std::size_t end = source.find(close, open);
            const std::size_t stop = end == std::string::npos ? n : end + close.size();
            blank(i + 2, stop - 1);
            i = stop;
        } else if (c == '"' || c == '\'') {
            std::size_t k = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not close the
            // literal. The scan also stops at the line's end, so a quote without a partner blanks
            // no more than the rest of its line.
            while (k < n && source[k] != c && source[k] != '\n')
                k += source[k] == '\\' ? 2 : 1;
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return code;
}

// The offset one past the bracket that closes the one at open.
std::size_t past_closing(const std::string& code, std::size_t open)
{
    // Counts only the bracket kind found at `open`: for "(a(b)c)" and open 0 the depth returns to
    // 0 at index 6 and the answer is 7. Brackets inside literals cannot upset the count because
    // they are already blanked. Without a closing bracket the answer is the size of the text.
    const char opening = code[open];
    const char closing = opening == '(' ? ')' : opening == '{' ? '}' : '>';
    int depth = 0;
    for (std::size_t k = open; k < code.size(); ++k) {
        if (code[k] == opening)
            ++depth;
        else if (code[k] == closing && --depth == 0)
            return k + 1;
    }
    return code.size();
}

std::size_t skip_spaces(const std::string& code, std::size_t at)
{
    while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at])) != 0)
        ++at;
    return at;
}

// The qualified name that ends right before `end` (spaces allowed in between).
std::string name_before(const std::string& code, std::size_t end)
{
    while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])) != 0)
        --end;
    std::size_t begin = end;
    // Colons and the tilde belong to the name, so "void a::B::f" gives "a::B::f". The result is
    // empty when the character before `end` is none of these.
    while (begin > 0 && (is_name_char(code[begin - 1]) || code[begin - 1] == ':' || code[begin - 1] == '~'))
        --begin;
    return code.substr(begin, end - begin);
}

int line_of(const std::string& code, std::size_t offset)
{
    return 1 + static_cast<int>(std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The names of the single template parameters declared in the file
// ("template <class Seam>"): NeighbourSlot<Seam> there names no interface.
std::set<std::string> template_parameters(const std::string& code)
{
    std::set<std::string> names;
    for (std::size_t at = code.find("template"); at != std::string::npos; at = code.find("template", at + 1)) {
        std::size_t k = skip_spaces(code, at + 8);
        if (k >= code.size() || code[k] != '<')
            continue;
        // Takes the text between the angle brackets: one past the closing one, less the opening
        // one's offset, less 2 for the brackets themselves.
        std::istringstream words(code.substr(k + 1, past_closing(code, k) - k - 2));
        std::string kind;
        std::string name;
        // Reads just the first two words. "class Seam" gives "Seam", while "class A, class B"
        // gives "A," with its comma, which equals no slot argument.
        if (words >> kind >> name && (kind == "class" || kind == "typename"))
            names.insert(name);
    }
    return names;
}

// The interface named at the slot's '<' (leading "::" dropped); empty when
// the text there is no plain name.
std::string slot_argument(const std::string& code, std::size_t open_angle, std::size_t* past = nullptr)
{
    // Stops at the nearest '>', so "<Box<int>>" yields "Box<int", which fails the character test
    // below and gives an empty name.
    const std::size_t close = code.find('>', open_angle);
    if (close == std::string::npos)
        return {};
    std::string name = trimmed(std::string_view(code).substr(open_angle + 1, close - open_angle - 1));
    if (name.rfind("::", 0) == 0)
        name.erase(0, 2);
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return is_name_char(c) || c == ':'; }))
        return {};
    // Written on success alone; callers preset it to 0 and test the name before or together with
    // it.
    if (past != nullptr)
        *past = close + 1;
    return name;
}

// A call's argument text, when a '(' follows at `at` (spaces allowed).
bool call_argument(const std::string& code, std::size_t at, std::string& argument, std::size_t& open)
{
    open = skip_spaces(code, at);
    if (open >= code.size() || code[open] != '(')
        return false;
    // The whole text between the matching parentheses, commas included: "(make(a, b))" gives
    // "make(a, b)". `argument` keeps its old value when no '(' follows.
    argument = trimmed(std::string_view(code).substr(open + 1, past_closing(code, open) - open - 2));
    return true;
}

// Where `start` begins an expression whose value is kept ("previous_(...)",
// "x = ...", "return ..."): the variable that keeps it, or "return".
std::string keeper_of(const std::string& code, std::size_t start)
{
    std::size_t k = start;
    while (k > 0 && std::isspace(static_cast<unsigned char>(code[k - 1])) != 0)
        --k;
    if (k == 0)
        return {};
    // A '(' in front covers a member initialiser: in "previous_(NeighbourSlot<I>::install(p))" the
    // keeper is "previous_". An '=' counts when it is an assignment; the character before it rules
    // out ==, !=, <= and >=.
    const char before = code[k - 1];
    if (before == '(' || (before == '=' && (k < 2 || std::string("=!<>").find(code[k - 2]) == std::string::npos)))
        return name_before(code, k - 1);
    if (name_before(code, k) == "return")
        return "return";
    return {};
}

// A function defined on the line that starts at `line`: the line begins at
// the first column and its first parenthesis is followed by a body.
std::optional<std::pair<std::string, FunctionBody>> definition_at(const std::string& file, const std::string& code,
                                                                  std::size_t line)
{
    // Indented lines are never definitions here, which keeps out statements inside bodies and
    // members defined inside an indented class.
    if (line >= code.size() || !is_name_char(code[line]))
        return std::nullopt;
    const std::size_t line_end = std::min(code.find('\n', line), code.size());
    const std::size_t open = code.find('(', line);
    // Also covers a line with no '(' after it at all, since npos is larger than any offset. The
    // parameter list itself may run on over further lines.
    if (open >= line_end)
        return std::nullopt;
    const std::string name = own_name(name_before(code, open));
    if (name.empty() || name == "return" || name.rfind("operator", 0) == 0)
        return std::nullopt;
    std::size_t k = skip_spaces(code, past_closing(code, open));
    // Each word is skipped at most once and in this order, so "const noexcept" is passed over as a
    // whole.
    for (const std::string_view word : {"const", "override", "noexcept", "final"})
        if (code.compare(k, word.size(), word) == 0)
            k = skip_spaces(code, k + word.size());
    // A ';' here means a mere declaration. A constructor with an initialiser list has ':' here and
    // is not taken as a definition either.
    if (k >= code.size() || code[k] != '{')
        return std::nullopt;
    return std::make_pair(name, FunctionBody{file, k, past_closing(code, k)});
}

// The namespace open at the offset ("a::b"; empty for the global one).
std::string namespace_at(const std::string& code, std::size_t offset)
{
    // `depth` is the brace depth inside the namespace, so its closing brace is the one met while
    // the running depth equals it.
    struct Open {
        std::string name;
        int depth;
    };
    std::vector<Open> open;
    int depth = 0;
    for (std::size_t k = 0; k < offset; ++k) {
        if (code[k] == '{') {
            ++depth;
        } else if (code[k] == '}') {
            if (!open.empty() && open.back().depth == depth)
                open.pop_back();
            --depth;
        } else if (code.compare(k, 9, "namespace") == 0 && (k == 0 || !is_name_char(code[k - 1])) &&
                   !is_name_char(code[k + 9])) {
            // An alias ("namespace x = y;") or a using directive reaches '=' or ';' before any '{'
            // and opens nothing.
            const std::size_t brace = code.find_first_of("{;=", k);
            if (brace == std::string::npos || code[brace] != '{')
                continue;
            // For "namespace a { namespace b {" this stores a at depth 1 and b at depth 2, giving
            // "a::b". A name written as "a::b" becomes a single entry.
            open.push_back({trimmed(std::string_view(code).substr(k + 9, brace - k - 9)), depth + 1});
            depth += 1;
            // The loop's own step moves past this brace; its depth is already counted above, and
            // visiting it again would count it twice.
            k = brace;
        }
    }
    std::string name;
    // Unnamed namespaces are tracked for the brace count but add nothing to the name.
    for (const Open& o : open)
        if (!o.name.empty())
            name += (name.empty() ? "" : "::") + o.name;
    return name;
}

// One possible install. The three spellings (slot, alias, helper) are all reduced to this form, so
// that the later steps of read_installs treat them alike.
struct Expression {
    std::string interface_name;  // as written
    std::size_t start = 0;       // where the expression begins
    std::size_t after = 0;       // right after the name, where the '(' is
};

}  // namespace

std::string describe(const Place& place) { return "src/" + place.file + ":" + std::to_string(place.line); }

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string own_name(const std::string& qualified)
{
    const std::size_t colons = qualified.rfind("::");
    return colons == std::string::npos ? qualified : qualified.substr(colons + 2);
}

SourceSeams::SourceSeams(const std::filesystem::path& src)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        // Keys are relative to `src` with forward slashes on every platform, which the comparison
        // with mechanism_file needs.
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
            files.push_back(entry.path().lexically_relative(src).generic_string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::ifstream in(src / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        code_[file] = code_text(text.str());
    }
    const std::map<std::string, std::string> aliases = read_interfaces();
    // The map is walked in path order, so the installs come out in the same order on each run.
    for (const auto& [file, code] : code_) {
        if (file != mechanism_file)
            read_installs(file, code, aliases);
        // The size test keeps the position given to compare in range. The inner loop steps from
        // line start to line start; after the last line `line` is size + 1 and it ends. The
        // multimap keeps overloads and equal names from several files side by side.
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".cpp") == 0)
            for (std::size_t line = 0; line < code.size(); line = std::min(code.find('\n', line), code.size()) + 1)
                if (const std::optional<std::pair<std::string, FunctionBody>> found = definition_at(file, code, line))
                    functions_.insert(*found);
    }
}

std::map<std::string, std::string> SourceSeams::read_interfaces()
{
    std::map<std::string, std::string> aliases;
    for (const auto& [file, code] : code_) {
        if (file == mechanism_file)
            continue;
        const std::set<std::string> parameters = template_parameters(code);
        for (std::size_t at = code.find(slot); at != std::string::npos; at = code.find(slot, at + 1)) {
            // The match is the tail of a longer name and not the slot itself.
            if (at > 0 && is_name_char(code[at - 1]))
                continue;
            const std::string name = slot_argument(code, at + slot.size() - 1);
            if (name.empty() || parameters.count(name) != 0)
                continue;
            // emplace keeps an existing entry, so the first file in path order and the first match
            // in it win. The key has no namespace, so interfaces that differ only in their
            // namespace share one entry.
            interfaces_.emplace(own_name(name), Place{file, line_of(code, at)});
            // "using Alias = NeighbourSlot<I>".
            std::size_t k = at;
            while (k > 0 && std::isspace(static_cast<unsigned char>(code[k - 1])) != 0)
                --k;
            // On the first line rfind gives npos, and adding 1 wraps it to 0, the right start.
            const std::size_t line_start = code.rfind('\n', at) + 1;
            // "using" must stand on the same line as the slot. "using PartSlot =
            // NeighbourSlot<a::Part>;" stores "PartSlot" with "a::Part", still qualified.
            if (k > 0 && code[k - 1] == '=' && code.find("using", line_start) < k)
                aliases[name_before(code, k - 1)] = name;
        }
    }
    return aliases;
}

// Works in three steps: gather every expression that may install something, find the variables
// that keep a previous part, then record the expressions that are neither kept, nor restoring, nor
// clearing the slot with nullptr.
void SourceSeams::read_installs(const std::string& file, const std::string& code,
                                const std::map<std::string, std::string>& aliases)
{
    const std::set<std::string> parameters = template_parameters(code);
    std::vector<Expression> expressions;
    // NeighbourSlot<I>::install( and Alias::install(.
    for (std::size_t at = code.find("::install"); at != std::string::npos; at = code.find("::install", at + 1)) {
        // 9 is the length of "::install". A name character right after it means a longer name,
        // such as "::install_neighbour".
        if (at == 0 || (at + 9 < code.size() && is_name_char(code[at + 9])))
            continue;
        if (code[at - 1] == '>') {
            const std::size_t open_angle = code.rfind(slot, at);
            if (open_angle == std::string::npos || open_angle + slot.size() > at)
                continue;
            std::size_t past = 0;
            const std::string name = slot_argument(code, open_angle + slot.size() - 1, &past);
            // `past == at` makes sure that the slot's own '>' stands directly before "::install";
            // otherwise the bracket belongs to another template that merely follows a slot in the
            // text.
            if (!name.empty() && past == at && parameters.count(name) == 0)
                expressions.push_back({name, open_angle, at + 9});
        } else {
            const std::string alias = name_before(code, at);
            // Looked up by its last component, so a qualified alias such as "ns::PartSlot" is
            // found too, while `start` still points at the beginning of the qualification.
            if (const auto found = aliases.find(own_name(alias)); found != aliases.end())
                expressions.push_back({found->second, at - alias.size(), at + 9});
        }
    }
    // helper<I>( for the file's own templates that install their parameter's
    // seam ("put<Seam>(part)"), and install_neighbour<I>(.
    std::set<std::string> helpers = {"install_neighbour"};
    // With "template <class Seam> void put(Seam* part) { NeighbourSlot<Seam>::install(part); }" in
    // the file, "put" becomes a helper, and "put<Door>(x)" below then counts as an install of
    // Door.
    for (const std::string& parameter : parameters) {
        const std::string inside = "NeighbourSlot<" + parameter + ">::install";
        for (std::size_t at = code.find(inside); at != std::string::npos; at = code.find(inside, at + 1)) {
            std::string argument;
            std::size_t open = 0;
            // A template that only clears the slot installs no part and is no helper.
            if (!call_argument(code, at + inside.size(), argument, open) || argument == "nullptr")
                continue;
            // The template function around it: the name before the first
            // '(' after its "template <class parameter>".
            const std::size_t header = code.rfind("template", at);
            if (header == std::string::npos)
                continue;
            const std::size_t name_end = code.find('(', header);
            // The first '(' after the template header must come before the install, as a
            // function's parameter list does.
            if (name_end < at)
                helpers.insert(own_name(name_before(code, name_end)));
        }
    }
    for (const std::string& helper : helpers) {
        const std::string call = helper + "<";
        for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
            // Skips longer names that end in the helper's name, and calls qualified with "::".
            if (at > 0 && (is_name_char(code[at - 1]) || code[at - 1] == ':'))
                continue;
            std::size_t past = 0;
            const std::string name = slot_argument(code, at + helper.size(), &past);
            // A template parameter as argument means a call from inside another template, which
            // names no interface.
            if (!name.empty() && parameters.count(name) == 0)
                expressions.push_back({name, at, past});
        }
    }

    // Scoped overrides keep the previous part and put it back later: neither
    // the install that returns it nor the one that puts it back counts.
    std::set<std::string> keepers;
    // Goes through the whole file before any install is judged, because the code that restores a
    // part may stand above the code that keeps it.
    for (const Expression& e : expressions) {
        const std::string keeper = keeper_of(code, e.start);
        if (!keeper.empty())
            keepers.insert(keeper);
    }
    for (const Expression& e : expressions) {
        std::string argument;
        std::size_t open = 0;
        // With "previous_(NeighbourSlot<I>::install(&part))" in a constructor and
        // "NeighbourSlot<I>::install(previous_)" in the destructor, the first has a keeper and the
        // second has a keeper as its argument, so both are dropped.
        if (!call_argument(code, e.after, argument, open) || argument == "nullptr" ||
            !keeper_of(code, e.start).empty() || keepers.count(argument) != 0)
            continue;
        installs_.push_back({own_name(e.interface_name), Place{file, line_of(code, e.start)}, e.start});
    }
}

const std::string& SourceSeams::code(const std::string& file) const
{
    // Static, so that the reference returned for an unknown file stays valid after the call.
    static const std::string none;
    const auto found = code_.find(file);
    return found != code_.end() ? found->second : none;
}

std::vector<FunctionBody> SourceSeams::definitions(const std::string& name) const
{
    std::vector<FunctionBody> bodies;
    // Any qualification in `name` is dropped, so same-named functions of all classes and
    // namespaces are returned.
    const auto [first, last] = functions_.equal_range(own_name(name));
    for (auto it = first; it != last; ++it)
        bodies.push_back(it->second);
    return bodies;
}

bool SourceSeams::calls(const std::string& file, std::size_t begin, std::size_t end, const std::string& name) const
{
    const std::string& text = code(file);
    const std::string wanted = own_name(name);
    // An unknown file has empty text, for which the answer is false.
    end = std::min(end, text.size());
    for (std::size_t at = text.find(wanted, begin); at != std::string::npos && at < end;
         at = text.find(wanted, at + 1)) {
        if (at > 0 && is_name_char(text[at - 1]))
            continue;
        const std::size_t after = skip_spaces(text, at + wanted.size());
        // Any use of the name before a '(' matches, whatever object or namespace stands in front,
        // and a declaration looks the same as a call. The range should therefore be the inside of
        // a body, as FunctionBody gives it.
        if (after < text.size() && text[after] == '(')
            return true;
    }
    return false;
}

bool SourceSeams::defines_class(const std::string& file, const std::string& qualified) const
{
    const std::string& text = code(file);
    const std::string name = own_name(qualified);
    // The 2 is for the "::": "options::MaterialsService" has 25 characters, less 16 for the name
    // and 2 leaves the 7 of "options". An unqualified name asks for the global namespace.
    const std::string wanted_namespace =
        qualified.size() > name.size() ? qualified.substr(0, qualified.size() - name.size() - 2) : std::string();
    for (const std::string_view keyword : {"class", "struct"}) {
        // Matches only when a single space separates keyword and name.
        const std::string declaration = std::string(keyword) + " " + name;
        for (std::size_t at = text.find(declaration); at != std::string::npos; at = text.find(declaration, at + 1)) {
            const std::size_t after = at + declaration.size();
            if ((at > 0 && is_name_char(text[at - 1])) || (after < text.size() && is_name_char(text[after])))
                continue;
            std::size_t k = skip_spaces(text, after);
            if (text.compare(k, 5, "final") == 0)
                k = skip_spaces(text, k + 5);
            // A '{' or the ':' of a base list marks a definition, a ';' a forward declaration. The
            // namespace is worked out last because it walks the text from its start.
            if (k < text.size() && (text[k] == '{' || text[k] == ':') && namespace_at(text, at) == wanted_namespace)
                return true;
        }
    }
    return false;
}

}  // namespace seams_doc
