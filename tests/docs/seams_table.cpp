/*
 * Turns the tables of a markdown file into SeamRow values, one line at a time. The first line of
 * each table decides whether the table counts and gives the column titles; later lines are split
 * into cells, which are looked up by title, so the order of the columns after the first is free.
 * Texts in backticks become names, and the "Installed by" cell is split further into installers. A
 * row that cannot be read is still returned with the reason in `unreadable`, so check that field
 * before using the others.
 */
#include "seams_table.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>

#include "source_seams.h"

namespace seams_doc {
namespace {

// The cells of a table line, split at the bars outside backticks.
std::vector<std::string> cells_of(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    bool in_code = false;
    // Starts behind the leading bar, which the caller has already checked: "| a | b |" closes "a"
    // at the second bar and "b" at the third.
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '`')
            in_code = !in_code;
        if (line[i] == '|' && !in_code) {
            cells.push_back(trimmed(cell));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    // Text after the last bar counts only when it is not blank, so a closing bar adds no cell.
    // Empty cells between bars are kept, or later cells would slide under the wrong title.
    if (!trimmed(cell).empty())
        cells.push_back(trimmed(cell));
    return cells;
}

// The texts in backticks.
std::vector<std::string> code_spans(const std::string& text)
{
    std::vector<std::string> spans;
    for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
        const std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos)
            break;
        spans.push_back(text.substr(open + 1, close - open - 1));
        // Goes on behind the closing backtick, which would otherwise open the next span.
        open = close;
    }
    return spans;
}

std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "composition root; start_layers, where nothing is installed yet",
// "start_layers: `compensation::start_up_compensation`", "not installed".
void read_installers(SeamRow& row)
{
    const std::string cell = row.installed_by;
    // Leaves both `installers` and `unreadable` empty, the pair that means "not installed".
    if (lowercase(cell).rfind("not installed", 0) == 0)
        return;
    std::size_t begin = 0;
    // The `<=` lets a cell that ends in ';' yield one more, empty part, which makes the row
    // unreadable. After the last part `begin` is size + 1 and the loop ends.
    while (begin <= cell.size()) {
        const std::size_t end = std::min(cell.find(';', begin), cell.size());
        const std::string part = trimmed(std::string_view(cell).substr(begin, end - begin));
        const std::string words = lowercase(part);
        Installer installer{};
        if (words.rfind("composition root", 0) == 0) {
            installer.place = Installer::Place::composition_root;
        } else if (words.rfind("start_layers", 0) == 0) {
            installer.place = Installer::Place::start_layers;
        } else {
            // Installers from earlier parts of the cell stay in the row.
            row.unreadable = "its \"Installed by\" part \"" + part +
                             "\" starts with neither \"composition root\", \"start_layers\" nor \"not installed\"";
            return;
        }
        installer.functions = code_spans(part);
        row.installers.push_back(installer);
        begin = end + 1;
    }
}

}  // namespace

std::vector<SeamRow> read_seam_rows(const std::filesystem::path& markdown)
{
    std::vector<SeamRow> rows;
    std::ifstream in(markdown);
    std::vector<std::string> columns;  // of the table being read; empty outside a seams table
    bool previous_was_table = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const bool table_line = !line.empty() && line[0] == '|';
        if (!table_line) {
            columns.clear();
            previous_was_table = false;
            continue;
        }
        const std::vector<std::string> cells = cells_of(line);
        if (!previous_was_table) {
            previous_was_table = true;
            // Any other first title leaves `columns` empty, which skips the rest of that table.
            if (!cells.empty() && cells[0] == "Interface")
                columns = cells;
            continue;
        }
        // The line below the titles is told by its "---", so the text of a row must not contain
        // three hyphens in a row.
        if (columns.empty() || line.find("---") != std::string::npos)
            continue;
        SeamRow row;
        row.line = number;
        // A missing column or a line with too few cells gives an empty text, which the checks
        // below report as an unreadable row.
        auto cell = [&](const std::string& column) -> std::string {
            const auto at = std::find(columns.begin(), columns.end(), column);
            const auto index = static_cast<std::size_t>(at - columns.begin());
            return at != columns.end() && index < cells.size() ? cells[index] : std::string();
        };
        const std::vector<std::string> names = code_spans(cell("Interface"));
        const std::vector<std::string> headers = code_spans(cell("Header"));
        row.interface_name = names.size() == 1 ? names[0] : std::string();
        row.header = headers.size() == 1 ? headers[0] : std::string();
        row.installed_by = cell("Installed by");
        if (row.interface_name.empty())
            row.unreadable = "its Interface cell holds not exactly one name in backticks";
        else if (row.header.empty())
            row.unreadable = "its Header cell holds not exactly one path in backticks";
        else if (row.installed_by.empty())
            row.unreadable = "its \"Installed by\" cell is empty";
        else
            read_installers(row);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace seams_doc
