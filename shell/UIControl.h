#pragma once
// The scene's entry object: brings every manager up in a fixed order when the scene is made,
// builds the boards, fits the canvases to the screen, decides the first screen, and is the
// one place every dialog of the game is opened from.
//
// Views reach it through its interface, handed to them as ZeltoView::Control():
//
//   Control().ShowUITipShop();
//   Control().ShowRewardedVideo("RVCoins", [] { ... });
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Canvas.h"
#include "progress/DataReward.h"
#include "rules/RoundDialogs.h"
#include "services/DateTime.h"
#include "shell/GameNotification.h"
#include "services/Notifications.h"
#include "ui/Singleton.h"
#include "ui/UIControlStandIn.h"

class UIDialog;
class UIFloatDialog;
class UIGame;
class UIHome;
class UIJigsaw;
class UIDailyChallenge;
class UITrophyDisplay;
class UITipHelp;
class UIWin;
class UITipOption;
class UITipWin;
class UITipTarget;
class UITipScoreRecord;
class UITipDailyInformation;
class UITipMessage;
class UITipChallengeMode;
class UITipDailyTask;
class UITipCalendar;
class UITipRate;
class UILeaderboard;
class UIGDPRConfirmDialog;
class UITipLanguage;
class UITipShop;
class UITipPause;
class UIJigsawAccount;
class UIJigsawLockTip;

class UIControl : public engine::FieldsT<UIControl, Singleton<UIControl>>,
                  public RoundDialogs,
                  public UIControlStandIn,
                  public engine::ApplicationListener {
public:
    static constexpr const char* kTypeName = "UIControl";

    // Scene objects (set by the scene template).
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Canvas> floatCanvas;
    engine::Ref<engine::Canvas> adCanvas;
    engine::Ref<UIHome> uiHome;
    engine::Ref<UIGame> uiGame;
    engine::Ref<UIJigsaw> uiJigsaw;
    engine::Ref<UIDailyChallenge> uiDailyChallenge;
    engine::Ref<UITrophyDisplay> uiTrophyDisplay;

    // The dialog of each kind opened last; empty once it has been closed and destroyed.
    engine::Ref<UITipHelp> uiTipHelp;
    engine::Ref<UIWin> uiWin;
    engine::Ref<UITipOption> uiTipOption;
    engine::Ref<UITipWin> uiTipWin;
    engine::Ref<UITipTarget> uiTipTarget;
    engine::Ref<UITipScoreRecord> uiTipScoreRecord;
    engine::Ref<UITipDailyInformation> uiTipDailyInformation;
    engine::Ref<UITipMessage> uiTipMessage;
    engine::Ref<UITipChallengeMode> uiTipChallengeMode;
    engine::Ref<UITipDailyTask> uiTipDailyTask;
    engine::Ref<UITipCalendar> uiTipCalendar;
    engine::Ref<UITipRate> uiTipRate;
    engine::Ref<UILeaderboard> uiLeaderboard;
    engine::Ref<UIGDPRConfirmDialog> uiGDPRConfirm;
    engine::Ref<UITipLanguage> uITipLanguage;
    engine::Ref<UITipShop> uiTipShop;
    engine::Ref<UITipPause> uiTipPause;
    engine::Ref<UIJigsawAccount> uiJigsawAccount;
    engine::Ref<UIJigsawLockTip> uiJigsawLockTip;

    // Whether a banner may show now. It follows the screens: false exactly while the home
    // screen is shown or the guide is open. Read it through GetCanShowBanner(); writing the
    // field changes nothing lasting.
    bool canShowBanner = true;
    std::unique_ptr<GameNotification> gameNotification;
    bool isMatchWidth = false;

    // What the scene template gives the control.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("canvas", s.canvas...);
        v("floatCanvas", s.floatCanvas...);
        v("adCanvas", s.adCanvas...);
        v("uiHome", s.uiHome...);
        v("uiGame", s.uiGame...);
        v("uiTrophyDisplay", s.uiTrophyDisplay...);
        v("uiDailyChallenge", s.uiDailyChallenge...);
        v("uiJigsaw", s.uiJigsaw...);
    }

    UIControl() = default;
    NF_LISTED_FIELDS(UIControl);
    ~UIControl() override;

    bool GetCanShowBanner();
    // The views, as the screens reach them.
    ZeltoView* GetUIHome() override;
    UIGameStandIn* GetUIGame() override;
    ZeltoView* GetUIDailyChallenge() override;
    ZeltoView* GetUITrophyDisplay() override;
    void ShowUIJigsawAndCheck(bool move = true) override;
    void JigsawGoToPlayClassicGame() override;
    int SelectedJigsawLevel() override;
    bool HasUIJigsaw() override;
    UITipHelp* GetUITipHelp() const;
    void SetUITipHelp(UITipHelp* help);

    // --- dialogs (a second request while one of the kind is open is ignored)
    void ShowUITipHelp() override;
    void SetCanShowBanner(bool can) override { canShowBanner = can; }
    void ShowUITipDailyInformation(const DateTime& date, int levelIndex) override;
    void ShowUIWin(int gettingTrophyId, bool hasNewRecord) override;
    void ShowUITipOption() override;
    void ShowUITipPause() override;
    void ShowUITipWin(int modeId, int collectedCount, int targetCount, bool isWin, const DataReward& reward,
                      std::function<void()> callback) override;
    void ShowUITipTarget(int modeId) override;
    // The newest message always shows: an open message tip is closed first.
    void ShowUITipMessage(const std::string& message) override;
    void ShowUITipCalendar() override;
    void ShowUITipChallengeMode(const DateTime& date) override;
    void ShowUITipDailyTask() override;
    void ShowUITipScoreRecord() override;
    void ShowUITipRate(std::function<void(int)> cb) override;
    // The games service's leaderboard screen: the board's best scores with their days. Asked
    // again while open, it shows the latest scores in the same dialog.
    void ShowUILeaderboard(const std::string& leaderboardId);
    // The data-consent question, while it has no answer; its answer brings the age gate.
    void ShowUIGDPRConfirmDialog();
    // The age gate while no age is stored (the ads read the answer at each request).
    void ShowAgeGate();
    // The privacy policy the age gate links to.
    static constexpr const char* kPrivacyUrl = "https://ninefold.example/privacy";
    void ShowUITipLanguage() override;
    void ShowUITipShop() override;
    void ShowUITipJigsawAccount(int levelId, bool firstWin) override;
    void ShowUIJigSawLockTip() override;

    // --- rewarded videos
    void ShowUIRewardedVideoNotReady();
    // Without a ready video the "no video" message shows and completeCallback never runs.
    void ShowRewardedVideo(const std::string& rewardTag, std::function<void()> completeCallback) override;

    std::string GetRandomNoticeMesg() const;
    ZeltoNotificationSetting GetNotificationSetting() const;
    void OnAdConfigReady();
    // The ads note the time and save their guards; analytics tells its back-ends.
    void OnApplicationPause(bool paused) override;
    void OnAdItemsReady() {}

    // The drag threshold for a screen density: the larger of t and t * dpi / 160 (whole pixels).
    static int ScaledDragThreshold(int threshold, float dpi);
    // Narrower than 9:16.
    static bool IsMatchWidth(int width, int height);

    // Dialogs asked for that this build does not have yet, by resource name, oldest first.
    static inline std::vector<std::string> missingDialogs;
    // The text of the newest message asked for.
    static inline std::string lastMessage;

    // Start-up steps report their names here as they run (tests follow the order).
    static inline std::function<void(const std::string&)> startupProbe;


protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Step(const char* name);
    void BuildBoards();
    void FitScreen();
    engine::GameObject* FloatParent() const;
    bool started_ = false;
};
