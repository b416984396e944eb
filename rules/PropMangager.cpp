/*
 * Passes calls on to a round's prop buttons, skipping those that no longer resolve. Init must run
 * before taps work, as it gives items their manager.
 */
#include "rules/PropMangager.h"

#include "rules/GameLevelLogic.h"
#include "rules/PropItem.h"

PropMangager::PropMangager(const std::vector<PropItem*>& items, GameLevelLogic* logic) : levelLogic(logic) {
    for (PropItem* item : items) propItems.emplace_back(item);
}

void PropMangager::Init() {
    for (auto& ref : propItems)
        if (PropItem* item = ref.Get()) item->Init(this);
}

void PropMangager::UpdateItemsInfo() {
    for (auto& ref : propItems)
        if (PropItem* item = ref.Get()) item->UpdateInfo();
}
