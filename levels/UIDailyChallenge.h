#pragma once
// The daily challenge screen: one month page of the calendar at a time with the month's name
// and progress, paging back up to twelve months, the selected day's challenges (the day's
// information tip), and the month trophy once every day of a month is complete.
#include <memory>
#include <vector>

#include "levels/CalendarManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIDialog.h"

class UIDailyChallenge : public engine::FieldsT<UIDailyChallenge, UIDialog> {
public:
    static constexpr const char* kTypeName = "UIDailyChallenge";
    static constexpr const char* kCrownState = "Crown";
    static constexpr float kCrownDelay = 1.0f;

    engine::Ref<engine::Button> leftButton, rightButton, closeButton, startButton, btnTrophyShown;
    engine::Ref<engine::Text> textMonth, textProgress;
    std::vector<engine::Ref<engine::GameObject>> statesUnClickBtn;
    engine::Ref<engine::GameObject> progressBar;
    std::vector<engine::Ref<engine::GameObject>> pageParents;
    int month = 0;
    float maxBarWidth = 0;
    int currentPageIndex = 0;
    bool init = false;
    engine::Ref<engine::Animator> animator;
    std::unique_ptr<CalendarManager> calendarManager;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("leftButton", s.leftButton...);
        v("rightButton", s.rightButton...);
        v("closeButton", s.closeButton...);
        v("startButton", s.startButton...);
        v("btnTrophyShown", s.btnTrophyShown...);
        v("textMonth", s.textMonth...);
        v("textProgress", s.textProgress...);
        v("statesUnClickBtn", s.statesUnClickBtn...);
        v("progressBar", s.progressBar...);
        v("pageParents", s.pageParents...);
    }

    UIDailyChallenge() = default;
    NF_LISTED_FIELDS(UIDailyChallenge);
    ~UIDailyChallenge() override;

    void Show(bool playAnim) override;
    void BackKey() override;
    // Back to the current month first when `move`; then refresh and check the month trophy.
    void RefreshShown(bool move);
    DateTime GetSelectedDate() const;
    int GetPageSelectedLevelIndex() const;
    bool IsFinishedTodayLevels() const;
    // Chosen in the day's tip: this screen closes, then that day's challenge starts.
    void OnBtnPlayChallengeLevel(int modeId, int levelIndex);
    void PlayGetCrownAnim();

    void OnBtnEarlierMonth();
    void OnBtnLaterMonth();
    void OnBtnStart();
    void OnBtnClose();
    void OnBtnTrophy();

private:
    void Init();
    void AfterMoveRefresh();
    void GetMonthlyReward();
    void MoveTo(int page);
    engine::Routine CrownLater();
};
