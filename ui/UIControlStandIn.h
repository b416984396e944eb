#pragma once
#include "services/DateTime.h"
// What the screens and dialogs ask of the scene's entry object (UIControl): the views of the
// scene, the dialog openers and the rewarded video. A view reaches it as ZeltoView::Control():
// the entry object hands itself to the scene's views when it wakes and to every dialog it
// opens. A view without one gets None(), where every opener is logged and nothing opens, so a
// screen never waits for a dialog that cannot exist.
#include <functional>
#include <string>

class UIGameStandIn;
class ZeltoView;

class UIControlStandIn {
public:
    virtual ~UIControlStandIn() = default;

    // Views of the scene; null when absent.
    virtual ZeltoView* GetUIHome() { return nullptr; }
    virtual UIGameStandIn* GetUIGame() { return nullptr; }
    virtual ZeltoView* GetUIDailyChallenge() { return nullptr; }
    virtual ZeltoView* GetUITrophyDisplay() { return nullptr; }

    virtual void ShowUITipHelp() { Missing("ShowUITipHelp"); }
    // The guide closed: the banner may show again.
    virtual void SetCanShowBanner(bool can) {}
    // One calendar day's challenges (the daily screen's selected day).
    virtual void ShowUITipDailyInformation(const DateTime& date, int levelIndex) { Missing("ShowUITipDailyInformation"); }
    // Today's task, a day's three challenges in one small tip, and the calendar's key.
    virtual void ShowUITipDailyTask() { Missing("ShowUITipDailyTask"); }
    virtual void ShowUITipChallengeMode(const DateTime& date) { Missing("ShowUITipChallengeMode"); }
    virtual void ShowUITipCalendar() { Missing("ShowUITipCalendar"); }
    virtual void ShowUITipOption() { Missing("ShowUITipOption"); }
    virtual void ShowUITipPause() { Missing("ShowUITipPause"); }
    virtual void ShowUITipScoreRecord() { Missing("ShowUITipScoreRecord"); }
    virtual void ShowUITipLanguage() { Missing("ShowUITipLanguage"); }
    virtual void ShowUITipShop() { Missing("ShowUITipShop"); }
    // The round's goal before its first move (challenge modes, by mode number).
    virtual void ShowUITipTarget(int modeId) { Missing("ShowUITipTarget"); }
    virtual void ShowUITipMessage(const std::string& message) { Missing("ShowUITipMessage(" + message + ")"); }
    // The jigsaw browser, moved to the page of the highest reached level (UIJigsaw.ShowAndCheck).
    // move: from home (jump to the reached level's page); false: back from a solved level.
    virtual void ShowUIJigsawAndCheck(bool move = true) { Missing("ShowUIJigsawAndCheck"); }
    // The jigsaw browser closes and the classic game goes on (or starts).
    virtual void JigsawGoToPlayClassicGame() { Missing("JigsawGoToPlayClassicGame"); }
    // The jigsaw result over the game screen ("UIJigsawAccounts") and the lock tip ("UIJigsawLock").
    virtual void ShowUITipJigsawAccount(int levelId, bool firstWin) { Missing("ShowUITipJigsawAccount"); }
    virtual void ShowUIJigSawLockTip() { Missing("ShowUIJigSawLockTip"); }
    // The level last chosen in the jigsaw browser (1 before any).
    virtual int SelectedJigsawLevel() { return 1; }
    // Whether the jigsaw browser exists in this build; home is left for it only then.
    virtual bool HasUIJigsaw() { return false; }
    // `completeCallback` runs only after a video that ended with its reward.
    virtual void ShowRewardedVideo(const std::string& rewardTag, std::function<void()> completeCallback) {
        Missing("ShowRewardedVideo(" + rewardTag + ")");
    }

    // The control of a view that has none: logs and opens nothing.
    static UIControlStandIn& None();

private:
    static void Missing(const std::string& what);
};
