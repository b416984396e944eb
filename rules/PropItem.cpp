/*
 * Ties a prop button to the running round. Init stores the manager and hooks up the tap listener
 * once. A tap then goes to OnToggleSetRotation or OnBtnRefreshConainerList, which look the round
 * up through the manager each time. The item holds no game state of its own: stock and coins are
 * read from PlayerManager and the rotation mode from the round, so UpdateInfo has to run after
 * either changes. A refresh is paid for here, while turning rotation on only checks that the
 * player could pay.
 */
#include "rules/PropItem.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "progress/PlayerManager.h"
#include "rules/GameLevelLogic.h"
#include "rules/RoundDialogs.h"
#include "rules/PropMangager.h"
#include "rules/RoundSounds.h"

namespace {
constexpr int kRotate = static_cast<int>(PropType::rotate);
constexpr int kRefresh = static_cast<int>(PropType::refresh);

void PlayClick(GameLevelLogic& round) { round.Connections().Sounds().PlayInButtonClick(); }
}  // namespace

void PropItem::RegisterComponent() {
    auto& r = engine::ComponentRegistry::Instance();
    // The check makes repeated calls harmless: the type is registered once.
    if (!r.Has(kTypeName)) r.Register<PropItem>();
}

// Null before Init, or when the manager or its round no longer resolves, so callers test the
// result.
GameLevelLogic* PropItem::Round() const {
    PropMangager* m = propMangager.Get();
    return m ? m->levelLogic.Get() : nullptr;
}

void PropItem::Init(PropMangager* manager) {
    propMangager = manager;
    InitClickFunc();
    if (GameLevelLogic* round = Round()) {
        UpdateInfo();
        if (propType == PropType::rotate) UpdateToggleState(round->enableRotation);
    }
}

void PropItem::InitClickFunc() {
    // Init may run again with another manager. A second listener would handle one tap twice. The
    // flag is set before the lookup, so a missing button is logged once and not searched for
    // again.
    if (clickConnected_) return;
    clickConnected_ = true;
    // The listeners hold this Ref instead of a bare `this` and test it when they fire.
    engine::Ref<PropItem> self(this);
    if (propType == PropType::refresh) {
        if (!btnClick) btnClick = gameObject()->GetComponent<engine::Button>();
        if (engine::Button* b = btnClick.Get())
            b->onClick.AddListener([self] {
                if (PropItem* item = self.Get()) item->OnBtnRefreshConainerList();
            });
        else engine::Log::Error("PropItem: the refresh prop on \"" + gameObject()->name + "\" has no button");
    } else if (propType == PropType::rotate) {
        if (!toggleClick) toggleClick = gameObject()->GetComponent<engine::Toggle>();
        if (engine::Toggle* t = toggleClick.Get())
            t->onValueChanged.AddListener([self](bool isOn) {
                if (PropItem* item = self.Get()) item->OnToggleSetRotation(isOn);
            });
        else engine::Log::Error("PropItem: the rotation prop on \"" + gameObject()->name + "\" has no switch");
    } else {
        engine::Log::Error("PropItem: \"" + gameObject()->name + "\" has no prop type");
    }
}

void PropItem::UpdateInfo() {
    PlayerManager& pm = PlayerManager::Instance();
    UpdatePropText();
    ShowPayTip(pm.GetProp(static_cast<int>(propType)) > 0);
    if (propType != PropType::rotate) return;
    GameLevelLogic* round = Round();
    // Either means is enough: 100 coins with no prop keeps the mode, 60 coins with no prop falls
    // through and turns it off.
    if (pm.GetPlayerCoins() >= propCost || pm.CanUseProp(kRotate, 1)) {
        UpdateToggleState(round && round->enableRotation);
        return;
    }
    // Nothing left to pay the next turned piece with.
    if (round && round->enableRotation) round->SetRotationOn(false);
    UpdateToggleState(false);
}

void PropItem::UpdateToggleState(bool isOn) {
    // Without notifying: only a player's tap may change the rotation mode.
    if (engine::Toggle* t = toggleClick.Get()) t->SetIsOnWithoutNotify(isOn);
}

void PropItem::UpdatePropText() {
    if (engine::Text* t = textPropCount.Get())
        t->text = std::to_string(PlayerManager::Instance().GetProp(static_cast<int>(propType)));
}

void PropItem::ShowPayTip(bool isOn) {
    if (engine::GameObject* tip = goPayTip.Get()) tip->SetActive(!isOn);
}

// Each call adds one more listener beside the item's own. It hears the switch's raw changes,
// including a tap that OnToggleSetRotation then takes back.
void PropItem::AddValueChange(std::function<void(bool)> cb) {
    if (!cb) return;
    if (!toggleClick) toggleClick = gameObject()->GetComponent<engine::Toggle>();
    if (engine::Toggle* t = toggleClick.Get()) t->onValueChanged.AddListener(std::move(cb));
}

void PropItem::ShowNoCoinsTip(GameLevelLogic& round) {
    round.Connections().Dialogs().ShowUITipMessage(engine::Localization::Translate(kNoCoinsTerm));
}

void PropItem::OnToggleSetRotation(bool isOn) {
    // Changes made by code come without a finger on the screen.
    if (engine::Input::touchCount() != 1) return;
    GameLevelLogic* round = Round();
    if (!round) return;
    if (!round->GetPuase() && !round->GetOverState()) {
        PlayClick(*round);
        PlayerManager& pm = PlayerManager::Instance();
        // Switching off costs nothing, so it never needs the means to pay.
        const bool canPay = pm.CanUseProp(kRotate, 1) || pm.GetPlayerCoins() >= propCost || !round->ChargesRotation();
        if (!isOn || canPay) round->SetRotationOn(isOn);
        else ShowNoCoinsTip(*round);
    }
    // The switch has already flipped itself by now, so it is set back to the round's real mode.
    // With no prop and 40 coins in a charging round, a tap on shows the tip and the switch returns
    // to off.
    UpdateToggleState(round->enableRotation);
}

void PropItem::OnBtnRefreshConainerList() {
    GameLevelLogic* round = Round();
    if (!round || round->GetPuase() || round->GetOverState()) return;
    if (engine::Input::touchCount() != 1) return;
    PlayerManager& pm = PlayerManager::Instance();
    const bool hasProp = pm.CanUseProp(kRefresh, 1);
    if (!hasProp && pm.GetPlayerCoins() < propCost) {
        PlayClick(*round);
        ShowNoCoinsTip(*round);
        return;
    }
    // Refused while the previous refresh still slides: then nothing is charged.
    if (!round->ReloadContainerList(2)) return;
    round->Connections().Sounds().PlayInRefresh();
    // Props go before coins: with 1 prop and 500 coins the prop is used and the coins are left
    // alone.
    if (hasProp) pm.UseProp(kRefresh, 1);
    else pm.UsePlayerCoins(propCost);
    // All items are updated, not just this one, as the coins are shared: paying 100 out of 150
    // leaves 50, which can force the rotation prop off.
    if (PropMangager* m = propMangager.Get()) m->UpdateItemsInfo();
    else UpdateInfo();
}

NF_LISTED_FIELDS_DEFINE_BUT_LOAD(PropItem)

void PropItem::Load(const nlohmann::json& f, engine::PrefabContext& ctx) {
    // Kept so that an out-of-range number, such as 7, leaves the type as it was before loading.
    const PropType before = propType;
    LoadListedFields(f, ctx);
    if (const int type = static_cast<int>(propType); type < 0 || type > kRefresh) {
        engine::Log::Error("PropItem: propType " + std::to_string(type) + " is not 0, 1 or 2; left undefine");
        propType = before;
    }
}
