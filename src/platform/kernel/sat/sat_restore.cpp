#include "platform/kernel/attribs/attrib_st.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/bulletin_board.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/entity/part.h"
#include "platform/kernel/entity/pointer_fix.h"
#include "platform/kernel/entity/restore_def.h"
#include "platform/kernel/initialize_kernel.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_chain_check.h"
#include "platform/kernel/sat/sat_context.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/sat/sat_io.h"
#include "platform/kernel/topology/edge.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Friend of ENTITY and ATTRIB: reads the index-carrying links of restored
// attributes before the pointers are fixed.
class sat_restore_access {
public:
    static long long owner_index(const ATTRIB* a) { return index_from_ptr(a->owner_); }
    static ATTRIB* first_attrib(const ENTITY* e) { return e->attrib_; }
};

namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

bool is_attribute_chain(std::string_view chain)
{
    return chain == "attrib" || (chain.size() > 7 && chain.substr(chain.size() - 7) == "-attrib");
}

enum class record_kind : std::uint8_t { kept, link_only, skipped };

// One record met, kept small: a large model has millions of them, and each
// byte here is a fresh page touched per few thousand records. Its entity
// sits at the same position of the reader's entity list.
struct record_info {
    int index;
    int line;
    int chain;  // the record's type chain, numbered in order of first use
    record_kind kind;
};

// The links an attribute leaves behind when only they are kept.
struct attribute_links {
    int next = -1, prev = -1, owner = -1;
};

struct unknown_type {
    std::string type;
    int count;
    int first_line;
};

// Where each record number's record sits among the records read: a file
// that numbers its records 0, 1, 2, ... in order (every writer's way) needs
// no table, which for a large model would be one more array as long as its
// records, filled and read for nothing.
class record_positions {
public:
    explicit record_positions(std::size_t in_order) : size_(in_order) {}
    explicit record_positions(std::vector<int> table) : size_(table.size()), table_(std::move(table)) {}
    std::size_t size() const { return size_; }
    bool in_order() const { return table_.empty(); }
    // -1 for a number no record carries.
    int operator[](std::size_t index) const { return table_.empty() ? static_cast<int>(index) : table_[index]; }

private:
    std::size_t size_;
    std::vector<int> table_;
};

class restore_context_scope {
public:
    explicit restore_context_scope(sat_restore_context* ctx) : previous_(current_restore_context())
    {
        current_restore_context() = ctx;
    }
    ~restore_context_scope()
    {
        current_restore_context() = previous_;
        set_fix_link_redirects(nullptr, nullptr);
    }
    restore_context_scope(const restore_context_scope&) = delete;
    restore_context_scope& operator=(const restore_context_scope&) = delete;

private:
    sat_restore_context* previous_;
};

class sat_reader {
public:
    explicit sat_reader(std::string_view text) : ctx_(text.data(), text.data() + text.size()), text_size_(text.size())
    {}

    void run(ENTITY_LIST& top_level, sat_restore_report& report)
    {
        restore_context_scope scope(&ctx_);
        read_header(report.header);
        reserve_for(report.header);
        read_records();
        check_counts(report.header);
        const record_positions position = positions_by_index();
        refuse_lost_topology(position);
        drop_orphan_attributes(position);
        fix_all(position);
        check_attribute_chains();
        check_topology_chains();
        complete_vertex_edges();

        // Each restored entity comes once: the list is filled without
        // hashing, which only a refusal naming a line would ever search.
        report.all.reserve_slots(static_cast<int>(records_.size()));
        report.lines.reserve(records_.size());
        for (std::size_t p = 0; p < records_.size(); ++p) {
            if (records_[p].kind == record_kind::kept) {
                report.all.append_distinct(entities_[p]);
                report.lines.push_back(records_[p].line);
            }
        }
        const auto top =
            std::min<std::size_t>(static_cast<std::size_t>(report.header.top_level_count), records_.size());
        for (std::size_t i = 0; i < top; ++i)
            if (records_[i].kind == record_kind::kept)
                top_level.add(entities_[i]);
        report.records = static_cast<int>(records_.size());
        report.skipped_records = skipped_;
        report.subtype_definitions = ctx_.subtype_definitions;
        for (const unknown_type& u : unknown_)
            sys_warning("skipped " + std::to_string(u.count) + " record" + (u.count == 1 ? "" : "s") +
                        " of unknown type \"" + u.type + "\" (first at line " + std::to_string(u.first_line) + ")");
        if (dropped_orphans_ > 0)
            sys_warning("dropped " + std::to_string(dropped_orphans_) + " attribute" +
                        (dropped_orphans_ == 1 ? "" : "s") + " whose owner was skipped");
        refuse_all_skipped();
    }

private:
    std::string_view header_token(const char* what)
    {
        std::string_view token;
        if (!ctx_.tokens.next(token))
            sat_bad_data(ctx_.tokens.line(), std::string("file ends in the header (expected ") + what + ")");
        return token;
    }

    int header_int(const char* what)
    {
        const long long v = sat_parse_integer(header_token(what), ctx_, what);
        if (v < 0 || v > 1'000'000'000)
            sat_bad_data(ctx_.tokens.line(), std::string("bad ") + what + " " + std::to_string(v));
        return static_cast<int>(v);
    }

    void read_header(sat_header& h)
    {
        ctx_.record_type = "header";
        h.version = header_int("save version");
        if (h.version < SAT_OLDEST_READ_VERSION || h.version > SAT_NEWEST_READ_VERSION)
            sys_error(SAT_UNSUPPORTED_VERSION,
                      "line 1: save version " + std::to_string(h.version) + " (this reader takes 700 to 3300)");
        ctx_.version = h.version;
        h.record_count = header_int("record count");
        h.top_level_count = header_int("top-level count");
        h.flags = header_int("flags");
        if (h.record_count != 0 && h.top_level_count > h.record_count)
            sat_bad_data(ctx_.tokens.line(), "header counts " + std::to_string(h.top_level_count) +
                                                 " top-level entities in " + std::to_string(h.record_count) +
                                                 " records");
        // The family's writers give plain counts here, others "@" counts.
        h.product_id = std::string(sat_read_counted(ctx_, true, "the product id"));
        h.acis_version = std::string(sat_read_counted(ctx_, true, "the version text"));
        h.date = std::string(sat_read_counted(ctx_, true, "the date"));
        h.units = sat_parse_real(header_token("units"), ctx_);
        h.resabs = sat_parse_real(header_token("resabs"), ctx_);
        h.resnor = sat_parse_real(header_token("resnor"), ctx_);
        if (h.version >= 2500) {
            // Optional data-origin line: T and a counted string, or F.
            std::string_view token;
            if (ctx_.tokens.peek(token) && (token == "T" || token == "F")) {
                ctx_.tokens.next(token);
                if (token == "T")
                    (void)sat_read_counted(ctx_, true, "the data origin");
            }
        }
    }

    // Room for the records the header states (or the text can hold), made
    // once: growing the tables record by record copied a large model's
    // records over and over and touched fresh memory each time.
    void reserve_for(const sat_header& h)
    {
        const std::size_t most = text_size_ / shortest_record + 1;
        const std::size_t expected = h.record_count > 0 ? std::min<std::size_t>(h.record_count, most)
                                                        : std::min<std::size_t>(most, unstated_guess);
        records_.reserve(expected);
        entities_.reserve(expected);
        topology_links_.reserve(expected);
        topology_pointers_.reserve(expected * pointers_per_topology_record);
        bb_detail::expect_created(expected);
    }

    // The index a record carries: "-n" first, else one more than the last.
    int record_index(std::string_view& token)
    {
        int index = last_index_ + 1;
        if (token.size() > 1 && token[0] == '-' && token[1] >= '0' && token[1] <= '9') {
            const long long n = sat_parse_integer(token.substr(1), ctx_, "record number");
            // Indices beyond the text length could only come from a corrupt
            // file and would make the pointer table huge.
            if (n > static_cast<long long>(text_size_))
                sat_bad_data(ctx_.tokens.line(), "record number " + std::to_string(n) + " is out of range");
            index = static_cast<int>(n);
            if (!ctx_.tokens.next(token))
                sat_bad_data(ctx_.tokens.line(), "file ends after a record number");
        }
        // A bitmap rather than a hash set: the indices are dense and bounded by
        // the text's length, and hashing each of a large model's records cost
        // a noticeable share of its opening.
        const auto slot = static_cast<std::size_t>(index);
        if (slot >= used_indices_.size())
            used_indices_.resize(std::max(slot + 1, 2 * used_indices_.size()), false);
        if (used_indices_[slot])
            sat_bad_data(ctx_.tokens.line(), "record number " + std::to_string(index) + " is used twice");
        used_indices_[slot] = true;
        numbered_in_order_ = numbered_in_order_ && slot == records_.size();
        last_index_ = index;
        max_index_ = std::max(max_index_, index);
        return index;
    }

    // The number of a type chain, and the class that restores it, looked
    // up once per distinct chain rather than once per record.
    int chain_number(std::string_view chain)
    {
        // Found first: emplacing makes a node even for a chain met before.
        const auto it = chain_numbers_.find(chain);
        if (it != chain_numbers_.end())
            return it->second;
        const int number = static_cast<int>(chains_.size());
        chain_numbers_.emplace(chain, number);
        chains_.push_back(chain);
        chain_entries_.push_back(find_restore_def(chain));
        return number;
    }

    std::string_view type_of(const record_info& r) const { return chains_[static_cast<std::size_t>(r.chain)]; }

    void read_records()
    {
        std::string_view token;
        std::string_view last_chain;
        int last_number = -1;
        for (;;) {
            ctx_.record_type = {};  // between records a refusal names no type
            if (!ctx_.tokens.next(token)) {
                end_without_marker();
                return;
            }
            if (starts_with_nocase(token, "End-of-") || starts_with_nocase(token, "Begin-of-"))
                return;  // after Begin-of- history data follows; the current model ends here
            if ((records_.size() & 4095) == 4095)
                check_interrupt();  // long files can be stopped
            const int line = ctx_.tokens.line();
            const int index = record_index(token);
            ctx_.record_line = line;
            ctx_.record_type = token;
            ctx_.record_pointers.clear();
            if (token != last_chain) {
                last_number = chain_number(token);
                last_chain = token;
            }
            const restore_entry* entry = chain_entries_[static_cast<std::size_t>(last_number)];
            if (entry != nullptr)
                read_known(entry, index, line, last_number);
            else if (is_attribute_chain(token))
                read_unknown_attribute(index, line, last_number);
            else
                skip_unknown(index, line, last_number);
        }
    }

    // A file whose every record was skipped holds nothing this program
    // knows: reading it as an empty model would lose it silently.
    void refuse_all_skipped() const
    {
        if (records_.empty() || static_cast<std::size_t>(skipped_) < records_.size())
            return;
        std::string types;
        for (std::size_t i = 0; i < unknown_.size() && i < 3; ++i)
            types += (i == 0 ? "\"" : ", \"") + unknown_[i].type + "\"";
        if (unknown_.size() > 3)
            types += ", ...";
        sat_bad_data(records_.front().line,
                     "no record is of a known type (" + std::to_string(records_.size()) + " skipped: " + types + ")");
    }

    void end_without_marker()
    {
        // The end marker is required even when the header states the record
        // count: a file cut exactly before it cannot be told from one cut
        // anywhere else by a writer that died, and the model files and SAT
        // files this system writes always end with it.
        sat_bad_data(ctx_.tokens.line(), "file ends without End-of-ACIS-data (cut short?)");
    }

    void expect_record_end()
    {
        std::string_view token;
        if (!ctx_.tokens.next(token))
            sat_bad_data(ctx_.record_line, "file ends inside a record");
        if (token != "#")
            sat_bad_data(ctx_.tokens.line(),
                         "the record has unexpected data \"" + std::string(token.substr(0, 40)) + "\"");
    }

    void read_known(const restore_entry* entry, int index, int line, int chain)
    {
        ENTITY* e = nullptr;
        try {
            e = entry->fn();
        } catch (const acis_exception& x) {
            // A class's own check of its fields knows neither line nor type.
            const std::string& detail = x.info()->detail();
            if (x.error_number() != SAT_BAD_DATA || detail.rfind("line ", 0) == 0)
                throw;
            sat_bad_data(line, detail);
        }
        records_.push_back(record_info{index, line, chain, record_kind::kept});
        entities_.push_back(e);
        if (e != nullptr && is_sat_topology_record(e))
            keep_links_that_may_be_lost();
        expect_record_end();
    }

    // A topology record's links are checked once every record is known
    // (refuse_lost_topology). Only those that may yet lead to a skipped
    // record are kept for it: links to records read already and not
    // skipped, most of a model's, can never be refused.
    void keep_links_that_may_be_lost()
    {
        const std::size_t begin = topology_pointers_.size();
        for (const int index : ctx_.record_pointers) {
            const auto slot = static_cast<std::size_t>(index);
            const bool read_already = slot < used_indices_.size() && used_indices_[slot];
            if (!read_already || (!skipped_indices_.empty() && skipped_indices_.count(index) != 0))
                topology_pointers_.push_back(index);
        }
        if (topology_pointers_.size() != begin)
            topology_links_.push_back({static_cast<int>(records_.size() - 1), begin});
    }

    void read_unknown_attribute(int index, int line, int chain)
    {
        // Only the links are needed to take it out of its owner's chain.
        attribute_links links;
        (void)read_ptr();
        if (ctx_.version >= 700)
            (void)read_int();
        links.next = static_cast<int>(index_from_ptr(read_ptr()));
        links.prev = static_cast<int>(index_from_ptr(read_ptr()));
        links.owner = static_cast<int>(index_from_ptr(read_ptr()));
        link_only_links_.emplace(records_.size(), links);
        records_.push_back(record_info{index, line, chain, record_kind::link_only});
        entities_.push_back(nullptr);
        note_unknown(chains_[static_cast<std::size_t>(chain)], line);
        skip_to_record_end();
    }

    void skip_unknown(int index, int line, int chain)
    {
        records_.push_back(record_info{index, line, chain, record_kind::skipped});
        entities_.push_back(nullptr);
        skipped_indices_.insert(index);
        note_unknown(chains_[static_cast<std::size_t>(chain)], line);
        skip_to_record_end();
    }

    void note_unknown(std::string_view chain, int line)
    {
        ++skipped_;
        auto it = unknown_index_.find(std::string(chain));
        if (it == unknown_index_.end()) {
            unknown_index_.emplace(std::string(chain), unknown_.size());
            unknown_.push_back(unknown_type{std::string(chain), 1, line});
        } else {
            ++unknown_[it->second].count;
        }
    }

    // Skips the rest of a record, reading counted strings by their count and
    // counting sub-object definitions so that later references stay right.
    void skip_to_record_end()
    {
        std::string_view token;
        int depth = 0;
        bool after_open = false;
        for (;;) {
            if (!ctx_.tokens.next(token))
                sat_bad_data(ctx_.record_line, "file ends inside the record");
            if (token == "#") {
                if (depth != 0)
                    sat_bad_data(ctx_.tokens.line(), "unbalanced braces in the record");
                return;
            }
            if (after_open && token != "ref")
                ++ctx_.subtype_definitions;
            after_open = false;
            if (token == "{") {
                ++depth;
                after_open = true;
            } else if (token == "}") {
                if (--depth < 0)
                    sat_bad_data(ctx_.tokens.line(), "unbalanced braces in the record");
            } else if (token.size() > 1 && token[0] == '@' && token[1] >= '0' && token[1] <= '9') {
                const long long n = sat_parse_integer(token.substr(1), ctx_, "string length");
                std::string_view text;
                if (!ctx_.tokens.counted_text(static_cast<std::size_t>(n), text))
                    sat_bad_data(ctx_.tokens.line(),
                                 "string length " + std::to_string(n) + " runs past the end of the text");
            }
        }
    }

    void check_counts(const sat_header& h)
    {
        const int records = static_cast<int>(records_.size());
        if (h.record_count != 0 && h.record_count != records)
            sat_bad_data(1, "header says " + std::to_string(h.record_count) + " records, the file has " +
                                std::to_string(records));
        if (h.top_level_count > records)
            sat_bad_data(1, "header says " + std::to_string(h.top_level_count) + " top-level entities, the file has " +
                                std::to_string(records) + " records");
        if (ctx_.max_pointer > max_index_)
            sat_bad_record(ctx_.max_pointer_line, ctx_.max_pointer_type,
                           "pointer $" + std::to_string(ctx_.max_pointer) + " leads past the last record ($" +
                               std::to_string(max_index_) + ")");
    }

    record_positions positions_by_index() const
    {
        if (numbered_in_order_)
            return record_positions(records_.size());
        std::vector<int> position(static_cast<std::size_t>(max_index_ + 1), -1);
        for (std::size_t p = 0; p < records_.size(); ++p)
            position[static_cast<std::size_t>(records_[p].index)] = static_cast<int>(p);
        return record_positions(std::move(position));
    }

    bool is_kept(const record_positions& position, long long index) const
    {
        if (index < 0 || index >= static_cast<long long>(position.size()))
            return false;
        const int p = position[static_cast<std::size_t>(index)];
        return p >= 0 && records_[static_cast<std::size_t>(p)].kind == record_kind::kept;
    }

    // A known attribute whose owner was skipped has nowhere to live: it is
    // dropped and, like an unknown attribute, only its links remain. That
    // can orphan attributes hung on it in turn; a work list keeps this
    // linear however deep such nesting goes.
    void drop_orphan_attributes(const record_positions& position)
    {
        std::unordered_multimap<long long, std::size_t> attributes_by_owner;
        std::vector<std::size_t> orphans;
        for (std::size_t p = 0; p < records_.size(); ++p) {
            const record_info& r = records_[p];
            if (r.kind != record_kind::kept || !is_ATTRIB(entities_[p]))
                continue;
            const long long owner = sat_restore_access::owner_index(static_cast<ATTRIB*>(entities_[p]));
            // An application's attribute written with no owner at all is a
            // free one (a feature's copy of a snap point, say): it is reached
            // through the links of what uses it and is kept as it was. The
            // kernel's own attributes (colours and the like) only mean
            // something on an owner, so an ownerless one is dropped.
            if (owner < 0 && !is_ATTRIB_ST(entities_[p]))
                continue;
            if (is_kept(position, owner))
                attributes_by_owner.emplace(owner, p);
            else
                orphans.push_back(p);
        }
        while (!orphans.empty()) {
            const std::size_t p = orphans.back();
            record_info& r = records_[p];
            orphans.pop_back();
            if (r.kind != record_kind::kept)
                continue;
            auto* a = static_cast<ATTRIB*>(entities_[p]);
            r.kind = record_kind::link_only;
            link_only_links_[p] = attribute_links{static_cast<int>(index_from_ptr(a->next())),
                                                  static_cast<int>(index_from_ptr(a->previous())),
                                                  static_cast<int>(sat_restore_access::owner_index(a))};
            bb_detail::discard_created(a);
            entities_[p] = nullptr;
            ++dropped_orphans_;
            auto [first, last] = attributes_by_owner.equal_range(r.index);
            for (auto it = first; it != last; ++it)
                orphans.push_back(it->second);
        }
    }

    // Where a link to each index leads once dropped attributes are passed
    // by. Each index is resolved once (the path is remembered), so long runs
    // of dropped attributes cost linear time.
    std::vector<int> link_redirects(const record_positions& position, bool forward) const
    {
        constexpr int unresolved = -2;
        constexpr int on_path = -3;
        std::vector<int> redirect(position.size(), unresolved);
        // The record at the index when only its links were kept.
        auto link_only = [&](int index) -> int {
            if (index < 0 || index >= static_cast<int>(position.size()))
                return -1;
            const int p = position[static_cast<std::size_t>(index)];
            if (p < 0 || records_[static_cast<std::size_t>(p)].kind != record_kind::link_only)
                return -1;
            return p;
        };
        std::vector<int> path;
        for (std::size_t i = 0; i < position.size(); ++i) {
            int index = static_cast<int>(i);
            path.clear();
            int target;
            for (;;) {
                if (index >= 0 && index < static_cast<int>(redirect.size())) {
                    int& slot = redirect[static_cast<std::size_t>(index)];
                    if (slot == on_path) {
                        const record_info& r = records_[static_cast<std::size_t>(link_only(index))];
                        sat_bad_record(r.line, type_of(r), "attribute chain runs in a circle");
                    }
                    if (slot != unresolved) {
                        target = slot;
                        break;
                    }
                }
                const int p = link_only(index);
                if (p < 0) {
                    target = index;
                    break;
                }
                redirect[static_cast<std::size_t>(index)] = on_path;
                path.push_back(index);
                const attribute_links& links = link_only_links_.at(static_cast<std::size_t>(p));
                index = forward ? links.next : links.prev;
            }
            for (int p : path)
                redirect[static_cast<std::size_t>(p)] = target;
            if (redirect[i] == unresolved)
                redirect[i] = target;
        }
        return redirect;
    }

    // The entity of each record number, as fix_pointers reads it: the
    // reader's own entity list when the numbers are the positions, so that a
    // large model's opening builds no second list as long as its records.
    std::vector<ENTITY*> entities_by_index(const record_positions& position) const
    {
        std::vector<ENTITY*> array(position.size(), nullptr);
        for (std::size_t i = 0; i < position.size(); ++i)
            if (position[i] >= 0)
                array[i] = entities_[static_cast<std::size_t>(position[i])];
        return array;
    }

    void fix_all(const record_positions& position)
    {
        std::vector<ENTITY*> renumbered;
        if (!position.in_order())
            renumbered = entities_by_index(position);
        std::vector<ENTITY*>& array = position.in_order() ? entities_ : renumbered;
        // Links lead where they say unless attributes were dropped on the
        // way; only then are the detours worked out (two tables as long as
        // the file's records).
        std::vector<int> forward, backward;
        if (!link_only_links_.empty()) {
            forward = link_redirects(position, true);
            backward = link_redirects(position, false);
            set_fix_link_redirects(&forward, &backward);
        }
        fix_scope scope(array.data(), static_cast<int>(array.size()));
        for (std::size_t p = 0; p < records_.size(); ++p) {
            const record_info& r = records_[p];
            if (r.kind != record_kind::kept)
                continue;
            try {
                entities_[p]->fix_pointers(array.data(), SCAN_COPY);
            } catch (const acis_exception& e) {
                sat_bad_record(r.line, type_of(r), e.info()->detail());
            }
        }
        set_fix_link_redirects(nullptr, nullptr);
    }

    // Every kept attribute must sit exactly once on the chain of the owner
    // it names, with matching back links; anything else would leave loops
    // or dangling attributes in the model.
    void check_attribute_chains() const
    {
        std::unordered_set<const ATTRIB*> seen;
        for (std::size_t p = 0; p < records_.size(); ++p) {
            const record_info& r = records_[p];
            if (r.kind != record_kind::kept)
                continue;
            const ATTRIB* prev = nullptr;
            for (const ATTRIB* a = entities_[p]->attrib(); a != nullptr; a = a->next()) {
                if (a->entity() != entities_[p] || a->previous() != prev || !seen.insert(a).second)
                    sat_bad_record(r.line, type_of(r), "the attribute chain of this record is inconsistent");
                prev = a;
            }
        }
        for (std::size_t p = 0; p < records_.size(); ++p) {
            const record_info& r = records_[p];
            const auto* a = is_ATTRIB(entities_[p]) ? static_cast<const ATTRIB*>(entities_[p]) : nullptr;
            const bool free_attribute = a != nullptr && a->entity() == nullptr && a->next() == nullptr &&
                                        a->previous() == nullptr;
            if (r.kind == record_kind::kept && a != nullptr && !free_attribute && seen.count(a) == 0)
                sat_bad_record(r.line, type_of(r), "attribute is not on its owner's chain");
        }
    }

    // A body whose face (or loop, coedge, ...) record was skipped as unknown
    // would open with a hole where it was, looking whole; the file is
    // refused instead. Unknown geometry stays a warning: what uses it says so.
    void refuse_lost_topology(const record_positions& position) const
    {
        for (std::size_t n = 0; n < topology_links_.size(); ++n) {
            const topology_link_span& link = topology_links_[n];
            const std::size_t end =
                n + 1 < topology_links_.size() ? topology_links_[n + 1].begin : topology_pointers_.size();
            const auto at = static_cast<std::size_t>(link.record);
            for (std::size_t k = link.begin; k < end; ++k) {
                const int index = topology_pointers_[k];
                if (index >= static_cast<int>(position.size()) || position[static_cast<std::size_t>(index)] < 0)
                    continue;
                const record_info& target =
                    records_[static_cast<std::size_t>(position[static_cast<std::size_t>(index)])];
                if (target.kind != record_kind::skipped || is_sat_geometry_chain(type_of(target)))
                    continue;
                const record_info& r = records_[at];
                sat_bad_record(r.line, type_of(r),
                               "the record links to line " + std::to_string(target.line) + ", of unknown type \"" +
                                   printable_sat_chain(type_of(target)) + "\": the body would open without it");
            }
        }
    }

    // A file names one edge per vertex. The others meeting there are found
    // from the edges' ends, so that a vertex of an opened model lists all its
    // edges as one built in this session does: moving a corner of a reopened
    // outline refits both its edges. The named edge stays first, being the
    // one a save writes, so the text saved again is the same. The vertices
    // were made by this restore, so nothing here is journalled.
    void complete_vertex_edges() const
    {
        for (std::size_t p = 0; p < records_.size(); ++p) {
            if (records_[p].kind != record_kind::kept || !is_EDGE(entities_[p]))
                continue;
            auto* edge = static_cast<EDGE*>(entities_[p]);
            for (VERTEX* end : {edge->start(), edge->end()})
                if (end != nullptr && end->edge() != nullptr)
                    end->add_edge(edge);
        }
    }

    // The records as the chain check reads them, in place.
    class kept_records final : public sat_kept_records {
    public:
        explicit kept_records(const sat_reader& reader) : reader_(reader) {}
        std::size_t count() const override { return reader_.records_.size(); }
        bool at(std::size_t i, sat_kept_record& record) const override
        {
            const record_info& r = reader_.records_[i];
            if (r.kind != record_kind::kept)
                return false;
            record = sat_kept_record{reader_.entities_[i], r.line, reader_.type_of(r)};
            return true;
        }

    private:
        const sat_reader& reader_;
    };

    void check_topology_chains() const { check_restored_chains(kept_records(*this)); }

    // "-1 x #" and a line end: no record is shorter.
    static constexpr std::size_t shortest_record = 8;
    static constexpr std::size_t unstated_guess = 4096;
    // A coedge, the most common topology record, links six others.
    static constexpr std::size_t pointers_per_topology_record = 6;

    sat_restore_context ctx_;
    std::size_t text_size_;
    std::vector<record_info> records_;
    // The entity of each record (none for records not kept).
    std::vector<ENTITY*> entities_;
    // Each topology record's pointers, kept in one flat array rather than a
    // vector per record: a large model's opening spent a share of its time
    // allocating them. A record's pointers run to the next span's begin.
    struct topology_link_span {
        int record;         // position in records_
        std::size_t begin;  // its pointers in topology_pointers_
    };
    std::vector<topology_link_span> topology_links_;
    std::vector<int> topology_pointers_;
    std::vector<bool> used_indices_;
    std::unordered_set<int> skipped_indices_;  // records skipped as unknown (few)
    // Type chains as the text names them, by number, with their classes.
    std::vector<std::string_view> chains_;
    std::vector<const restore_entry*> chain_entries_;
    std::unordered_map<std::string_view, int> chain_numbers_;
    // The links of records kept as links only, by position in records_.
    std::unordered_map<std::size_t, attribute_links> link_only_links_;
    bool numbered_in_order_ = true;  // each record's number is its position so far
    int last_index_ = -1;
    int max_index_ = -1;
    int skipped_ = 0;
    int dropped_orphans_ = 0;
    std::vector<unknown_type> unknown_;
    std::unordered_map<std::string, std::size_t> unknown_index_;
};

}  // namespace

outcome api_restore_entity_list_from_text(std::string_view text, ENTITY_LIST& top_level, sat_restore_report* report)
{
    initialize_kernel();
    sat_restore_report local_report;
    sat_restore_report& rep = report != nullptr ? *report : local_report;
    rep = sat_restore_report{};
    ENTITY_LIST restored_top;
    outcome result = api_run([&] {
        sat_reader reader(text);
        reader.run(restored_top, rep);
    });
    if (result.ok())
        top_level.add(restored_top);
    else
        rep.all.clear();
    return result;
}

outcome api_restore_entity_list(std::istream& in, ENTITY_LIST& top_level, sat_restore_report* report)
{
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return make_failure(SAT_IO_ERROR, "reading the SAT text failed");
    return api_restore_entity_list_from_text(text, top_level, report);
}

outcome api_restore_entity_list(const std::string& file_name, ENTITY_LIST& top_level, sat_restore_report* report)
{
    std::ifstream in(file_name, std::ios::binary);
    if (!in)
        return make_failure(SAT_IO_ERROR, "cannot open " + file_name);
    return api_restore_entity_list(in, top_level, report);
}

outcome api_part_load(PART* part, std::istream& in, ENTITY_LIST* loaded)
{
    if (part == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no part");
    ENTITY_LIST top;
    outcome result = api_restore_entity_list(in, top);
    if (!result.ok())
        return result;
    for (ENTITY* e : top) {
        part->add(e);
        if (loaded != nullptr)
            loaded->add(e);
    }
    return result;
}

outcome api_part_load(PART* part, const std::string& file_name, ENTITY_LIST* loaded)
{
    std::ifstream in(file_name, std::ios::binary);
    if (!in)
        return make_failure(SAT_IO_ERROR, "cannot open " + file_name);
    return api_part_load(part, in, loaded);
}
