#pragma once
#include "services/DateTime.h"
// The screen every mode is played on: picks the board area and labels of the mode, owns the
// round controller, forwards the play area's pointer events to it, runs its per-frame step,
// counts the shown score up to the true score, checks the classic gifts and new best, starts
// the mode's ending once the round is over, and saves a classic game when the application
// goes to the background.
#include <memory>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "rules/GameMode.h"
#include "rules/GameState.h"
#include "rules/MulticastCallback.h"
#include "rules/RoundScreen.h"
#include "ui/UIDialog.h"
#include "ui/UIGameStandIn.h"

class GameLevelLogic;
class MainMap;
struct ModeEntry;
class PropItem;
class PropMangager;

class UIGame : public engine::FieldsT<UIGame, UIDialog>,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IBeginDragHandler,
               public engine::IDragHandler,
               public engine::IEndDragHandler,
               public engine::ApplicationListener,
               public UIGameStandIn,
               public RoundScreen {
public:
    static constexpr const char* kTypeName = "UIGame";
    static constexpr int kCountUpSteps = 50;
    static constexpr float kCountUpStepTime = 0.02f;
    static constexpr float kNewBestDelay = 0.5f;
    static constexpr float kDisableLayoutDelay = 0.1f;

    engine::Ref<engine::Button> btnShop;
    engine::Ref<engine::Button> btnPause;
    engine::Ref<engine::Button> btnJigsawTip;
    engine::Ref<engine::Button> btnJigsawRestart;
    engine::Ref<engine::Text> textBestScore;
    engine::Ref<engine::Text> textProgrss;
    engine::Ref<engine::GameObject> goBestScoreTag;
    std::vector<engine::Ref<engine::GameObject>> gosContentShow;
    std::vector<engine::Ref<engine::GameObject>> gosBoardContent;
    engine::Ref<engine::GameObject> uiProgressBar;
    engine::Ref<engine::Image> imgRankIcon;
    engine::Ref<engine::Image> imgRewardIcon;
    engine::Ref<engine::Text> textRewardCount;
    engine::Ref<engine::Image> imgMask;
    engine::Ref<engine::ScrollRect> mScrollRect;
    engine::Ref<engine::GameObject> tfPiecesContainer;
    engine::Ref<MainMap> mainMap;
    std::vector<engine::Ref<PropItem>> propItems;
    float maxBarWidth = 0;
    bool canCheck = false;
    engine::Ref<engine::Animator> animator;
    std::unique_ptr<PropMangager> propMangager;
    std::unique_ptr<GameLevelLogic> levelLogic;

    // What the template gives the screen; a copy takes these and nothing of a running game.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("btnShop", s.btnShop...);
        v("btnPause", s.btnPause...);
        v("btnJigsawTip", s.btnJigsawTip...);
        v("btnJigsawRestart", s.btnJigsawRestart...);
        v("textBestScore", s.textBestScore...);
        v("textProgrss", s.textProgrss...);
        v("goBestScoreTag", s.goBestScoreTag...);
        v("gosContentShow", s.gosContentShow...);
        v("gosBoardContent", s.gosBoardContent...);
        v("uiProgressBar", s.uiProgressBar...);
        v("imgRankIcon", s.imgRankIcon...);
        v("imgRewardIcon", s.imgRewardIcon...);
        v("textRewardCount", s.textRewardCount...);
        v("imgMask", s.imgMask...);
        v("mScrollRect", s.mScrollRect...);
        v("tfPiecesContainer", s.tfPiecesContainer...);
        v("mainMap", s.mainMap...);
        v("propItems", s.propItems...);
        v("maxBarWidth", s.maxBarWidth...);
        v("animator", s.animator...);
    }

    UIGame();
    NF_LISTED_FIELDS(UIGame);
    ~UIGame() override;

    void Show(bool playAnim) override;
    void Close(bool playAnim) override;
    void BackKey() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnApplicationPause(bool paused) override;

    // --- games
    ZeltoView* View() override { return this; }
    GameLevelLogic* GetLevelLogic() override { return levelLogic.get(); }
    // A mode not in this build is logged and changes nothing.
    void StartNewGame(GameMode gameMode) override;
    // The saved classic game.
    void ContinueGame() override;
    // A daily challenge of the given day and level number (the round keeps both).
    void StartChallengeGame(GameMode gameMode, const DateTime& date, int levelIndex) override;
    void QuitGame(bool reset) override;
    void Revive() override;
    // Does nothing without a round.
    void SetPause(bool pause) override;
    GameState GetGameState() const;
    GameMode GetGameMode() const;
    int GetCurrentScore() const;

    // --- board and labels
    void ActiveContent(GameMode gameMode);

    // --- per frame
    void GameInPlaying();
    void GameInOver();
    // Counts the shown score up to the true score. A count-up already heading for the true
    // score goes on; one heading elsewhere is replaced, from the value it had reached.
    void UpdateScoretext();
    bool IsCountingUp() const;

    // --- what the round asks of the screen
    void CountUpScore() override { UpdateScoretext(); }
    bool CanCheck() const override { return canCheck; }
    void SetCanCheck(bool value) override { canCheck = value; }
    void RefreshProps() override;

    // --- buttons
    void OnBtnShowUITipOption();
    void OnBtnShowUITipShop();
    void OnBtnJigsawRestart();
    void OnBtnJigsawTip();

    // The score the label shows now.
    int DisplayedScore() const { return displayedScore_; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void StartGame(const ModeEntry& entry, bool continueSaved);
    void ActiveContent(const ModeEntry& entry);
    RoundConnections Connections();
    engine::Routine CountUp(int start, int target);
    engine::Routine DisableLayoutLater(engine::Ref<engine::GameObject> trayParent);
    void WriteProgress(int value);
    void PauseFor(engine::GameObject* dialogObject);
    void ArmChecks();
    void ArmGameOver();
    void StopCountUp();
    void KeepBannerRoom();

    // The banner strip the board areas leave free (canvas units).
    float bannerRoom_ = 0;
    float bannerRoomOf_ = 0;  // the screen height it was worked out for
    MulticastCallback::Id playingId_ = 0;
    MulticastCallback::Id overId_ = 0;
    // The game-over check of a mode that runs it after each placement; off once the ending started.
    bool overAfterPlacement_ = false;
    engine::RoutineId countUp_ = 0;
    int countTarget_ = -1;
    int displayedScore_ = 0;
    // The day and level of the daily challenge being started (zero date: none).
    DateTime challengeDay_;
    int challengeLevel_ = 0;
    // The dialog whose opening paused the round: the pause ends when it is gone.
    engine::Ref<engine::GameObject> pauseDialog_;
    bool pausedByDialog_ = false;
};
