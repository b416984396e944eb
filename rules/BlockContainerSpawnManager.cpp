/*
 * Chooses a shape for each tray position and turns it into a piece. A deal by plan 1 first lets
 * the round score shift the weights, then draws a difficulty list from the percent boundaries in
 * probabilitySectionList; plan 2 draws the list by the share of empty board. Both, like the reload
 * of saved shapes, end in CreateOnce, which takes a pooled piece of that shape, rebuilds a free
 * one or makes a new one. The weight set is kept from deal to deal until NewContainerWeight
 * replaces it.
 */
#include "rules/BlockContainerSpawnManager.h"

#include <string>

#include "board/BlockContainer.h"
#include "board/MainMap.h"
#include "platform/engine/Log.h"
#include "rules/RoundRandom.h"
#include "rules/ScoreHistory.h"
#include "ui/GameObjectPool.h"

namespace {

// Percent from a weight: the product in 32-bit float, rounded half up (weights are >= 0).
int32_t Percent(float weight) {
    // A weight of 0.125 gives 12.5, which the cast cuts to 12; the remainder of 0.5 then lifts it
    // to 13.
    const float p = weight * 100.0f;
    int32_t t = static_cast<int32_t>(p);
    if (p - static_cast<float>(t) >= 0.5f) ++t;
    return t;
}

struct Shift {
    int minScore;  // from this score up (to the next row)
    int chance;    // percent; 0 = no shift
    // Weight taken off easy; medium and hard are given half of it each.
    float amount;
};

// Rows in ascending score order; the last row whose minScore is reached applies.
const std::vector<Shift>& ShiftTable(LevelDifficulty d) {
    // A score of 8500 passes the rows up to 8000 and so gets a 40 percent chance of a 0.4 shift.
    // Every difficulty other than hard_1 and hard_2 uses these rows.
    static const std::vector<Shift> upToStandard = {{0, 0, 0},          {5000, 10, 0.1f},  {6000, 20, 0.2f},
                                                    {7000, 30, 0.3f},   {8000, 40, 0.4f},  {10000, 50, 0.4f},
                                                    {12000, 60, 0.45f}};
    static const std::vector<Shift> hard1 = {{0, 0, 0},         {6000, 20, 0.1f},   {8000, 30, 0.2f},
                                             {9000, 40, 0.2f},  {10000, 50, 0.3f},  {12000, 60, 0.35f}};
    static const std::vector<Shift> hard2 = {{0, 0, 0},         {7000, 20, 0.1f},   {9000, 30, 0.1f},
                                             {10000, 40, 0.2f}, {11000, 50, 0.2f},  {12000, 60, 0.25f}};
    if (d == LevelDifficulty::hard_1) return hard1;
    if (d == LevelDifficulty::hard_2) return hard2;
    return upToStandard;
}

}  // namespace

BlockContainerSpawnManager& BlockContainerSpawnManager::Instance() {
    static BlockContainerSpawnManager instance;
    return instance;
}

void BlockContainerSpawnManager::Init() { InitDataBlockStyles(); }

// SpawnContainers and CreateOnce also call this when allBlockStyles is empty, so a deal does not
// depend on Init having run.
void BlockContainerSpawnManager::InitDataBlockStyles() {
    dataBlockStyles = &DataBlockStyles::Shared();
    allBlockStyles = dataBlockStyles->GetAllStyles();
    easyLevelStyles = dataBlockStyles->GetEasyLevelStyles();
    mediumLevelStyles = dataBlockStyles->GetMediumStyles();
    hardLevelStyles = dataBlockStyles->GetHardStyles();
}


void BlockContainerSpawnManager::NewContainerWeight() {
    // The sections are rebuilt below from the new set, so no earlier shift is left to take back.
    change = false;
    containersWeight = std::make_unique<ContainersWeight>(history_ ? *history_ : PlayerScoreHistory::Shared());
    // The sections are built from the new player's set, never from the previous game's.
    weights = containersWeight->weights;
    InitProbabilitySectionList();
}

void BlockContainerSpawnManager::BuildSections(const std::vector<float>& w) {
    probabilitySectionList.clear();
    int32_t sum = 0;
    // The boundaries are running sums: weights 0.5 and 0.25 give 50, 75 and 100. The third weight
    // is not read, as hard gets what the first two leave. A missing weight counts as 0.
    for (size_t i = 0; i < 2; ++i) {
        sum += Percent(i < w.size() ? w[i] : 0.0f);
        probabilitySectionList.push_back(sum);
    }
    probabilitySectionList.push_back(100);
}

void BlockContainerSpawnManager::InitProbabilitySectionList() {
    if (!weights) {
        engine::Log::Error("BlockContainerSpawnManager: no weight set yet; the player's set is taken");
        // This sets weights and calls back into the present method, which then builds the
        // sections; hence the return.
        NewContainerWeight();
        return;
    }
    BuildSections(*weights);
}

void BlockContainerSpawnManager::Refresh(int roundScore) {
    if (!containersWeight) NewContainerWeight();
    const int s = roundScore;
    const Shift* row = nullptr;
    for (const Shift& r : ShiftTable(containersWeight->levelDifficulty))
        if (s >= r.minScore) row = &r;
    // In the lowest row nothing is drawn and the sections stay as they are.
    if (!row || row->chance == 0) return;
    const int r = RoundRandom::Range(0, 100);
    if (r < row->chance) {
        change = true;
        // The weights are changed only while the sections are built and then put back from this
        // copy; otherwise shifts would add up from deal to deal. An amount of 0.4 asks for 0.2
        // more on medium, 0.2 more on hard and 0.4 less on easy.
        const std::vector<float> copy = *weights;
        const float x = row->amount;
        containersWeight->AddWeight(ContainersWeight::kMedium, x / 2, 1.0f);
        containersWeight->AddWeight(ContainersWeight::kHard, x / 2, 1.0f);
        containersWeight->MinusWeight(ContainersWeight::kEasy, x, 0.0f);
        BuildSections(*weights);
        *weights = copy;
    } else if (change) {
        // An earlier deal left shifted sections behind. The weights themselves were put back then,
        // so building from them again ends the shift.
        BuildSections(*weights);
        change = false;
    }
}

const std::vector<BlockStyle>* BlockContainerSpawnManager::GetBlocksLevelWithProbalbility() {
    if (probabilitySectionList.size() < 3) InitProbabilitySectionList();
    // With boundaries 50, 75 and 100, a draw of 50 to 74 gives medium. Once easy and medium
    // together reach 100 percent, hard can no longer come up.
    const int r = RoundRandom::Range(0, probabilitySectionList.back());
    if (r < probabilitySectionList[0]) return &easyLevelStyles;
    if (r < probabilitySectionList[1]) return &mediumLevelStyles;
    if (r < probabilitySectionList[2]) return &hardLevelStyles;
    engine::Log::Error("IntervalValue is beyond the SectionList");
    return nullptr;
}

const std::vector<BlockStyle>* BlockContainerSpawnManager::GetBlocksLevelByLeftSpaces(const MainMap* board) {
    // A missing board counts as fully empty and so takes the first branch.
    const float e = board ? board->GetEmptyPercent() : 1.0f;
    const int a = RoundRandom::Range(0, 10);
    if (e > 0.75f) {
        // Shares above 0.75 empty: 40 percent easy, while the second draw splits the other 60 into
        // 24 hard and 36 medium.
        if (a < 4) return &easyLevelStyles;
        return RoundRandom::Range(0, 10) >= 6 ? &hardLevelStyles : &mediumLevelStyles;
    }
    if (e > 0.65f) {
        // Exactly 0.75 lands here: 40 percent hard, 30 medium and 30 easy.
        if (a < 4) return &hardLevelStyles;
        return RoundRandom::Range(0, 10) >= 5 ? &mediumLevelStyles : &easyLevelStyles;
    }
    // At 0.65 and below hard shapes are left out: 40 percent medium, 60 easy.
    return a < 4 ? &mediumLevelStyles : &easyLevelStyles;
}

std::vector<BlockContainer*> BlockContainerSpawnManager::SpawnContainers(
    const std::vector<engine::Ref<engine::GameObject>>& spawnLocation, int spawnPlanIndex, int roundScore,
    const MainMap* board) {
    std::vector<BlockContainer*> out;
    if (spawnPlanIndex != 1 && spawnPlanIndex != 2) {
        engine::Log::Error("Wrong spawnPlanIndex input!");
        return out;
    }
    if (allBlockStyles.empty()) InitDataBlockStyles();
    // Called once per deal and not per piece, so all pieces of one tray are drawn from the same
    // sections. On first use it also creates the weight set.
    if (spawnPlanIndex == 1) Refresh(roundScore);
    for (const auto& ref : spawnLocation) {
        engine::GameObject* parent = ref.Get();
        // A position that is gone gets no piece, so the result can be shorter than spawnLocation
        // and its indexes need not match.
        if (!parent) continue;
        const std::vector<BlockStyle>* list =
            spawnPlanIndex == 1 ? GetBlocksLevelWithProbalbility() : GetBlocksLevelByLeftSpaces(board);
        if (!list || list->empty()) continue;
        const BlockStyle& style = (*list)[RoundRandom::Range(0, int(list->size()))];
        if (BlockContainer* piece = CreateOnce(parent, style.id)) out.push_back(piece);
    }
    return out;
}

std::vector<BlockContainer*> BlockContainerSpawnManager::LoadContainers(
    const std::vector<engine::GameObject*>& spawnLocation, const std::vector<int32_t>& stylesId) {
    std::vector<BlockContainer*> out;
    if (spawnLocation.size() != stylesId.size())
        engine::Log::Warning("LoadContainers: " + std::to_string(stylesId.size()) + " piece ids for " +
                             std::to_string(spawnLocation.size()) + " tray positions; " +
                             std::to_string(std::min(spawnLocation.size(), stylesId.size())) + " dealt");
    const size_t n = std::min(spawnLocation.size(), stylesId.size());
    for (size_t i = 0; i < n; ++i) {
        if (!spawnLocation[i]) continue;
        if (BlockContainer* piece = CreateOnce(spawnLocation[i], stylesId[i])) out.push_back(piece);
    }
    return out;
}

BlockContainer* BlockContainerSpawnManager::CreateOnce(engine::GameObject* parent, int32_t styleId) {
    if (allBlockStyles.empty()) InitDataBlockStyles();
    const BlockStyle* style = nullptr;
    for (const BlockStyle& s : allBlockStyles)
        if (s.id == styleId) {
            style = &s;
            break;
        }
    if (!style) {
        engine::Log::Error("CreateOnce: no shape with id " + std::to_string(styleId) + "; the piece is skipped");
        return nullptr;
    }
    GameObjectPool* pool = GameObjectPool::Instance();
    const std::string key = std::to_string(styleId);
    // Pieces are filed under their shape id, so one found here already has the right squares and
    // needs no Init, only its new parent and the animation.
    if (engine::GameObject* go = pool->FindGo(key)) {
        if (BlockContainer* piece = go->GetComponent<BlockContainer>()) {
            piece->SetParent(parent, true);
            piece->ShowSpawnAnim();
            return piece;
        }
    }
    // Filed by shape, the pool would keep up to a few pieces of every shape ever dealt.
    if (PooledPieceCount() >= kPooledPieces)
        if (BlockContainer* piece = RebuildFreePiece(parent, *style, key)) return piece;
    // This is also reached at the limit when no counted piece is free, so kPooledPieces starts the
    // reuse of pieces but does not cap their number.
    BlockContainer* piece = BlockContainer::Create(parent);
    if (!piece->Init(*style)) {
        engine::GameObject::Destroy(piece->gameObject());
        return nullptr;
    }
    pool->Add(key, piece->gameObject());
    // This has to come before the append: after a change of pool it empties the list, and run
    // later it would drop the new piece from the count.
    ForgetGonePieces();
    pooledPieces_.emplace_back(piece->gameObject());
    return piece;
}

void BlockContainerSpawnManager::ForgetGonePieces() {
    GameObjectPool* pool = GameObjectPool::Instance();
    if (piecesPool_.Get() != pool) {  // a new scene, a new pool
        pooledPieces_.clear();
        piecesPool_ = pool;
    }
    // Destroyed pieces would otherwise go on counting towards kPooledPieces.
    std::erase_if(pooledPieces_, [](const engine::Ref<engine::GameObject>& r) { return !r.Get(); });
}

size_t BlockContainerSpawnManager::PooledPieceCount() {
    ForgetGonePieces();
    return pooledPieces_.size();
}

BlockContainer* BlockContainerSpawnManager::RebuildFreePiece(engine::GameObject* parent, const BlockStyle& style,
                                                             const std::string& key) {
    ForgetGonePieces();
    GameObjectPool* pool = piecesPool_.Get();
    for (const auto& ref : pooledPieces_) {
        engine::GameObject* go = ref.Get();
        BlockContainer* piece = go && pool->IsFree(go) ? go->GetComponent<BlockContainer>() : nullptr;
        if (!piece) continue;
        // The old id is read before Init gives the piece its new shape. It is needed to take the
        // piece out of its old list in the pool; left there, a search for the old shape could hand
        // out a piece with the new one.
        const std::string oldKey = std::to_string(piece->id);
        go->SetActive(true);
        piece->SetParent(parent, true);
        if (!piece->Init(style)) {  // a shape without squares: the piece stays as it was, free
            pool->CollectObject(go);
            return nullptr;
        }
        // Filed again under its new shape; the pool never loses it.
        if (auto it = pool->cache.find(oldKey); it != pool->cache.end())
            std::erase_if(it->second, [go](const engine::Ref<engine::GameObject>& r) { return r.Get() == go; });
        pool->Add(key, go);
        return piece;
    }
    return nullptr;
}
