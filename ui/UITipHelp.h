#pragma once
// The guide: a floating dialog with a board of its own on which the player solves the four
// tutorial steps with real pieces, led by looping hint animations and lit target cells, and
// then reaches a last page that starts a classic game. It opens by itself on the first start
// and from the options. It owns the tutorial round, feeds it the pointer and is called back
// by it when a step is solved.
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/PointerEventData.h"
#include "rules/TutorialGuide.h"
#include "ui/UIFloatDialog.h"

class BlockContainer;
class BlockMap;
class GameTutorial;
class Localize;
class MainMap;
class PropItem;
class PropMangager;

class UITipHelp : public engine::FieldsT<UITipHelp, UIFloatDialog>,
                  public TutorialGuide,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "UITipHelp";
    static constexpr int mTutorialLevelCount = 4;
    static constexpr int mTotalTutorialLevelCount = 5;
    static constexpr float kDisableLayoutDelay = 0.1f;
    static constexpr float kFirstStepDelay = 0.2f;
    static constexpr float kHintDelay = 0.3f;
    static constexpr float kHintPause = 0.5f;
    // The step that offers the rotate prop; its hint is the second animation.
    static constexpr int kRotateStep = 3;

    engine::Ref<MainMap> mainMap;
    engine::Ref<PropItem> propRotation;
    std::vector<engine::Ref<engine::GameObject>> containerTutoAnims;
    std::vector<engine::Ref<engine::GameObject>> mTutorials;
    engine::Ref<engine::Button> backButton;
    int currentIndex = 0;
    engine::Ref<engine::GameObject> tweenTF;
    engine::Ref<BlockContainer> container;
    std::unique_ptr<GameTutorial> levelTutorial;
    std::vector<engine::Ref<BlockMap>> blocks;
    // The step page's instruction, and one marker per step (lit up to the current one).
    engine::Ref<Localize> stepText;
    std::vector<engine::Ref<engine::GameObject>> stepMarkers;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("mainMap", s.mainMap...);
        v("propRotation", s.propRotation...);
        v("containerTutoAnims", s.containerTutoAnims...);
        v("mTutorials", s.mTutorials...);
        v("tweenTF", s.tweenTF...);
        v("stepText", s.stepText...);
        v("stepMarkers", s.stepMarkers...);
    }

    UITipHelp();
    NF_LISTED_FIELDS(UITipHelp);
    ~UITipHelp() override;

    void BeforeShow() override;
    void BackKey() override {}

    // TutorialGuide
    void ShowNextTutorial(float time) override;
    void CloseLoopAnim() override;

    // The last page's "BtnPlayNow": closes the guide and starts a classic game.
    void OnBtnStartGame();
    // The close buttons. Ignored while an effect plays.
    void CloseGuide();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // The instruction term of step i (0 to 3).
    static std::string StepTerm(int i);

protected:
    void OnDisable() override;

private:
    void StartGuide();
    void ShowTutorial(int i);
    void HideHintCells();
    void QuitRound();
    engine::Routine DisableTrayLayoutLater();
    engine::Routine ShowTutorialLater(float time, bool advance);
    engine::Routine LoopAnim(engine::Ref<engine::GameObject> anim);

    std::unique_ptr<PropMangager> propMangager_;
    bool wiredLastPage_ = false;
    bool closing_ = false;
};
