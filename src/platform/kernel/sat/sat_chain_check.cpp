#include "platform/kernel/sat/sat_chain_check.h"

#include "platform/kernel/sat/sat_context.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace {

class restored_chain_checker {
public:
    explicit restored_chain_checker(const sat_kept_records& records) : records_(records) {}

    void run()
    {
        sat_kept_record r{};
        for (std::size_t i = 0; i < records_.count(); ++i)
            if (records_.at(i, r))
                check_record(r);
    }

private:
    // The topology classes all sit right under ENTITY: the class at that
    // level, asked once, picks the branch (every record of a model passes).
    void check_record(const sat_kept_record& r)
    {
        ENTITY* e = r.entity;
        if (e == nullptr)
            return;
        const int id = e->identity(1);
        if (id == BODY::id()) {
            list(r, "lump", static_cast<BODY*>(e)->lump());
            list(r, "wire", static_cast<BODY*>(e)->wire());
        } else if (id == LUMP::id()) {
            list(r, "shell", static_cast<LUMP*>(e)->shell());
        } else if (id == SHELL::id()) {
            const auto* s = static_cast<SHELL*>(e);
            list(r, "subshell", s->subshell());
            list(r, "face", s->face());
            list(r, "wire", s->wire());
        } else if (id == SUBSHELL::id()) {
            const auto* s = static_cast<SUBSHELL*>(e);
            list(r, "subshell", s->child());
            list(r, "face", s->face());
            list(r, "wire", s->wire());
        } else if (id == FACE::id()) {
            list(r, "loop", static_cast<FACE*>(e)->loop());
        } else if (id == LOOP::id()) {
            loop_ring(r, static_cast<LOOP*>(e));
        } else if (id == WIRE::id()) {
            wire_coedges(r, static_cast<WIRE*>(e));
        } else if (id == COEDGE::id()) {
            partner_ring(r, static_cast<COEDGE*>(e));
        }
    }

    // Lines are only named in a refusal: the map of every record is built
    // then, not on each good read (a model of 250,000 records paid a tenth
    // of its opening for it).
    int line_of(const ENTITY* e) const
    {
        if (line_of_.empty()) {
            line_of_.reserve(records_.count());
            sat_kept_record r{};
            for (std::size_t i = 0; i < records_.count(); ++i)
                if (records_.at(i, r))
                    line_of_.emplace(r.entity, r.line);
        }
        auto it = line_of_.find(e);
        return it != line_of_.end() ? it->second : 0;
    }

    // The member whose link makes the chain end wrongly, and where it leads.
    template <class T, class Step>
    std::string where_it_goes_wrong(const T* first, const chain_shape& shape, const char* member, Step step) const
    {
        const T* last = first;
        for (long long i = 1; i < shape.members; ++i)
            last = step(last);
        const T* target = step(last);
        return std::string("the ") + member + " at line " + std::to_string(line_of(last)) + " leads back to the " +
               member + " at line " + std::to_string(line_of(target));
    }

    // Lists of the format end at $-1; a list that comes back to any of its
    // members would be walked for ever.
    template <class T>
    void list(const sat_kept_record& owner, const char* member, const T* first)
    {
        const chain_shape shape = shape_of_chain(first);
        if (shape.end == chain_end::open)
            return;
        sat_bad_record(owner.line, owner.type,
                       std::string("the ") + member + " list does not end: " +
                           where_it_goes_wrong(first, shape, member, [](const T* x) { return x->next(); }));
    }

    void loop_ring(const sat_kept_record& r, const LOOP* loop)
    {
        const auto step = [](const COEDGE* c) { return c->next(); };
        const chain_shape shape = shape_of_chain(loop->start(), step);
        if (shape.end == chain_end::self_linked || shape.end == chain_end::broken)
            sat_bad_record(r.line, r.type,
                           "the coedge ring of the loop does not close: " +
                               where_it_goes_wrong(loop->start(), shape, "coedge", step));
        if (shape.end != chain_end::closed)
            return;
        // A ring that closes on a member whose previous link disagrees (a
        // coedge made its own next) has cut the others out of the loop.
        const COEDGE* c = loop->start();
        for (long long i = 0; i < shape.members; ++i, c = c->next())
            if (c->next()->previous() != c)
                sat_bad_record(r.line, r.type,
                               "the coedges of the loop are not linked both ways: the coedge at line " +
                                   std::to_string(line_of(c)) + " leads to the coedge at line " +
                                   std::to_string(line_of(c->next())) + ", whose previous is another");
    }

    void wire_coedges(const sat_kept_record& r, const WIRE* wire)
    {
        const auto step = [](const COEDGE* c) { return c->next(); };
        const chain_shape shape = shape_of_chain(wire->coedge(), step);
        if (shape.end == chain_end::broken)
            sat_bad_record(r.line, r.type,
                           "the coedges of the wire run in a circle: " +
                               where_it_goes_wrong(wire->coedge(), shape, "coedge", step));
    }

    void partner_ring(const sat_kept_record& r, const COEDGE* coedge)
    {
        const auto step = [](const COEDGE* c) { return c->partner(); };
        const chain_shape shape = shape_of_chain(coedge, step);
        if (shape.end == chain_end::self_linked || shape.end == chain_end::broken)
            sat_bad_record(r.line, r.type,
                           "the partner ring of the coedge does not close: " +
                               where_it_goes_wrong(coedge, shape, "coedge", step));
    }

    const sat_kept_records& records_;
    mutable std::unordered_map<const ENTITY*, int> line_of_;
};

// A plain list of kept records as the checker reads them.
class kept_record_list final : public sat_kept_records {
public:
    explicit kept_record_list(const std::vector<sat_kept_record>& records) : records_(records) {}
    std::size_t count() const override { return records_.size(); }
    bool at(std::size_t i, sat_kept_record& record) const override
    {
        record = records_[i];
        return true;
    }

private:
    const std::vector<sat_kept_record>& records_;
};

}  // namespace

void check_restored_chains(const std::vector<sat_kept_record>& records)
{
    restored_chain_checker(kept_record_list(records)).run();
}

void check_restored_chains(const sat_kept_records& records) { restored_chain_checker(records).run(); }

bool is_sat_topology_record(const ENTITY* e)
{
    // The ten classes sit right under ENTITY, so one look at the entity's
    // class at that level answers for all of them (a model holds hundreds
    // of thousands of records, each asked once).
    static_assert(BODY::LEVEL == 1 && LUMP::LEVEL == 1 && SHELL::LEVEL == 1 && SUBSHELL::LEVEL == 1 &&
                  FACE::LEVEL == 1 && LOOP::LEVEL == 1 && WIRE::LEVEL == 1 && COEDGE::LEVEL == 1 &&
                  EDGE::LEVEL == 1 && VERTEX::LEVEL == 1);
    static const std::array<int, 10> topology_ids{BODY::id(), LUMP::id(), SHELL::id(), SUBSHELL::id(), FACE::id(),
                                                  LOOP::id(), WIRE::id(), COEDGE::id(), EDGE::id(), VERTEX::id()};
    if (e == nullptr)
        return false;
    const int id = e->identity(1);
    return std::find(topology_ids.begin(), topology_ids.end(), id) != topology_ids.end();
}

bool is_sat_geometry_chain(std::string_view chain)
{
    for (std::string_view kind : {"surface", "curve", "pcurve", "point", "transform"}) {
        if (chain == kind)
            return true;
        if (chain.size() > kind.size() && chain.substr(chain.size() - kind.size()) == kind &&
            chain[chain.size() - kind.size() - 1] == '-')
            return true;
    }
    return false;
}

std::string printable_sat_chain(std::string_view chain)
{
    constexpr std::size_t shown_limit = 40;
    std::string text;
    for (std::size_t i = 0; i < chain.size() && i < shown_limit; ++i) {
        const auto c = static_cast<unsigned char>(chain[i]);
        if (c < 0x20 || c == 0x7f) {
            constexpr char hex_digits[] = "0123456789abcdef";
            text += "\\x";
            text += hex_digits[c >> 4];
            text += hex_digits[c & 15];
        } else {
            text += static_cast<char>(c);
        }
    }
    if (chain.size() > shown_limit)
        text += "...";
    return text;
}
