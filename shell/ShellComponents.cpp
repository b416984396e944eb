/*
 * Enters the component types of the game in the engine's ComponentRegistry. The framework, board,
 * jigsaw and screen groups go in through their own functions and PropItem through its static
 * method, while the remaining screens, quit windows and ads are listed one by one, so a new one of
 * those needs a line here.
 */
#include "jigsaw/JigsawComponents.h"
#include "shell/ShellComponents.h"

#include "ads/SelfAdInterstitial.h"
#include "ads/SelfAdQuitDialog.h"
#include "ads/ZeltoQuitWindow.h"

#include "board/BoardComponents.h"
#include "platform/engine/Prefab.h"
#include "rules/PropItem.h"
#include "shell/UIControl.h"
#include "shell/UIGame.h"
#include "ui/UIFrameworkComponents.h"
#include "ui/UIHome.h"
#include "ui/UITrophyDisplay.h"
#include "ui/UITrophyItem.h"
#include "ui/UIWin.h"

#include "ui/ScreenComponents.h"

void RegisterShellComponents() {
    RegisterUIFrameworkComponents();
    RegisterBoardComponents();
    RegisterJigsawComponents();
    PropItem::RegisterComponent();
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<UIHome>();
    r.Register<ZeltoQuitWindow>();
    r.Register<SelfAdQuitDialog>();
    r.Register<SelfAdInterstitial>();
    r.Register<UIWin>();
    r.Register<UITrophyDisplay>();
    r.Register<UITrophyItem>();
    RegisterScreenComponents();
    r.Register<UIGame>();
    r.Register<UIControl>();
}
