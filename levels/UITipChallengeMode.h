#pragma once
// A day's three challenges in one small tip (today's, from the daily task): the month's
// progress towards its medals, each challenge's state, and a button per challenge that starts
// it for this day. The calendar button explains the calendar.
#include <vector>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "services/DateTime.h"
#include "ui/UIFloatDialog.h"

class UITipChallengeMode : public engine::FieldsT<UITipChallengeMode, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipChallengeMode";
    static constexpr const char* kResource = "UITipDailyChallenge";
    static constexpr const char* kPlayLabel = "Text_PlayFree";

    engine::Ref<engine::Button> playScoreBtn, playCollectBtn, playClearBtn;
    engine::Ref<engine::Button> closeBtn, uiCalendarBtn;
    engine::Ref<engine::Text> dateText;
    // One label per medal of the month, filled with its threshold.
    std::vector<engine::Ref<engine::Text>> medalProgressText;
    engine::Ref<engine::GameObject> dailyProgressBar;
    DateTime date;
    int dailyLevelIndex = 0;
    int selectedModeId = -1;
    int completedDailyCount = 0;
    float maxBarWidth = 0;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("playScoreBtn", s.playScoreBtn...);
        v("playCollectBtn", s.playCollectBtn...);
        v("playClearBtn", s.playClearBtn...);
        v("closeBtn", s.closeBtn...);
        v("uiCalendarBtn", s.uiCalendarBtn...);
        v("dateText", s.dateText...);
        v("medalProgressText", s.medalProgressText...);
        v("dailyProgressBar", s.dailyProgressBar...);
    }

    UITipChallengeMode() = default;
    NF_LISTED_FIELDS(UITipChallengeMode);

    // The day and its level number.
    void SetDate(const DateTime& day);
    void Show(bool playAnim) override;
    // Closes at once and opens `dialog` (animated) once closed.
    void OnBtnJumpToInNotClose(ZeltoView* dialog);
    void UpdateCompletedDailyCount();
    // Starts this day's challenge of that mode; a mode already won stays as it is.
    void OnBtnPlay(int modeId);
    void OnBtnCalendar();
    void OnBtnClose();

    engine::Button* PlayButton(int modeId) const;
    bool IsModeWon(int modeId) const;

private:
    void Init();
    bool wired_ = false;
};
