/*
 * Shows a list of scores in a fixed set of row objects and closes on request. The rows are reused,
 * so each SetEntries call fills or hides every row present and a shorter list leaves no old score
 * visible.
 */
#include "ui/UILeaderboard.h"

#include <cstdio>
#include <string>

#include "services/DateTime.h"
#include "ui/ScreenKit.h"

void UILeaderboard::Start() { ScreenKit::Wire(btnClose, [this] { CloseOnClick(); }); }

void UILeaderboard::SetEntries(const std::vector<platform::LeaderboardEntry>& entries) {
    // Ranks follow the order given, and entries beyond the last row are not shown: 12 entries with
    // 10 rows give ranks 1 to 10.
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* row = rows[i].Get();
        if (!row) continue;
        const bool used = i < entries.size();
        row->SetActive(used);
        if (!used) continue;
        const DateTime day = DateTime::FromUnixToLocal(entries[i].date);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.Year(), day.Month(), day.Day());
        // A row without one of these labels just goes without that text.
        auto set = [row](const char* name, const std::string& text) {
            if (engine::GameObject* child = row->Find(name))
                if (auto* label = child->GetComponent<engine::Text>()) label->text = text;
        };
        set("Rank", std::to_string(i + 1));
        set("Score", std::to_string(entries[i].score));
        set("Date", date);
    }
    if (engine::Text* empty = emptyText.Get()) empty->gameObject()->SetActive(entries.empty());
}

void UILeaderboard::CloseOnClick() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    Close(true);
}

NF_LISTED_FIELDS_DEFINE(UILeaderboard)
