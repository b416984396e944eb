#pragma once
// One prop button of the game screen. The rotation prop is a switch: with it on, tray pieces
// turn by a tap, and each piece placed turned costs one rotation prop or, with none left,
// 100 coins. The refresh prop is a button that replaces the tray for one refresh prop or
// 100 coins. The count shows the player's stock; the price badge shows when it is 0.
//   { "type": "PropItem", "propType": 1, "textPropCount": "Count", "goPayTip": "PayTip",
//     "toggleClick": "." }
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "rules/PropType.h"

class GameLevelLogic;
class PropMangager;

class PropItem : public engine::FieldsT<PropItem> {
public:
    static constexpr const char* kTypeName = "PropItem";
    static constexpr int propCost = 100;
    static constexpr const char* kNoCoinsTerm = "PUBLIC_TEXT_NULLCOINTIP";

    PropType propType = PropType::undefine;
    engine::Ref<engine::Text> textPropCount;
    engine::Ref<engine::GameObject> goPayTip;
    engine::Ref<engine::Button> btnClick;
    engine::Ref<engine::Toggle> toggleClick;
    engine::Ref<PropMangager> propMangager;

    // A copy keeps its settings; it is connected again by its own Init. propType is 0, 1 or 2.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("propType", s.propType...);
        v("textPropCount", s.textPropCount...);
        v("goPayTip", s.goPayTip...);
        v("btnClick", s.btnClick...);
        v("toggleClick", s.toggleClick...);
    }

    PropItem() = default;
    NF_LISTED_FIELDS(PropItem);

    static void RegisterComponent();

    void Init(PropMangager* manager);
    void UpdateInfo();
    void UpdateToggleState(bool isOn);
    void UpdatePropText();
    // The price badge shows when `isOn` is false.
    void ShowPayTip(bool isOn);
    void AddValueChange(std::function<void(bool)> cb);

    void OnToggleSetRotation(bool isOn);
    void OnBtnRefreshConainerList();

private:
    void InitClickFunc();
    GameLevelLogic* Round() const;
    void ShowNoCoinsTip(GameLevelLogic& round);
    bool clickConnected_ = false;
};
