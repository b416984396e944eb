#pragma once
// The prop buttons of one round: hands them the round and refreshes their counters. The
// game screen makes one per round and runs UpdateItemsInfo after every placement, after a
// phase gift and when the round starts.
#include <vector>

#include "platform/engine/Ref.h"

class GameLevelLogic;
class PropItem;

class PropMangager : public engine::Trackable {
public:
    std::vector<engine::Ref<PropItem>> propItems;
    engine::Ref<GameLevelLogic> levelLogic;

    PropMangager(const std::vector<PropItem*>& propItems, GameLevelLogic* levelLogic);

    void Init();
    void UpdateItemsInfo();
};
