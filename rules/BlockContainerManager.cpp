/*
 * Holds the pieces waiting in the tray as plain pointers in containerList and leaves the choosing
 * and making of pieces to BlockContainerSpawnManager. Used pieces go back to GameObjectPool, so a
 * pointer has to leave the list once its piece is parked there. A refresh is a timed sequence: the
 * old pieces slide out, then one callback recycles them, deals the new tray and puts the held
 * piece back. LoadContainers instead rebuilds tray and hold slot from a record, and turns to a
 * fresh deal only when the list is still empty afterwards.
 */
#include "rules/BlockContainerManager.h"

#include <algorithm>
#include <string>

#include "board/BlockContainer.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "levels/DataMapInfo.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "rules/BlockContainerSpawnManager.h"
#include "ui/GameObjectPool.h"

BlockContainerManager::BlockContainerManager(MainMap* board) : board_(board) {}

// The refresh callbacks hold a plain this, so the sequence must not outlive the manager.
BlockContainerManager::~BlockContainerManager() { KillSequence(); }

void BlockContainerManager::KillSequence() {
    if (engine::Sequence* s = sequence.Get()) s->Kill();
    sequence.Reset();
}

void BlockContainerManager::FinishRefresh() {
    if (engine::Sequence* s = sequence.Get(); s && s->IsActive()) s->Complete();
    sequence.Reset();
}

bool BlockContainerManager::IsRefreshing() const {
    engine::Sequence* s = sequence.Get();
    return s && s->IsActive();
}

void BlockContainerManager::SpawnContainers(const std::vector<engine::Ref<engine::GameObject>>& spawnLocation,
                                            int spawnPlanIndex, int roundScore) {
    auto made =
        BlockContainerSpawnManager::Instance().SpawnContainers(spawnLocation, spawnPlanIndex, roundScore, board_.Get());
    // The new pieces are added behind whatever is on the list; nothing is cleared here, so a
    // caller that replaces the tray empties the list first.
    containerList.insert(containerList.end(), made.begin(), made.end());
}

void BlockContainerManager::UseContainer(BlockContainer* container, bool clear) {
    if (!container) return;
    container->Reset();
    GameObjectPool::Instance()->CollectObject(container->gameObject());
    // With clear set the pointer stays on the list, for a caller that is looping over the list and
    // empties it afterwards.
    if (!clear) containerList.erase(std::remove(containerList.begin(), containerList.end(), container),
                                    containerList.end());
}

std::vector<BlockContainer*>& BlockContainerManager::ResetContainerList() {
    // Passing true matters: erasing from containerList inside this loop would invalidate its
    // iterators.
    for (BlockContainer* piece : containerList) UseContainer(piece, true);
    containerList.clear();
    return containerList;
}

bool BlockContainerManager::RefreshContainers(const std::vector<engine::Ref<engine::GameObject>>& spawnLocation,
                                              int spawnPlanIndex, int roundScore, std::function<void()> cb) {
    if (IsRefreshing()) return false;
    // The piece in the hold slot is taken off the list, so it is neither slid out nor recycled;
    // the swap callback puts it back behind the new pieces.
    BlockContainer* held = nullptr;
    for (BlockContainer* piece : containerList)
        if (piece->blockArea == BlockArea::extraArea) held = piece;
    if (held) containerList.erase(std::remove(containerList.begin(), containerList.end(), held), containerList.end());
    if (onRecycle)
        for (BlockContainer* piece : containerList) onRecycle(piece);

    engine::Sequence& s = engine::Sequence::Create();
    // All slides start at 0 and run together. They end at 0.3, ahead of the swap at 0.4.
    for (BlockContainer* piece : containerList)
        s.Insert(0, engine::Tween::LocalMoveX(piece->gameObject(), kSlideX, kSlideTime));
    // This runs after the method has returned, so it works on its own copies of the arguments. cb
    // comes last, when the list holds both the new pieces and the held one.
    s.InsertCallback(kSwapAt, [this, spawnLocation, spawnPlanIndex, roundScore, held, cb] {
        for (BlockContainer* piece : containerList) piece->Reset();
        ResetContainerList();
        SpawnContainers(spawnLocation, spawnPlanIndex, roundScore);
        if (held) containerList.push_back(held);
        if (cb) cb();
    });
    // The new tray is in from 0.4, but until this step at 0.7 a second refresh is still turned
    // away.
    s.InsertCallback(kRefreshEnd, [this] { sequence.Reset(); });
    s.SetLink(*this);
    sequence = &s;
    return true;
}

void BlockContainerManager::LoadContainers(const DataMapInfo& mapInfo,
                                           const std::vector<engine::Ref<engine::GameObject>>& spawnLocations,
                                           SaveBox* extraArea, int fallbackPlan, int roundScore) {
    // The position of each tray piece, in the record's order. An index that names no
    // position leaves a gap (null), so that it drops only its own piece and every other
    // piece keeps its slot.
    std::vector<engine::GameObject*> positions;
    if (mapInfo.containerLocationsName && !mapInfo.containerLocationsName->empty()) {
        // Names choose which positions are used; the pieces fill them in the tray's order.
        const auto& names = *mapInfo.containerLocationsName;
        // The loop runs over spawnLocations, so the order of the names has no effect: names C, A
        // still give the positions A, C when A comes first in the tray.
        for (const auto& ref : spawnLocations)
            if (engine::GameObject* go = ref.Get(); go && std::find(names.begin(), names.end(), go->name) != names.end())
                positions.push_back(go);
        if (positions.size() != names.size())
            engine::Log::Error("LoadContainers: " + std::to_string(names.size() - positions.size()) +
                               " named tray positions do not exist; they are skipped");
    } else if (!mapInfo.containerLocIds.empty()) {
        for (int32_t i : mapInfo.containerLocIds) {
            engine::GameObject* go = i >= 0 && i < int32_t(spawnLocations.size()) ? spawnLocations[i].Get() : nullptr;
            if (!go) engine::Log::Error("LoadContainers: tray position " + std::to_string(i) + " does not exist; skipped");
            positions.push_back(go);
        }
    } else {
        for (const auto& ref : spawnLocations)
            if (engine::GameObject* go = ref.Get()) positions.push_back(go);
    }

    // The saver writes the held piece after the tray's pieces, so its entry is the last one of
    // its shape. Taking an earlier one would take a tray twin's entry: the pieces after it would
    // each move up one slot.
    std::vector<int32_t> ids = mapInfo.containersId;
    int32_t heldId = mapInfo.extraContainerId;
    if (heldId > 0) {
        // With ids 3, 7, 3 and a held shape 3, the search from the back finds the last 3 and
        // leaves 3, 7. A reverse iterator's base points one element further on, hence the
        // std::next before it.
        if (auto it = std::find(ids.rbegin(), ids.rend(), heldId); it != ids.rend()) ids.erase(std::next(it).base());
        // The held entry is already off ids at this point, so without a hold slot the piece is
        // dropped and not dealt into the tray. The -1 then skips its creation below.
        if (!extraArea || !extraArea->extraLocation) {
            engine::Log::Error("LoadContainers: a held piece (shape " + std::to_string(heldId) +
                               ") on a board without a hold slot; skipped");
            heldId = -1;
        }
    }
    if (positions.size() != ids.size())
        engine::Log::Warning("LoadContainers: " + std::to_string(ids.size()) + " piece ids for " +
                             std::to_string(positions.size()) + " tray positions; " +
                             std::to_string(std::min(positions.size(), ids.size())) + " dealt");
    std::vector<engine::GameObject*> places;
    std::vector<int32_t> shapes;
    // Gaps are dropped only after pairing by index: positions A, null, C with ids 4, 5, 6 give A
    // the shape 4 and C the shape 6.
    for (size_t i = 0; i < positions.size() && i < ids.size(); ++i)
        if (positions[i]) {
            places.push_back(positions[i]);
            shapes.push_back(ids[i]);
        }
    auto& spawner = BlockContainerSpawnManager::Instance();
    auto made = spawner.LoadContainers(places, shapes);
    containerList.insert(containerList.end(), made.begin(), made.end());
    if (heldId > 0) {
        if (BlockContainer* piece = spawner.CreateOnce(extraArea->extraLocation.Get(), heldId)) {
            piece->InOutExtraArea(true, extraArea);
            containerList.push_back(piece);
        }
    }
    // The test looks at the whole list, so a held piece alone is enough to prevent a fresh deal.
    // kNoFallback is handled apart because SpawnContainers accepts only plans 1 and 2.
    if (containerList.empty() && fallbackPlan == kNoFallback) {
        engine::Log::Error("LoadContainers: no valid piece in the record; nothing is dealt");
    } else if (containerList.empty()) {
        engine::Log::Error("LoadContainers: no valid piece in the record; a fresh tray is dealt");
        SpawnContainers(spawnLocations, fallbackPlan, roundScore);
    }
}
