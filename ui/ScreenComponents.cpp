/*
 * Registers the component types of the screens and dialogs in the engine's shared registry. It has
 * to run before a template naming one of them is loaded. A new screen component needs its header
 * included here and its own Register line.
 */
#include "ui/ScreenComponents.h"

#include "ads/UIGiftIcon.h"
#include "platform/engine/Prefab.h"
#include "ui/UIFrameworkComponents.h"
#include "ui/UIHome.h"
#include "ui/UIGDPRConfirmDialog.h"
#include "ui/UILeaderboard.h"
#include "ui/ZeltoAgeGate.h"
#include "ui/UILanguageItem.h"
#include "ui/UIShopItem.h"
#include "ui/UITipHelp.h"
#include "ui/UITipLanguage.h"
#include "ui/UITipMessage.h"
#include "ui/UITipOption.h"
#include "ui/UITipPause.h"
#include "ui/UITipRate.h"
#include "ui/UITipScoreRecord.h"
#include "ui/UITipShop.h"
#include "ui/UITipWin.h"
#include "ui/UITrophyDisplay.h"
#include "ui/UITrophyItem.h"
#include "levels/UIDailyChallenge.h"
#include "levels/UIDayItem.h"
#include "levels/ItemDailyTaskButton.h"
#include "levels/UITipCalendar.h"
#include "levels/UITipChallengeMode.h"
#include "levels/UITipDailyTask.h"
#include "ui/UITipDailyInformation.h"
#include "ui/UITipTarget.h"
#include "ui/UIWin.h"

void RegisterScreenComponents() {
    // Brings in the dialog framework's types as well, so a caller needs only this one function.
    RegisterUIFrameworkComponents();
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<UIHome>();
    r.Register<UIGiftIcon>();  // on the home screen
    r.Register<UIWin>();
    r.Register<UITipWin>();
    r.Register<UITipScoreRecord>();
    r.Register<UITipOption>();
    r.Register<UITipHelp>();
    r.Register<UITipPause>();
    r.Register<UITipLanguage>();
    r.Register<UILanguageItem>();
    r.Register<UITipShop>();
    r.Register<UIShopItem>();
    r.Register<UITipMessage>();
    r.Register<UITipRate>();
    r.Register<UILeaderboard>();
    r.Register<UIGDPRConfirmDialog>();
    r.Register<ZeltoAgeGate>();
    r.Register<UITrophyDisplay>();
    r.Register<UITrophyItem>();
    // The remaining types belong mainly to levels/; UITipDailyInformation and UITipTarget are the
    // two whose headers are in ui/.
    r.Register<UIDayItem>();
    r.Register<UIDailyChallenge>();
    r.Register<UITipDailyInformation>();
    r.Register<UITipTarget>();
    r.Register<UITipDailyTask>();
    r.Register<UITipChallengeMode>();
    r.Register<UITipCalendar>();
    r.Register<ItemDailyTaskButton>();
}
