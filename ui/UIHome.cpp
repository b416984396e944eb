#include "ui/UIHome.h"

#include <string>

#include "progress/PlayerManager.h"
#include "ui/ScreenKit.h"
#include "services/ServiceHub.h"
#include "services/Utils.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"

void UIHome::Start() {
    if (wired_) return;
    wired_ = true;
    ScreenKit::Wire(btnOptioin, [this] { ShowUITipOption(); });
    ScreenKit::Wire(btnPlay, [this] { StartGame(); });
    ScreenKit::Wire(btnScoreRecord, [this] { OnBtnShowLeaderBoards(); });
    ScreenKit::Wire(btnDailyChallenge, [this] { OnBtnShowUIDailyChallenge(); });
    ScreenKit::Wire(btnUIJigsaw, [this] { OnBtnShowUIJigsaw(); });
    // The trophy button belongs to the scene's own binding; the template is that scene here.
    ScreenKit::Wire(btnTrophyDisplay, [this] { OnBtnShowUITrophyDisplay(); });
    for (auto& b : btnsShop) ScreenKit::Wire(b, [this] { OnBtnShowUITipShop(); });
}

void UIHome::Show(bool playAnim) {
    UIDialog::Show(playAnim);
    if (playAnim) ScreenKit::SlideIn();
    Services().ads->HideBanner();
    InitShow();
}

void UIHome::Close(bool playAnim) {
    if (IsClosing()) return;
    UIDialog::Close(playAnim);
    Services().ads->ShowBanner();
}

void UIHome::InitShow() {
    // Read afresh: the game screen saves the classic round as it leaves.
    std::optional<DataLevelSudokuInfo> saved = PlayerManager::Instance().LoadHistroySudokuLevel();
    hasGameRecord = saved && saved->gameState == GameState::playing;
    UpdateText();
}

void UIHome::UpdateText() {
    PlayerManager& pm = PlayerManager::Instance();
    ScreenKit::SetText(textPlayerCoins, std::to_string(pm.GetPlayerCoins()));
    ScreenKit::SetText(textBestScore, std::to_string(pm.GetPlayerBestScore()));
}

void UIHome::StartGame() {
    if (IsClosing()) return;
    ScreenKit::Click();
    const bool continueSaved = hasGameRecord;
    afterCloseCallback = [control = &Control(), continueSaved] {
        UIGameStandIn* game = control->GetUIGame();
        if (!game) return;
        if (continueSaved) game->ContinueGame();
        else game->StartNewGame(GameMode::Classic);
    };
    Close(true);
}

void UIHome::ShowUITipOption() {
    if (IsClosing()) return;
    ScreenKit::Click();
    Control().ShowUITipOption();
}

void UIHome::OnBtnShowUITipShop() {
    if (IsClosing()) return;
    ScreenKit::Click();
    Control().ShowUITipShop();
}

void UIHome::OnBtnShowUIDailyChallenge() {
    if (IsClosing()) return;
    ScreenKit::Click();
    ZeltoView* daily = Control().GetUIDailyChallenge();
    if (!daily) return;
    SetSonDialog(daily);
    JumpTo(daily);
}

void UIHome::OnBtnShowUITrophyDisplay() {
    if (IsClosing()) return;
    ScreenKit::Click();
    ZeltoView* trophies = Control().GetUITrophyDisplay();
    if (!trophies) return;
    SetSonDialog(trophies);
    trophies->Show(true);
}

void UIHome::OnBtnShowUIJigsaw() {
    if (IsClosing()) return;
    ScreenKit::Click();
    // Leaving home for a browser that cannot open would leave the player on no screen at all.
    if (!Control().HasUIJigsaw()) return;
    afterCloseCallback = [control = &Control()] { control->ShowUIJigsawAndCheck(); };
    Close(true);
}

void UIHome::OnBtnShowLeaderBoards() {
    if (IsClosing()) return;
    ScreenKit::Click();
    GamesService& games = Services().gamesService.Get();
    if (games.IsInited()) games.ShowHighScoreLeaderBoards();
    games.Init([](bool ok) {
        if (!ok) return;
        Services().gamesService->AddPlayScore(PlayerManager::Instance().GetPlayerBestScore(),
                                              [] { Services().gamesService->ShowHighScoreLeaderBoards(); });
    });
}

void UIHome::BackKey() {
    if (HasFloatSon()) return;
    // The trophy display is a full-screen son shown over this view, not a float son; the key
    // is its own (it closes it), and must not send the app away as well.
    if (ZeltoView* son = Alive(sonDialog); son && son->IsShow()) return;
    ScreenKit::SlideIn();
    Utils::SentToBack();
}

NF_LISTED_FIELDS_DEFINE(UIHome)
