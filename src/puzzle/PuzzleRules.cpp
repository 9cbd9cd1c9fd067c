// The rules of a level: who eats whom while the boatman is away, the win test and survival scoring.
#include "puzzle/Animal.h"
#include "puzzle/Boatman.h"
#include "puzzle/LevelControls.h"
#include "puzzle/PuzzelManager.h"
#include "puzzle/PuzzleArt.h"

namespace {
constexpr const char* kGuard = "GUARD";
constexpr const char* kFavourite = "FAV";
constexpr int kScorePerUnit = 50;
} // namespace

// Counts the victims (a) and the rule's own type (b) on the dock. A margin of 0 fires on any
// victim. Otherwise a plain rule needs b >= a + m and a negated one b <= a + m; with m 1, two
// victims and three owners, 3 >= 3 fires.
bool PuzzelManager::RuleFires(const EatRule& rule, int dock) const
{
    if (rule.m_strVictim.empty())
        return false;
    int a = CountType(dock, rule.m_strVictim.c_str());
    int b = CountType(dock, rule.m_strOwn.c_str());
    int m = rule.m_nMargin;
    if (m == 0 && a > 0)
        return true;
    return rule.m_bNot ? b <= a + m : b >= a + m;
}

CAnimal* PuzzelManager::FindVictim(CAnimal* eater, int dock)
{
    // The guard and favourite are looked up on the eater's own dock, while the rule counts and
    // victims use the given dock.
    DOCK_PLACE own = FindUnit(eater);
    if (own.nDock < 0)
        return nullptr;
    CAnimal* guard = eater->IsType(kGuard) ? nullptr : FindType(own.nDock, kGuard);
    // A unit never eats itself (a favourite that likes favourites, a rule naming its own type).
    CAnimal* favourite = FindTypeExcept(own.nDock, kFavourite, eater);
    // A favourite is taken before any rule is read, and no die animation is started for it.
    if (favourite && eater->m_bEatsFavourite && !guard)
        return favourite;
    // Rules are read in order, and the first negated rule that fires stops all eating by this
    // unit.
    for (const EatRule* rule : eater->m_Rules[0]) {
        bool fires = RuleFires(*rule, dock);
        if (rule->m_bNot) {
            if (fires)
                return nullptr;
            continue;
        }
        if (!fires)
            continue;
        CAnimal* victim = FindTypeExcept(dock, rule->m_strVictim.c_str(), eater);
        if (!victim)
            continue;
        // While a guard stands on the eater's dock, only a guard can be a victim.
        if (!victim->IsType(kGuard) && guard)
            continue;
        victim->StartAnimation(kAnimDie);
        return victim;
    }
    return nullptr;
}

bool PuzzelManager::FindEating()
{
    // The boatman's dock is skipped. On each other dock, units that are not required get the first
    // turn, then required ones, and only the first eating found is played.
    for (int d = 0; d < m_Layout.nDocks; ++d) {
        if (d == m_nCurrentDock)
            continue;
        for (bool required : {false, true}) {
            for (int k = 0; k < kMaxPlaces; ++k) {
                CAnimal* eater = m_Docks[d][k];
                if (!eater || eater->m_bRequired != required)
                    continue;
                CAnimal* victim = FindVictim(eater, d);
                if (!victim)
                    continue;
                m_pActor = eater;
                m_pVictim = victim;
                eater->m_fTargetX = victim->m_fX;
                eater->m_fTargetY = victim->m_fY;
                // The eater walks left (-1) when the victim stands to its left.
                eater->m_nWalkDir = eater->m_fX > victim->m_fX ? -1 : 1;
                CenterOn(victim->m_fX);
                return true;
            }
        }
    }
    return false;
}

bool PuzzelManager::IsSolved() const
{
    for (const CAnimal* seated : m_Boat)
        if (seated)
            return false;
    // All six dock slots are scanned, not only the layout's, and only the last dock may keep
    // required units.
    for (int d = 0; d < kMaxDocks; ++d) {
        if (d == LastDock())
            continue;
        for (const CAnimal* unit : m_Docks[d])
            if (unit && unit->m_bRequired)
                return false;
    }
    return true;
}

void PuzzelManager::AfterLanding()
{
    // In survival a win also needs the waiting list empty, and the last dock is then scored with
    // floating texts.
    if ((!m_bSurvival || m_Waiting.empty()) && IsSolved()) {
        m_nState = kStateWon;
        if (m_bSurvival)
            ScoreLastDock(false);
        if (m_pBoatman)
            puzzleart::StartAnimation(m_pBoatman->m_pMan, puzzleart::FindAnimation(m_pBoatman->m_pMan, "win"));
        return;
    }
    m_nState = kStateIdle;
    if (m_bSurvival && m_pControls)
        m_pControls->SetDismissEnabled(CountOnDock(LastDock()) >= m_nDismissCount);
}

void PuzzelManager::ScoreLastDock(bool atOnce)
{
    int last = LastDock();
    for (const CAnimal* unit : m_Docks[last]) {
        if (!unit)
            continue;
        // Each unit scores 50 for every unit of its type on the dock, so three of a type give 150
        // each, 450 together.
        int count = CountType(last, unit->TypeName());
        int score = kScorePerUnit * count;
        m_nScoreAdded += score;
        if (m_pControls)
            m_pControls->AddScore(score, atOnce);
        if (!atOnce) {
            FLOAT_TEXT text;
            text.nValue = score;
            text.nCount = count;
            text.fX = unit->m_fX;
            text.fY = unit->m_fY - 98.0f;
            m_ScoreTexts.push_back(text);
        }
    }
}

int PuzzelManager::ComputeParScore() const
{
    int sum = 0;
    for (const CAnimal* type : m_Types) {
        int n = CountTypeEverywhere(type->TypeName());
        for (const CAnimal* waiting : m_Waiting)
            n += waiting->IsType(type->TypeName());
        // Each pair of a type, counted on the docks and in the waiting list, gives 200 and a lone
        // unit 50, so five units give 450. Totals above 1300 lose 200.
        sum += 200 * (n / 2) + (n % 2 ? 50 : 0);
    }
    if (sum > 1300)
        sum -= 200;
    return sum;
}
