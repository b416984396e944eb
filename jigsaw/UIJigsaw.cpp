#include "jigsaw/UIJigsaw.h"

#include <algorithm>
#include <cmath>

#include "jigsaw/GameJigsaw.h"
#include "jigsaw/PuzzleLevelConfig.h"
#include "platform/engine/ContentPacks.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Sprites.h"
#include "progress/DataConfig.h"
#include "progress/PlayerManager.h"
#include "ui/GameObjectPool.h"
#include "services/ServiceHub.h"
#include "ui/ScreenKit.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"
#include "ui/UISpritePool.h"

using engine::GameObject;

namespace {

std::string Pattern(const char* pattern, int id) {
    std::string s = pattern;
    const auto at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, std::to_string(id));
    return s;
}

std::string Term(const char* term, const std::string& value = {}) {
    std::string s = engine::Localization::Translate(term);
    const auto at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, value);
    return s;
}

// Cards show a small copy of the picture (a page of full pictures would keep megabytes each in
// the renderer for the whole run); the result shows a copy of its own that goes with the dialog.
void ShowPicture(engine::Image* img, const std::string& name, engine::Vec2 box, bool thumbnail) {
    if (!img) return;
    std::shared_ptr<engine::Sprite> sprite;
    if (thumbnail) {
        sprite = PuzzleLevelConfig::Thumbnail(name, static_cast<int>(std::max(box.x, box.y)));
    } else if (auto tex = PuzzleLevelConfig::OpenPicture(name)) {
        sprite = engine::Sprite::FromTexture(tex);
    }
    img->sprite = sprite;
    if (sprite) GameJigsaw::EnlargeImg(*img, box.x, box.y);
}

}  // namespace

// ------------------------------------------------------------------ card

ItemJigsawLevel* ItemJigsawLevel::Create(GameObject* parent) {
    GameObject* go = engine::Prefabs::Instantiate(kResource, parent);
    if (!go) return nullptr;
    go->transform().SetLocalPosition({0, 0, 0});
    go->transform().localScale = {1, 1, 1};
    auto* card = go->GetComponent<ItemJigsawLevel>();
    if (!card) engine::Log::Error(std::string("Prefabs/") + kResource + " has no ItemJigsawLevel");
    return card;
}

void ItemJigsawLevel::Init(int level, JigsawLevelState s, Callback cb) {
    levelId = level;
    levelFileId = PlayerManager::Instance().GetLevelFileId(level);
    unLockScores = PlayerManager::Instance().jigsawLevelData.GetLevelUnLockScore(level);
    callback = std::move(cb);
    UpdateState(s);
    ScreenKit::SetText(textLevelId, Term("JIGSAW_LEVEL", std::to_string(level)));
    if (!btnInit) {
        btnInit = true;
        ScreenKit::Wire(btnTrigger, [this] { OnBtnTrigger(); });
    }
}

void ItemJigsawLevel::UpdateState(JigsawLevelState s) {
    for (auto& g : goStateList)
        if (GameObject* o = g.Get()) o->SetActive(false);
    if (GameObject* o = goLoading.Get()) o->SetActive(false);
    state = s;
    const bool open = s == JigsawLevelState::unSovle || s == JigsawLevelState::sovled;
    const engine::PackState pictures = engine::ContentPacks::State(DataConfig::Pack_JigsawPictures);
    waitingForPictures = open && pictures != engine::PackState::Ready;
    if (waitingForPictures) {
        if (GameObject* o = goLoading.Get()) o->SetActive(true);
        ScreenKit::SetText(textLoading, Term(pictures == engine::PackState::Failed ? "JIGSAW_PICTURES_FAILED" : "JIGSAW_PICTURES_LOADING"));
        return;
    }
    auto show = [this](size_t i) -> GameObject* {
        GameObject* o = i < goStateList.size() ? goStateList[i].Get() : nullptr;
        if (o) o->SetActive(true);
        return o;
    };
    switch (s) {
        case JigsawLevelState::locked: show(0); break;
        case JigsawLevelState::toUnLock:
            show(1);
            ScreenKit::SetText(textToUnlockMesg, Term("JIGSAW_TO_UNLOCK"));
            break;
        case JigsawLevelState::unSovle: {
            GameObject* o = show(2);
            GameObject* img = o ? o->Find("Img") : nullptr;
            ShowPicture(img ? img->GetComponent<engine::Image>() : nullptr, Pattern(DataConfig::Img_MaskName, levelFileId), ImgFixedSize, true);
            break;
        }
        case JigsawLevelState::sovled: {
            GameObject* o = goStateList.size() > 3 ? goStateList[3].Get() : nullptr;
            GameObject* img = o ? o->Find("Img") : nullptr;
            ShowPicture(img ? img->GetComponent<engine::Image>() : nullptr, Pattern(DataConfig::Img_CoverName, levelFileId), ImgFixedSize, true);
            const DateTime date = PlayerManager::Instance().jigsawLevelData.IsLevelFinished(levelId)
                                      ? PlayerManager::Instance().GetLevelFinishDate(levelId)
                                      : DateTime();
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", date.Year(), date.Month(), date.Day());
            ScreenKit::SetText(textFinishDate, buf);
            show(3);
            break;
        }
    }
}

bool ItemJigsawLevel::IsPlayingAnim() const {
    engine::Animator* a = animator.Get();
    return a && a->IsInState("Solved") && a->NormalizedTime() < 1;
}

void ItemJigsawLevel::PlayAnim() {
    if (engine::Animator* a = animator.Get()) a->Play("Solved");
}

void ItemJigsawLevel::OnBtnTrigger() {
    ScreenKit::Click();
    if (callback) callback(levelId);
}

// ------------------------------------------------------------------ page number

ItemPageFooter* ItemPageFooter::Create(GameObject* parent) {
    GameObject* go = engine::Prefabs::Instantiate(kResource, parent);
    if (!go) return nullptr;
    go->transform().localScale = {1, 1, 1};
    return go->GetComponent<ItemPageFooter>();
}

void ItemPageFooter::Init(int page, bool selected) {
    gameObject()->SetActive(page > 0);
    ScreenKit::SetText(textPage, std::to_string(page));
    if (GameObject* g = goSelectState.Get()) g->SetActive(selected);
}

// ------------------------------------------------------------------ page mover

void ScrollViewController::Init(std::vector<engine::Ref<GameObject>> pages, std::function<void(int)> moved,
                                std::function<bool()> refuse) {
    pageList = std::move(pages);
    toatlPageCount = static_cast<int>(pageList.size());
    successMoveCallback = std::move(moved);
    beginMoveDel = std::move(refuse);
}

float ScrollViewController::TargetX(int index) const {
    // The content moves so the page's centre comes to this object's centre.
    GameObject* c = content.Get();
    GameObject* page = index >= 0 && index < static_cast<int>(pageList.size()) ? pageList[index].Get() : nullptr;
    if (!c || !page) return c ? c->transform().anchoredPosition.x : 0;
    return -page->transform().anchoredPosition.x;
}

void ScrollViewController::MoveToPageIndex(int index, bool force) {
    GameObject* c = content.Get();
    if (!c || toatlPageCount == 0) return;
    index = std::clamp(index, 0, toatlPageCount - 1);
    if (engine::Tween* t = moveTween.Get()) t->Kill();
    const float x = TargetX(index);
    auto& rt = c->transform();
    if (force) {
        rt.anchoredPosition.x = x;
    } else {
        const engine::Vec3 local = rt.localPosition();
        moveTween = &engine::Tween::LocalMove(c, {local.x + (x - rt.anchoredPosition.x), local.y, local.z}, moveSpeed)
                         .SetEase(engine::Ease::OutQuad);
    }
    currentPageIndex = index;
    if (successMoveCallback) successMoveCallback(index);
}

void ScrollViewController::OnBeginDrag(engine::PointerEventData& e) {
    beginDragPosition = e.position;
    touchOffset = {};
    if (engine::Tween* t = moveTween.Get()) t->Kill();
}

void ScrollViewController::OnDrag(engine::PointerEventData& e) {
    GameObject* c = content.Get();
    if (!c || toatlPageCount == 0) return;
    touchOffset = e.position - beginDragPosition;
    lastDeltaX_ = e.delta.x;
    // Screen pixels to the row's own units.
    const float perPixel = c->parent() ? 1.0f / std::max(1e-4f, c->parent()->transform().lossyScale().x) : 1.0f;
    const float worldPerPixel = engine::Camera::main().orthographicSize * 2 / std::max(1, engine::Screen::height());
    auto& x = c->transform().anchoredPosition.x;
    x += e.delta.x * worldPerPixel * perPixel;
    x = std::clamp(x, TargetX(toatlPageCount - 1), TargetX(0));
}

void ScrollViewController::OnEndDrag(engine::PointerEventData&) {
    int target = currentPageIndex;
    const bool flip = std::fabs(lastDeltaX_) > offsetSpeed * 10 || std::fabs(touchOffset.x) > engine::Screen::width() / 4.0f;
    if (flip && CanMove()) target = currentPageIndex + (touchOffset.x < 0 ? 1 : -1);
    target = std::clamp(target, 0, std::max(0, toatlPageCount - 1));
    MoveToPageIndex(target, false);
    touchOffset = beginDragPosition = {};
    lastDeltaX_ = 0;
}

// ------------------------------------------------------------------ browser

bool UIJigsaw::LevelAvailable(int level) {
    static std::map<int, bool> known;  // file id -> playable
    const int fileId = PlayerManager::Instance().GetLevelFileId(level);
    if (fileId <= 0) return false;
    // Without its pictures no puzzle passes the check; that is no verdict to keep.
    if (!engine::ContentPacks::Ready(DataConfig::Pack_JigsawPictures)) return false;
    auto it = known.find(fileId);
    if (it != known.end()) return it->second;
    auto data = PuzzleLevelConfig::LoadPuzzleLevelData(fileId);
    const bool ok = data && PuzzleLevelConfig::Check(*data, fileId).Ok();
    if (!ok) engine::Log::Error("UIJigsaw: the puzzle of level " + std::to_string(level) + " is refused; its card is unavailable");
    known[fileId] = ok;
    return ok;
}

void UIJigsaw::Init() {
    if (init) return;
    ScreenKit::Wire(btnClose, [this] { OnBtnClose(); });
    if (GameObject* row = tfPageFooterList.Get()) {
        for (size_t i = 0; i < row->childCount(); ++i) row->GetChild(i)->SetActive(false);
        for (int k = 0; k < 5; ++k)
            if (ItemPageFooter* f = ItemPageFooter::Create(row)) pageFooterDic[k] = f;
    }
    PlayerManager& pm = PlayerManager::Instance();
    totalLevelCount = static_cast<int>(pm.GetLevelFileIdIndex().size());
    pageCount = (totalLevelCount + kPerPage - 1) / kPerPage;
    if (GameObject* row = tflevelList.Get()) {
        for (int p = 0; p < pageCount; ++p) {
            GameObject* page = engine::Prefabs::Instantiate(kGridResource, row);
            if (!page) break;
            page->transform().localScale = {1, 1, 1};
            page->transform().anchoredPosition = {p * pageWidth, 0};
            gridsTransform.emplace_back(page);
        }
    }
    reachedLevel = pm.GetReachLevelId();
    if (pm.IsJigsawLevelFinished(reachedLevel)) {
        pm.OpenNextLevel(reachedLevel);
        reachedLevel = pm.GetReachLevelId();
    }
    // A table that shrank below the reached level: show its last level, keep the stored value.
    reachedLevel = std::clamp(reachedLevel, totalLevelCount > 0 ? 1 : 0, std::max(totalLevelCount, 0));
    currentPage = pageCount > 0 ? std::clamp((reachedLevel - 1) / kPerPage, 0, pageCount - 1) : 0;
    RefreshLevelList(false, true);
    if (ScrollViewController* mover = scrollViewController.Get()) {
        engine::Ref<UIJigsaw> self(this);
        mover->Init(gridsTransform, [self](int index) {
            if (UIJigsaw* b = self.Get()) b->CallbackMoved(index);
        }, [self] { return self.Get() && self->SelectedAnimPlaying(); });
    }
    init = true;
    StartRoutine(JumpLater());
}

engine::Routine UIJigsaw::JumpLater() {
    co_await engine::NextFrame();
    MoveToPage(currentPage);
}

void UIJigsaw::MoveToPage(int index) {
    if (pageCount == 0) {
        RefreshPageFooter();
        return;
    }
    if (ScrollViewController* mover = scrollViewController.Get()) mover->MoveToPageIndex(index, true);
}

JigsawLevelState UIJigsaw::StateOf(int level) const {
    if (level <= reachedLevel) return PlayerManager::Instance().IsJigsawLevelFinished(level) ? JigsawLevelState::sovled : JigsawLevelState::unSovle;
    if (level == reachedLevel + 1) return JigsawLevelState::toUnLock;
    return JigsawLevelState::locked;
}

ItemJigsawLevel::Callback UIJigsaw::ActionOf(int level, JigsawLevelState s) {
    engine::Ref<UIJigsaw> self(this);
    if (s == JigsawLevelState::toUnLock) return nullptr;
    if (s == JigsawLevelState::locked)
        return [self](int l) { if (UIJigsaw* b = self.Get()) b->CallbackTipLocked(l); };
    if (!engine::ContentPacks::Ready(DataConfig::Pack_JigsawPictures))
        return [self](int l) { if (UIJigsaw* b = self.Get()) b->CallbackPicturesLoading(l); };
    if (!LevelAvailable(level)) return [self](int l) { if (UIJigsaw* b = self.Get()) b->CallbackUnavailable(l); };
    return [self](int l) { if (UIJigsaw* b = self.Get()) b->CallbackPlayGame(l); };
}

void UIJigsaw::FillPage(int page) {
    if (page < 0 || page >= pageCount) return;
    GameObject* grid = gridsTransform[page].Get();
    if (!grid) return;
    GameObjectPool* pool = GameObjectPool::Instance();
    for (int level = page * kPerPage + 1; level <= std::min(totalLevelCount, page * kPerPage + kPerPage); ++level) {
        ItemJigsawLevel* card = nullptr;
        if (GameObject* go = pool->FindGo(kCardPoolKey)) {
            go->SetParent(grid, false);
            go->transform().SetLocalPosition({0, 0, 0});
            go->transform().localScale = {1, 1, 1};
            card = go->GetComponent<ItemJigsawLevel>();
        } else if ((card = ItemJigsawLevel::Create(grid))) {
            jigsawLevels.emplace_back(card);
            pool->Add(kCardPoolKey, card->gameObject());
        }
        if (!card) return;
        const JigsawLevelState s = StateOf(level);
        card->Init(level, s, ActionOf(level, s));
    }
}

void UIJigsaw::EmptyPage(int page) {
    if (page < 0 || page >= pageCount) return;
    GameObject* grid = gridsTransform[page].Get();
    if (!grid) return;
    GameObjectPool* pool = GameObjectPool::Instance();
    std::vector<GameObject*> cards;
    for (size_t i = 0; i < grid->childCount(); ++i) cards.push_back(grid->GetChild(i));
    for (GameObject* c : cards) pool->CollectObject(c);
}

void UIJigsaw::RefreshLevelList(bool rightMove, bool reset) {
    if (!init || reset) {
        for (int p = 0; p < pageCount; ++p) EmptyPage(p);
        for (int p = currentPage - 1; p <= currentPage + 1; ++p) FillPage(p);
        return;
    }
    if (currentPage == 0 || currentPage == pageCount - 1) return;
    auto filled = [this](int p) { return p >= 0 && p < pageCount && gridsTransform[p] && gridsTransform[p]->childCount() > 0; };
    if (rightMove) {
        EmptyPage(currentPage - 2);
        if (!filled(currentPage + 1)) FillPage(currentPage + 1);
    } else {
        EmptyPage(currentPage + 2);
        if (!filled(currentPage - 1)) FillPage(currentPage - 1);
    }
}

void UIJigsaw::CallbackMoved(int index) {
    const int distance = std::abs(index - currentPage);
    const bool right = currentPage < index;
    currentPage = index;
    RefreshPageFooter();
    RefreshLevelList(right, distance > 1);
}

void UIJigsaw::RefreshPageFooter() {
    for (auto& [k, ref] : pageFooterDic) {
        ItemPageFooter* f = ref.Get();
        if (!f) continue;
        if (pageCount == 0) {
            f->Init(0, false);
            continue;
        }
        if (k == 2) {
            f->Init(currentPage + 1, true);
            continue;
        }
        const int index = currentPage + k - 2;
        f->Init(index >= 0 && index < pageCount ? index + 1 : 0, false);
    }
}

ItemJigsawLevel* UIJigsaw::GetLevel(int id) const {
    for (const auto& ref : jigsawLevels)
        if (ItemJigsawLevel* c = ref.Get(); c && c->levelId == id && c->gameObject()->activeInHierarchy() &&
                                             !GameObjectPool::Instance()->IsFree(c->gameObject()))
            return c;
    return nullptr;
}

bool UIJigsaw::SelectedAnimPlaying() const {
    ItemJigsawLevel* c = GetSelectedJigsawLevel();
    return c && c->IsPlayingAnim();
}

void UIJigsaw::ShowAndCheck(bool move) {
    Show(true);
    ScreenKit::SlideIn();
    if (!init) {
        Init();  // jumps to the reached level's page itself
    } else if (move) {
        reachedLevel = std::clamp(PlayerManager::Instance().GetReachLevelId(), totalLevelCount > 0 ? 1 : 0, totalLevelCount);
        currentPage = pageCount > 0 ? std::clamp((reachedLevel - 1) / kPerPage, 0, pageCount - 1) : 0;
        RefreshLevelList(false, true);
        MoveToPage(currentPage);
    } else {
        MoveToPage(currentPage);
        CheckFinishLevel();
    }
    CheckUnLockLevels();
}

void UIJigsaw::CheckFinishLevel() {
    ItemJigsawLevel* card = GetSelectedJigsawLevel();
    if (!card || card->state == JigsawLevelState::sovled) return;
    card->UpdateState(JigsawLevelState::sovled);
    card->PlayAnim();
}

void UIJigsaw::CheckUnLockLevels() {
    const int reached = PlayerManager::Instance().GetReachLevelId();
    if (reached != reachedLevel + 1 || reached > totalLevelCount) return;
    reachedLevel = reached;
    if (ItemJigsawLevel* card = GetLevel(reached)) {
        card->UpdateState(JigsawLevelState::unSovle);
        card->SetCallback(ActionOf(reached, JigsawLevelState::unSovle));
    }
    if (reached < totalLevelCount)
        if (ItemJigsawLevel* next = GetLevel(reached + 1)) {
            next->UpdateState(JigsawLevelState::toUnLock);
            next->SetCallback(nullptr);
        }
}

void UIJigsaw::CallbackPlayGame(int level) {
    if (SelectedAnimPlaying() || IsClosing()) return;
    selectedLevelId = level;
    afterCloseCallback = [ctl = &Control()] {
        if (UIGameStandIn* game = ctl->GetUIGame()) game->StartNewGame(GameMode::JigsawLevel);
    };
    Close(true);
    const int n = static_cast<int>(Services().remoteConfig->DoubleValue("show_inti_jigsaw_lvid"));
    if (n != 0 && n < level) Services().ads->ShowInterstitial();
}

void UIJigsaw::CallbackTipLocked(int level) {
    selectedLevelId = level;
    Control().ShowUITipMessage(Term("JIGSAW_LOCKED_TIP"));
}

void UIJigsaw::CallbackTipToUnlock(int level) {
    selectedLevelId = level;
    Control().ShowUIJigSawLockTip();
}

void UIJigsaw::CallbackUnavailable(int level) {
    Control().ShowUITipMessage(Term("JIGSAW_UNAVAILABLE"));
}

void UIJigsaw::CallbackPicturesLoading(int level) {
    engine::ContentPacks::Request(DataConfig::Pack_JigsawPictures);  // only after a failure
    Control().ShowUITipMessage(Term("JIGSAW_PICTURES_LOADING"));
}

void UIJigsaw::Update() {
    UIDialog::Update();
    const long generation = engine::ContentPacks::Generation();
    if (generation == seenPackGeneration_) return;
    seenPackGeneration_ = generation;
    for (const auto& ref : jigsawLevels)
        if (ItemJigsawLevel* card = ref.Get(); card && card->waitingForPictures && !GameObjectPool::Instance()->IsFree(card->gameObject()))
            card->Init(card->levelId, StateOf(card->levelId), ActionOf(card->levelId, StateOf(card->levelId)));
}

void UIJigsaw::GoToPlayClassicGame() {
    if (IsClosing()) return;
    afterCloseCallback = [ctl = &Control()] {
        UIGameStandIn* game = ctl->GetUIGame();
        if (!game) return;
        auto saved = PlayerManager::Instance().LoadHistroySudokuLevel();
        if (saved && saved->gameState == GameState::playing) game->ContinueGame();
        else game->StartNewGame(GameMode::Classic);
    };
    Close(true);
}

void UIJigsaw::OnBtnClose() {
    if (SelectedAnimPlaying() || IsClosing()) return;
    afterCloseCallback = [ctl = &Control()] {
        if (ZeltoView* home = ctl->GetUIHome()) home->Show(true);
    };
    Close(true);
    ScreenKit::CloseSound();
}

// ------------------------------------------------------------------ result

void UIJigsawAccount::SetImageByLevelId(int level, bool first) {
    firstWin = first;
    ShowPicture(imgCover.Get(), Pattern(DataConfig::Img_CoverName, PlayerManager::Instance().GetLevelFileId(level)), ImgFixedSize, false);
}

void UIJigsawAccount::Start() {
    if (AudioManager* a = AudioManager::Instance()) a->PlayInDailyChallengeWin();
    ScreenKit::Wire(btnConfirm, [this] { OnBtnConfirm(); });
    if (GameObject* prize = goRotatePrize.Get()) prize->SetActive(firstWin);
    if (firstWin)
        if (GameObject* b = box.Get()) b->transform().SetSize(hasPrizeBoxSize);
}

void UIJigsawAccount::OnBtnConfirm() {
    if (IsClosing()) return;
    ScreenKit::Click();
    afterCloseCallback = [ctl = &Control()] {
        if (UIGameStandIn* game = ctl->GetUIGame())
            if (ZeltoView* v = game->View()) v->Close(false);
        ctl->ShowUIJigsawAndCheck(false);
    };
    Close(true);
}

// ------------------------------------------------------------------ lock tip

void UIJigsawLockTip::Start() {
    ScreenKit::SetText(textMesg, Term("JIGSAW_NEED_POINTS", std::to_string(remainScores)));
    ScreenKit::Wire(btnPlayClassicGame, [this] {
        if (IsClosing()) return;
        ScreenKit::Click();
        afterCloseCallback = [ctl = &Control()] { ctl->JigsawGoToPlayClassicGame(); };
        Close(true);
    });
    ScreenKit::Wire(btnClose, [this] {
        ScreenKit::CloseSound();
        Close(true);
    });
}

NF_LISTED_FIELDS_DEFINE(ItemJigsawLevel)
NF_LISTED_FIELDS_DEFINE(ItemPageFooter)
NF_LISTED_FIELDS_DEFINE(ScrollViewController)
NF_LISTED_FIELDS_DEFINE(UIJigsaw)
NF_LISTED_FIELDS_DEFINE(UIJigsawAccount)
NF_LISTED_FIELDS_DEFINE(UIJigsawLockTip)
