#pragma once
// The tray of the round that the game screen is running, as the board capture reads it
// (the game screen's round controller -> its BlockContainerManager). The game screen
// registers it with LevelManager::SetRunningTray while a round runs and clears it after;
// with none registered (authoring, tests) a capture holds no pieces.
#include <vector>

class BlockContainer;

class RunningTray {
public:
    virtual ~RunningTray() = default;
    // The pieces not yet placed, in the tray's order, the held piece included.
    virtual std::vector<BlockContainer*> GetExistContainers() const = 0;
};
