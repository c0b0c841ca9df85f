// SAT save and restore of a large list, and rollback of a transaction.
// Goals on one core: restore >= 500,000 records/s, save >= 1,000,000
// records/s, rollback linear in the entities touched.

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/sat/sat_file.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A typical small record: an integer, a real, a position and a pointer.
class bench_node : public ENTITY {
    KERNEL_ENTITY_DECL(bench_node, ENTITY)
public:
    bench_node() = default;
    // Changes all four fields as one step. BM_Rollback uses it to touch a node inside a
    // transaction.
    void set(int n, double v, const SPAposition& p, bench_node* next)
    {
        // Must stay ahead of the first assignment: it keeps the old values that a rollback puts
        // back, and after an assignment it would keep the new ones.
        backup();
        count_ = n;
        value_ = v;
        position_ = p;
        next_ = next;
    }

private:
    int count_ = 0;
    double value_ = 0.0;
    SPAposition position_;
    bench_node* next_ = nullptr;

    // The pointer field is declared here as a link, while copy_fields copies only the plain values
    // and leaves next_ out.
    static auto own_links() { return link_table<bench_node>(kernel_link(&bench_node::next_, "Next")); }
    void copy_fields(const bench_node& from);
};

KERNEL_ENTITY_DEF(bench_node, "bench_node")

void bench_node::save_common(ENTITY_LIST& list) const
{
    // The order written here is the record layout: own level, base class, integer, real, position,
    // pointer. restore_common reads the fields back in the same order, so the two must change
    // together.
    write_id_level("bench_node", LEVEL);
    ENTITY::save_common(list);
    write_int(count_);
    write_real(value_);
    write_position(position_);
    write_ptr(next_, list);
}

void bench_node::restore_common()
{
    ENTITY::restore_common();
    count_ = read_int();
    value_ = read_real();
    position_ = read_position();
    // Takes the field itself instead of returning a value as the other reads do. In these chains
    // node i points to node i + 1, which was added to the list after it.
    read_ptr(next_);
}

void bench_node::copy_fields(const bench_node& from)
{
    count_ = from.count_;
    value_ = from.value_;
    position_ = from.position_;
}

// Node i holds i, i * 0.1 + 1/3 and a position derived from i; for i = 2 that is 2, 0.5333... and
// (2, -1, 0.002). The added third leaves no real with a short decimal form. The caller owns the
// nodes and ends them with lose_all.
std::vector<bench_node*> make_chain(int n)
{
    std::vector<bench_node*> nodes(static_cast<std::size_t>(n));
    // All nodes are allocated before any is filled, because node i needs the address of node i +
    // 1. The last one gets a null link.
    for (auto& node : nodes)
        node = new bench_node;
    for (int i = 0; i < n; ++i)
        nodes[static_cast<std::size_t>(i)]->set(i, i * 0.1 + 1.0 / 3.0, SPAposition(i, -0.5 * i, 1e-3 * i),
                                                i + 1 < n ? nodes[static_cast<std::size_t>(i + 1)] : nullptr);
    return nodes;
}

void lose_all(const std::vector<bench_node*>& nodes)
{
    for (bench_node* n : nodes)
        n->lose();
}

constexpr int records = 100000;

void BM_SatSave(benchmark::State& state)
{
    auto nodes = make_chain(records);
    ENTITY_LIST list;
    for (bench_node* n : nodes)
        list.add(n);
    std::string text;
    for (auto _ : state) {
        outcome r = api_save_entity_list_to_text(list, text);
        benchmark::DoNotOptimize(text.data());
        if (!r.ok())
            state.SkipWithError(r.message().c_str());
    }
    state.SetItemsProcessed(state.iterations() * records);
    // Taken from the text as the last iteration left it, divided by the 100,000 records.
    state.counters["bytes_per_record"] = static_cast<double>(text.size()) / records;
    lose_all(nodes);
}
BENCHMARK(BM_SatSave)->Unit(benchmark::kMillisecond);

void BM_SatRestore(benchmark::State& state)
{
    auto nodes = make_chain(records);
    ENTITY_LIST list;
    for (bench_node* n : nodes)
        list.add(n);
    std::string text;
    api_save_entity_list_to_text(list, text);
    // The source nodes go before the timing starts; the loop works from the text alone.
    lose_all(nodes);
    for (auto _ : state) {
        ENTITY_LIST top;
        sat_restore_report report;
        outcome r = api_restore_entity_list_from_text(text, top, &report);
        // The count check also catches a restore that reports success but yields more or fewer
        // records than were saved.
        if (!r.ok() || report.all.iteration_count() != records)
            state.SkipWithError(r.message().c_str());
        // The restored nodes are dropped off the clock, so that iterations don't pile up entities
        // and the rate covers the restore only.
        state.PauseTiming();
        for (ENTITY* e : report.all)
            e->lose();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_SatRestore)->Unit(benchmark::kMillisecond);

// Touch n entities in a transaction and roll it back.
void BM_Rollback(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    auto nodes = make_chain(n);
    for (auto _ : state) {
        api_bb_begin();
        for (bench_node* node : nodes)
            node->set(-1, 0.0, SPAposition(), nullptr);
        // Ending the block with a failed outcome is what causes the rollback. The nodes get their
        // chain values back, so the next iteration starts from the same state. The time covers the
        // n changes as well as undoing them.
        api_bb_end(outcome(API_FAILED));
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
    lose_all(nodes);
}
// Runs n = 1,000, 10,000 and 100,000 and fits the times to a straight line, which checks the
// linear goal.
BENCHMARK(BM_Rollback)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
