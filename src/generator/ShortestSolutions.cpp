// The count of shortest solutions, over the solver's count model and its table of distances to
// a win: from each state after a crossing, the crossings that keep to a shortest path are
// followed, with the number of paths remembered per state.
#include "generator/ShortestSolutions.h"

#include "puzzle/PuzzelManager.h"
#include "solver/SolverCounts.h"
#include "solver/SolverDistances.h"
#include "solver/SolverLevel.h"
#include "solver/SolverSearch.h"

#include <deque>
#include <map>
#include <set>
#include <vector>

namespace {

using Key = std::vector<uint64_t>;

// Gathers the successors of one state: their keys, costs and whether a move wins.
class CCollect final : public solver::IEmit {
public:
    explicit CCollect(size_t words) : m_nWords(words) {}
    void operator()(const uint64_t* key, const solver::SUCCESSOR& next) override
    {
        if (next.bWins) {
            m_bWins = true;
            return;
        }
        m_Next.emplace_back(Key(key, key + m_nWords), next.nCost);
    }
    size_t m_nWords;
    std::vector<std::pair<Key, uint32_t>> m_Next;
    bool m_bWins = false;
};

class CCounter {
public:
    CCounter(solver::CCountModel& model, const solver::CDistanceTable& table) : m_Model(model), m_Table(table) {}

    // Paths from a state (reached after a crossing, or the start) to a win in its distance.
    uint64_t Paths(const Key& start)
    {
        auto memo = m_Memo.find(start);
        if (memo != m_Memo.end())
            return memo->second;
        const uint32_t distance = m_Table.DistanceOfKey(start.data());
        uint64_t paths = 0;
        if (distance < solver::CDistanceTable::kUnknown) {
            // Every state the free moves (boarding, landing, island walks) reach, and the
            // distinct states a crossing from one of them leaves that are one closer to a win.
            std::set<Key> seen{start};
            std::deque<Key> open{start};
            std::set<Key> crossings;
            bool wins = false;
            while (!open.empty()) {
                Key key = std::move(open.front());
                open.pop_front();
                CCollect collect(key.size());
                if (!m_Model.Expand(key.data(), solver::kNoMove, collect))
                    return 0;
                wins = wins || collect.m_bWins;
                for (auto& [next, cost] : collect.m_Next) {
                    if (cost == 0) {
                        if (seen.insert(next).second)
                            open.push_back(next);
                    } else if (distance > 0 && m_Table.DistanceOfKey(next.data()) == distance - 1) {
                        crossings.insert(next);
                    }
                }
            }
            if (distance == 0 && wins)
                paths = 1;
            for (const Key& next : crossings) {
                const uint64_t more = Paths(next);
                paths = paths > UINT64_MAX - more ? UINT64_MAX : paths + more;
            }
        }
        m_Memo.emplace(start, paths);
        return paths;
    }

private:
    solver::CCountModel& m_Model;
    const solver::CDistanceTable& m_Table;
    std::map<Key, uint64_t> m_Memo;
};

} // namespace

SHORTEST_SOLUTIONS CountShortestSolutions(PuzzelManager& level, uint64_t maxStates)
{
    SHORTEST_SOLUTIONS result;
    solver::CSolverLevel view(level);
    solver::CCountModel model(view, solver::CountMode::kHopeful);
    solver::CDistanceTable table(model);
    if (!table.Build({maxStates, uint64_t(512) << 20}) || model.MetPlaces())
        return result;
    Key start(model.Words());
    model.Start(start.data());
    const uint32_t distance = table.DistanceOfKey(start.data());
    if (distance >= solver::CDistanceTable::kUnknown)
        return result;
    CCounter counter(model, table);
    result.nSolutions = counter.Paths(start);
    // Following the moves may meet a step that depends on places the table did not.
    if (model.MetPlaces())
        return result;
    result.bCounted = true;
    result.nCrossings = static_cast<int>(distance);
    return result;
}
