#pragma once
// Decides which shapes come into the tray. Plan 1 draws each piece's class from the
// player's weight set, shifted toward harder classes as the round's score grows; plan 2
// draws it from odds that follow how empty the board is. Within a class the shape is
// uniform. Pieces come from the object pool, filed under their shape id.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "board/BlockStyle.h"
#include "board/DataBlockStyles.h"
#include "platform/engine/GameObject.h"
#include "rules/ContainersWeight.h"

class BlockContainer;
class MainMap;
class ScoreHistory;
class GameObjectPool;

class BlockContainerSpawnManager {
public:
    static BlockContainerSpawnManager& Instance();

    std::vector<float>* weights = nullptr;  // the same list as containersWeight->weights
    std::vector<int32_t> probabilitySectionList;
    const DataBlockStyles* dataBlockStyles = nullptr;
    std::vector<BlockStyle> allBlockStyles;
    std::vector<BlockStyle> easyLevelStyles;
    std::vector<BlockStyle> mediumLevelStyles;
    std::vector<BlockStyle> hardLevelStyles;
    bool change = false;
    std::unique_ptr<ContainersWeight> containersWeight;

    void Init();
    void InitDataBlockStyles();
    // A fresh weight set for the player's current history (a classic start or resume).
    void NewContainerWeight();
    void InitProbabilitySectionList();
    // One new piece per tray position (absent positions are skipped); empty, with a
    // logged error, for a plan other than 1 or 2. Plan 1 shifts by the round's score, plan 2
    // follows how empty `board` is (no board counts as empty).
    std::vector<BlockContainer*> SpawnContainers(const std::vector<engine::Ref<engine::GameObject>>& spawnLocation,
                                                 int spawnPlanIndex, int roundScore, const MainMap* board);
    // min(positions, ids) pieces in order; unknown ids are skipped with a logged error.
    std::vector<BlockContainer*> LoadContainers(const std::vector<engine::GameObject*>& spawnLocation,
                                                const std::vector<int32_t>& stylesId);
    // A free pooled piece of the shape, else (once the pool keeps kPooledPieces pieces) a free
    // piece of another shape rebuilt, else a new piece filed in the pool under the shape id.
    BlockContainer* CreateOnce(engine::GameObject* parent, int32_t styleId);
    // Pieces kept before free ones are rebuilt rather than new ones made: a full tray, the
    // hold slot, the next deal and one to spare. More are made only while none is free.
    static constexpr size_t kPooledPieces = 8;
    // The pieces the pool keeps, free or in use.
    size_t PooledPieceCount();
    const std::vector<BlockStyle>* GetBlocksLevelWithProbalbility();
    const std::vector<BlockStyle>* GetBlocksLevelByLeftSpaces(const MainMap* board);
    // Plan 1's shift toward harder classes for a round at `roundScore`, or its undoing.
    void Refresh(int roundScore);
    std::vector<float> GetWeights() const { return weights ? *weights : std::vector<float>{}; }
    LevelDifficulty GetLevelDifficulty() const {
        return containersWeight ? containersWeight->levelDifficulty : LevelDifficulty::none;
    }

    // The player's score history the weight sets follow (null: the player records). The
    // round's score and board come with each deal.
    void SetScoreHistory(const ScoreHistory* history) { history_ = history; }

private:
    void BuildSections(const std::vector<float>& w);
    BlockContainer* RebuildFreePiece(engine::GameObject* parent, const BlockStyle& style, const std::string& key);
    void ForgetGonePieces();
    // The pieces this spawner filed in the pool (which never destroys them), so that counting
    // them and finding a free one looks at a handful of pieces, not at every shape's list.
    std::vector<engine::Ref<engine::GameObject>> pooledPieces_;
    engine::Ref<GameObjectPool> piecesPool_;
    const ScoreHistory* history_ = nullptr;
};
