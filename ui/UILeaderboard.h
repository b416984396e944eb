#pragma once
// The leaderboard of this device: the player's best classic scores, best first, each with the
// day it was reached. Opened by the games service when the player asks for the leaderboard.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/GamesPlatform.h"
#include "ui/UIFloatDialog.h"

class UILeaderboard : public engine::ComponentT<UILeaderboard, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UILeaderboard";

    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> emptyText;
    // One row per place; each has the labels "Rank", "Score" and "Date".
    std::vector<engine::Ref<engine::GameObject>> rows;

    UILeaderboard() = default;
    UILeaderboard(const UILeaderboard& o) : ComponentT(o), btnClose(o.btnClose), emptyText(o.emptyText), rows(o.rows) {}

    // Rows beyond the entries are hidden; no entry shows the empty text.
    void SetEntries(const std::vector<platform::LeaderboardEntry>& entries);
    void CloseOnClick();
    void BackKey() override { CloseOnClick(); }

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
};
