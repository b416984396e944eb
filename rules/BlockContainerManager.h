#pragma once
// The tray of one round: the waiting pieces (the one in the hold slot included), its
// refill and its refresh with the slide-out animation. It deals for the board it is made
// with; the round's score comes with each deal.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

class BlockContainer;
class MainMap;
class SaveBox;
struct DataMapInfo;

class BlockContainerManager : public engine::Trackable {
public:
    static constexpr float kSlideX = -1150.0f;
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kSwapAt = 0.4f;
    static constexpr float kRefreshEnd = 0.7f;
    // LoadContainers' fallback plan that deals nothing when the record holds no valid piece.
    static constexpr int kNoFallback = 0;

    std::vector<BlockContainer*> containerList;
    std::vector<BlockContainer*> pieceContainers;
    engine::Ref<engine::Sequence> sequence;  // the running refresh, or none

    explicit BlockContainerManager(MainMap* board = nullptr);
    ~BlockContainerManager() override;
    BlockContainerManager(const BlockContainerManager&) = delete;
    BlockContainerManager& operator=(const BlockContainerManager&) = delete;

    std::vector<BlockContainer*>& GetExistContainers() { return containerList; }
    const std::vector<BlockContainer*>& GetExistContainers() const { return containerList; }
    std::vector<BlockContainer*>& GetPieceContainers() { return pieceContainers; }

    void SpawnContainers(const std::vector<engine::Ref<engine::GameObject>>& spawnLocation, int spawnPlanIndex,
                         int roundScore);
    // Resets the piece and parks it in the pool; unless `clear`, it also leaves the list.
    void UseContainer(BlockContainer* container, bool clear);
    std::vector<BlockContainer*>& ResetContainerList();
    void AddContainer(BlockContainer* container) { containerList.push_back(container); }
    // Replaces the tray (the refresh prop), dealt for the round at `roundScore`; `cb` runs
    // once the new tray is in. False while the previous refresh still runs.
    bool RefreshContainers(const std::vector<engine::Ref<engine::GameObject>>& spawnLocation, int spawnPlanIndex,
                           int roundScore, std::function<void()> cb);
    bool IsRefreshing() const;
    // Fills the tray from a level or a saved game. Positions come by name, by index or
    // all in order; the held piece (the last entry of its shape, as SaveMapData writes it)
    // goes into `extraArea`, every other piece into its own position. Broken entries are skipped with
    // a logged error; when nothing valid remains a fresh tray is dealt by `fallbackPlan`
    // (nothing with kNoFallback), for the round at `roundScore`.
    void LoadContainers(const DataMapInfo& mapInfo, const std::vector<engine::Ref<engine::GameObject>>& spawnLocations,
                        SaveBox* extraArea, int fallbackPlan = 1, int roundScore = 0);
    // Stops the refresh animation without running its remaining steps.
    void KillSequence();
    // Runs what is left of a refresh at once: the new tray is dealt now.
    void FinishRefresh();

    // Told about every piece a refresh is about to recycle, before anything moves, so
    // that a touch on it can be ended cleanly.
    std::function<void(BlockContainer*)> onRecycle;

private:
    engine::Ref<MainMap> board_;
};
