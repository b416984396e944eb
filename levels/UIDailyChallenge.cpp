/*
 * Pages through the calendar months, with page 0 the current month and higher indices going back
 * in time. currentPageIndex is the shared state: MoveTo changes it and turns the CalendarManager's
 * page, AfterMoveRefresh redraws the header, bar and buttons from it, and GetMonthlyReward then
 * checks that month for its trophy. Init builds the CalendarManager, so it has to come before all
 * of this; without one the methods return early or fall back to today. Leaving goes through
 * afterCloseCallback, which holds the next step until this screen has closed.
 */
#include "levels/UIDailyChallenge.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/GameObject.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "progress/PlayerManager.h"
#include "services/TimerUtils.h"
#include "ui/ScreenKit.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"
#include "ui/TransformHelper.h"
#include "ui/AudioManager.h"

UIDailyChallenge::~UIDailyChallenge() = default;

// Init runs on the first Show alone. A later Show keeps the page that was open, since nothing here
// resets currentPageIndex.
void UIDailyChallenge::Show(bool playAnim) {
    UIDialog::Show(playAnim);
    if (!init) Init();
    AfterMoveRefresh();
    GetMonthlyReward();
}

void UIDailyChallenge::Init() {
    init = true;
    currentPageIndex = 0;
    ScreenKit::Wire(leftButton, [this] { OnBtnEarlierMonth(); });
    ScreenKit::Wire(rightButton, [this] { OnBtnLaterMonth(); });
    ScreenKit::Wire(startButton, [this] { OnBtnStart(); });
    ScreenKit::Wire(btnTrophyShown, [this] { OnBtnTrophy(); });
    ScreenKit::Wire(closeButton, [this] { OnBtnClose(); });
    animator = gameObject()->GetComponent<engine::Animator>();
    calendarManager = std::make_unique<CalendarManager>(pageParents, TimerUtils::Now().Date());
}

void UIDailyChallenge::AfterMoveRefresh() {
    if (!calendarManager) return;
    CalendarManager& cal = *calendarManager;
    cal.RefreshPageShown(currentPageIndex);
    cal.RefreshSelectedDay(currentPageIndex);
    month = cal.GetPageBehalfMonth(currentPageIndex);
    std::string name = CalendarManager::IntToMonthString(month);
    // The translation key is built in upper case; taking unsigned char keeps toupper defined for
    // bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (engine::Text* t = textMonth.Get()) {
        const std::string key = "PUBLIC_TEXT_" + name;
        // The year beside the month tells a page of last year from this year's.
        t->text = engine::Localization::Translate(key) + " " + std::to_string(cal.GetPageBehalDate(currentPageIndex).Year());
    }
    const int days = cal.GetDaysCount(currentPageIndex);
    ScreenKit::SetText(textProgress, std::to_string(cal.GetMonthlyCompletedCount(currentPageIndex)) + "/" + std::to_string(days));
    if (engine::GameObject* bar = progressBar.Get()) {
        // The full width is the parent's, measured again while the stored value is 1 or less and
        // then kept. With a parent 400 wide and a progress of 0.25 the bar becomes 100 wide.
        if (maxBarWidth <= 1 && bar->parent()) maxBarWidth = bar->parent()->transform().size().x;
        engine::Vec2 size = bar->transform().sizeDelta;
        size.x = cal.GetMonthlyCompletedProgress(currentPageIndex) * maxBarWidth;
        bar->transform().sizeDelta = size;
    }
    // Entry 0 marks the earliest month and entry 1 the current one as the end of paging: with
    // calendarCount 12 they light on pages 11 and 0. The size check guards both indices.
    if (statesUnClickBtn.size() >= 2) {
        if (engine::GameObject* g = statesUnClickBtn[0].Get()) g->SetActive(currentPageIndex >= cal.calendarCount - 1);
        if (engine::GameObject* g = statesUnClickBtn[1].Get()) g->SetActive(currentPageIndex <= 0);
    }
    if (engine::Button* b = startButton.Get())
        if (engine::GameObject* badge = TransformHelper::FindChild(b->gameObject(), "ImgBtnDisplay"))
            badge->SetActive(cal.IsCompletedAll(currentPageIndex));
}

// Called after each refresh, so a finished month passes here again when it is shown again, and its
// crown plays again. The calendar and PlayerManager must both report the month complete before the
// trophy is added.
void UIDailyChallenge::GetMonthlyReward() {
    if (!calendarManager || !calendarManager->IsCompletedMonthlyLevels(currentPageIndex)) return;
    const DateTime d = calendarManager->GetPageBehalDate(currentPageIndex);
    PlayerManager& pm = PlayerManager::Instance();
    if (!pm.HasFinishedMonthlyChallenge(d.Year(), d.Month())) return;
    pm.AddTrophy(d.Year(), d.Month());
    StartRoutine(CrownLater());
}

engine::Routine UIDailyChallenge::CrownLater() {
    co_await engine::WaitSeconds(kCrownDelay);
    PlayGetCrownAnim();
}

void UIDailyChallenge::PlayGetCrownAnim() {
    if (engine::Animator* a = animator.Get()) a->Play(kCrownState, 1);
}

void UIDailyChallenge::RefreshShown(bool move) {
    if (move && currentPageIndex != 0) MoveTo(0);
    AfterMoveRefresh();
    GetMonthlyReward();
}

// Leaves the header, bar and trophy check untouched, so callers follow it with AfterMoveRefresh.
void UIDailyChallenge::MoveTo(int page) {
    if (!calendarManager) return;
    currentPageIndex = page;
    calendarManager->MoveToPage(page);
}

DateTime UIDailyChallenge::GetSelectedDate() const {
    return calendarManager ? calendarManager->GetPageSelectedDate(currentPageIndex) : TimerUtils::Now().Date();
}

int UIDailyChallenge::GetPageSelectedLevelIndex() const {
    return calendarManager ? calendarManager->GetPageSelectedLevelIndex(currentPageIndex) : 0;
}

// One completed challenge today is enough, whatever page or day is selected.
bool UIDailyChallenge::IsFinishedTodayLevels() const {
    const DateTime t = TimerUtils::Now().Date();
    return PlayerManager::Instance().GetDailyCompletedCount(t.Year(), t.Month(), t.Day()) > 0;
}

// A press during the page's animation is dropped. With calendarCount 12, page 11 is the last: 11 +
// 1 reaches 12 and the method returns.
void UIDailyChallenge::OnBtnEarlierMonth() {
    ScreenKit::Click();
    if (!calendarManager || calendarManager->IsPlayingAnim(currentPageIndex)) return;
    if (currentPageIndex + 1 >= calendarManager->calendarCount) return;
    MoveTo(currentPageIndex + 1);
    AfterMoveRefresh();
    GetMonthlyReward();
}

void UIDailyChallenge::OnBtnLaterMonth() {
    ScreenKit::Click();
    if (!calendarManager || calendarManager->IsPlayingAnim(currentPageIndex)) return;
    if (currentPageIndex <= 0) return;
    MoveTo(currentPageIndex - 1);
    AfterMoveRefresh();
    GetMonthlyReward();
}

void UIDailyChallenge::OnBtnStart() {
    ScreenKit::Click();
    Control().ShowUITipDailyInformation(GetSelectedDate(), GetPageSelectedLevelIndex());
}

void UIDailyChallenge::OnBtnPlayChallengeLevel(int modeId, int levelIndex) {
    ScreenKit::Click();
    // The day and its level go with the round: nothing later asks the calendar again.
    const DateTime day = GetSelectedDate();
    afterCloseCallback = [ctl = &Control(), modeId, day, levelIndex] {
        if (UIGameStandIn* game = ctl->GetUIGame())
            game->StartChallengeGame(static_cast<GameMode>(modeId), day, levelIndex);
    };
    // This screen hands over: the home screen under it must not come back as well.
    parentDialog.Reset();
    Close(true);
}

void UIDailyChallenge::OnBtnClose() {
    if (IsClosing()) return;
    ScreenKit::CloseSound();
    engine::Ref<UIDailyChallenge> self(this);
    // Home returns once this screen has closed, and the calendar then goes back to the current
    // month. The Ref is checked because this screen may be gone by then.
    afterCloseCallback = [ctl = &Control(), self] {
        if (ZeltoView* home = ctl->GetUIHome()) home->Show(true);
        if (UIDailyChallenge* me = self.Get()) me->RefreshShown(true);
    };
    parentDialog.Reset();
    Close(false);
}

void UIDailyChallenge::OnBtnTrophy() {
    if (IsClosing()) return;
    ScreenKit::Click();
    afterCloseCallback = [ctl = &Control()] {
        if (ZeltoView* trophies = ctl->GetUITrophyDisplay()) trophies->Show(true);
    };
    parentDialog.Reset();
    Close(true);
}

void UIDailyChallenge::BackKey() {
    if (HasFloatSon()) return;
    OnBtnClose();
}

NF_LISTED_FIELDS_DEFINE(UIDailyChallenge)
