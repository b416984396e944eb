#pragma once
// The leaderboard of this device: the player's best classic scores, best first, each with the
// day it was reached. Opened by the games service when the player asks for the leaderboard.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/GamesPlatform.h"
#include "ui/UIFloatDialog.h"

class UILeaderboard : public engine::FieldsT<UILeaderboard, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UILeaderboard";

    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> emptyText;
    // One row per place; each has the labels "Rank", "Score" and "Date".
    std::vector<engine::Ref<engine::GameObject>> rows;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("btnClose", s.btnClose...);
        v("emptyText", s.emptyText...);
        v("rows", s.rows...);
    }

    UILeaderboard() = default;
    NF_LISTED_FIELDS(UILeaderboard);

    // Rows beyond the entries are hidden; no entry shows the empty text.
    void SetEntries(const std::vector<platform::LeaderboardEntry>& entries);
    void CloseOnClick();
    void BackKey() override { CloseOnClick(); }

protected:
    void Start() override;
};
