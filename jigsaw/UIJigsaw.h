#pragma once
// The jigsaw level browser: levels four to a page, pages that swipe, up to five page numbers
// below. A card is locked, next to open, open (the picture's silhouette) or solved (the finished
// picture and the date). Tapping an open card starts its level; after a solve the browser marks
// the card solved and opens the next level.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIDialog.h"
#include "ui/UIFloatDialog.h"

enum class JigsawLevelState { locked = 0, toUnLock = 1, unSovle = 2, sovled = 3 };

// One level card.
class ItemJigsawLevel : public engine::FieldsT<ItemJigsawLevel> {
public:
    static constexpr const char* kTypeName = "ItemJigsawLevel";
    static constexpr const char* kResource = "ItemJigsawPicture";
    using Callback = std::function<void(int)>;

    int levelId = 0;
    int levelFileId = 0;
    int unLockScores = 0;
    int remainToUnLockScores = 0;
    JigsawLevelState state = JigsawLevelState::locked;
    bool available = true;  // the level's puzzle passed the validator
    engine::Ref<engine::Text> textLevelId, textFinishDate, textToUnlockMesg;
    engine::Ref<engine::Button> btnTrigger;
    std::vector<engine::Ref<engine::GameObject>> goStateList;  // Locked, ToUnLock, UnSolved, Solved
    // Shown instead of an open level's picture while the pictures are still on their way.
    engine::Ref<engine::GameObject> goLoading;
    engine::Ref<engine::Text> textLoading;
    bool waitingForPictures = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> imgCover;
    engine::Vec2 ImgFixedSize{400, 400};
    Callback callback;
    bool btnInit = false;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("textLevelId", s.textLevelId...);
        v("textFinishDate", s.textFinishDate...);
        v("textToUnlockMesg", s.textToUnlockMesg...);
        v("btnTrigger", s.btnTrigger...);
        v("goStateList", s.goStateList...);
        v("goLoading", s.goLoading...);
        v("textLoading", s.textLoading...);
        v("animator", s.animator...);
    }

    ItemJigsawLevel() = default;
    NF_LISTED_FIELDS(ItemJigsawLevel);

    static ItemJigsawLevel* Create(engine::GameObject* parent);
    void Init(int level, JigsawLevelState s, Callback cb);
    void UpdateState(JigsawLevelState s);
    void SetCallback(Callback cb) { callback = std::move(cb); }
    bool IsPlayingAnim() const;
    void PlayAnim();
    void OnBtnTrigger();
};

// One page number.
class ItemPageFooter : public engine::FieldsT<ItemPageFooter> {
public:
    static constexpr const char* kTypeName = "ItemPageFooter";
    static constexpr const char* kResource = "ItemPageFooter";
    engine::Ref<engine::Text> textPage;
    engine::Ref<engine::GameObject> goSelectState;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("textPage", s.textPage...);
        v("goSelectState", s.goSelectState...);
    }

    ItemPageFooter() = default;
    NF_LISTED_FIELDS(ItemPageFooter);
    static ItemPageFooter* Create(engine::GameObject* parent);
    // A page number of 0 or less hides the footer.
    void Init(int page, bool selected);
};

// Moves the row of pages: drags follow the finger within the first and last page, a quick
// swipe or a long one flips a page, and the move ends centred on a page.
class ScrollViewController : public engine::FieldsT<ScrollViewController>,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
public:
    static constexpr const char* kTypeName = "ScrollViewController";
    float offsetSpeed = 1;
    float moveSpeed = 0.3f;
    int currentPageIndex = 0;
    int toatlPageCount = 0;
    std::vector<engine::Ref<engine::GameObject>> pageList;
    engine::Vec2 beginDragPosition, touchOffset;
    engine::Ref<engine::Tween> moveTween;
    engine::Ref<engine::GameObject> content;  // the row of pages
    std::function<void(int)> successMoveCallback;
    std::function<bool()> beginMoveDel;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("content", s.content...);
        v("offsetSpeed", s.offsetSpeed...);
        v("moveSpeed", s.moveSpeed...);
    }

    ScrollViewController() = default;
    NF_LISTED_FIELDS(ScrollViewController);

    void Init(std::vector<engine::Ref<engine::GameObject>> pages, std::function<void(int)> moved, std::function<bool()> refuse);
    void MoveToPageIndex(int index, bool force);
    bool CanMove() const { return !(beginMoveDel && beginMoveDel()); }
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    float TargetX(int index) const;
    float lastDeltaX_ = 0;
};

class UIJigsaw : public engine::FieldsT<UIJigsaw, UIDialog> {
public:
    static constexpr const char* kTypeName = "UIJigsaw";
    static constexpr const char* kGridResource = "JigsawLevelGrid";
    static constexpr const char* kCardPoolKey = "ItemJigsawLevel";
    static constexpr int kPerPage = 4;

    int reachedLevel = 0;
    int selectedLevelId = 0;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::GameObject> tflevelList;
    engine::Ref<engine::GameObject> tfPageFooterList;
    engine::Ref<ScrollViewController> scrollViewController;
    bool init = false;
    int currentPage = 0;
    int pageCount = 0;
    int totalLevelCount = 0;
    std::vector<engine::Ref<engine::GameObject>> gridsTransform;
    std::vector<engine::Ref<ItemJigsawLevel>> jigsawLevels;
    std::map<int, engine::Ref<ItemPageFooter>> pageFooterDic;
    float pageWidth = 1080;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("btnClose", s.btnClose...);
        v("tflevelList", s.tflevelList...);
        v("tfPageFooterList", s.tfPageFooterList...);
        v("scrollViewController", s.scrollViewController...);
        v("pageWidth", s.pageWidth...);
    }

    UIJigsaw() = default;
    NF_LISTED_FIELDS(UIJigsaw);

    void Init();
    // move: from home, jump to the page of the highest open level; otherwise (back from a solved
    // level) stay and mark the selected level solved; then open a newly reached level.
    void ShowAndCheck(bool move);
    void MoveToPage(int index);
    ItemJigsawLevel* GetSelectedJigsawLevel() const { return GetLevel(selectedLevelId); }
    ItemJigsawLevel* GetLevel(int id) const;
    void GoToPlayClassicGame();
    void CallbackPlayGame(int level);
    void CallbackTipLocked(int level);
    void CallbackTipToUnlock(int level);
    void CallbackUnavailable(int level);
    // An open level whose pictures have not arrived: says so, and after a failed fetch tries again.
    void CallbackPicturesLoading(int level);
    void BackKey() override { OnBtnClose(); }
    void OnBtnClose();
    // Whether a level's puzzle can be played (checked once a run, once its pictures are here).
    static bool LevelAvailable(int level);
    // Cards that waited for the pictures show them once they arrive.
    void Update() override;

private:
    void RefreshLevelList(bool rightMove, bool reset);
    void FillPage(int page);
    void EmptyPage(int page);
    void RefreshPageFooter();
    void CallbackMoved(int index);
    void CheckFinishLevel();
    void CheckUnLockLevels();
    JigsawLevelState StateOf(int level) const;
    ItemJigsawLevel::Callback ActionOf(int level, JigsawLevelState s);
    bool SelectedAnimPlaying() const;
    engine::Routine JumpLater();
    long seenPackGeneration_ = 0;
};

// The result of a solved level: the finished picture, the prize on the first solve.
class UIJigsawAccount : public engine::FieldsT<UIJigsawAccount, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UIJigsawAccount";
    static constexpr const char* kResource = "UIJigsawAccounts";
    engine::Ref<engine::Image> imgCover;
    engine::Ref<engine::Button> btnConfirm;
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::GameObject> goRotatePrize;
    bool firstWin = false;
    engine::Vec2 ImgFixedSize{400, 400};
    engine::Vec2 hasPrizeBoxSize{900, 1180};

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("imgCover", s.imgCover...);
        v("btnConfirm", s.btnConfirm...);
        v("box", s.box...);
        v("goRotatePrize", s.goRotatePrize...);
    }

    UIJigsawAccount() = default;
    NF_LISTED_FIELDS(UIJigsawAccount);
    void SetImageByLevelId(int level, bool first);
    void OnBtnConfirm();
    void BackKey() override { OnBtnConfirm(); }

protected:
    void Start() override;
};

// Offers the classic game to earn the points a level needs.
class UIJigsawLockTip : public engine::FieldsT<UIJigsawLockTip, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UIJigsawLockTip";
    static constexpr const char* kResource = "UIJigsawLock";
    engine::Ref<engine::Text> textMesg;
    engine::Ref<engine::Button> btnPlayClassicGame, btnClose;
    int remainScores = 0;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("textMesg", s.textMesg...);
        v("btnPlayClassicGame", s.btnPlayClassicGame...);
        v("btnClose", s.btnClose...);
    }

    UIJigsawLockTip() = default;
    NF_LISTED_FIELDS(UIJigsawLockTip);

protected:
    void Start() override;
};
