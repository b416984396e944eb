#pragma once
// The target tip at the start of a daily challenge: what the round asks for, shown for two
// seconds while the round waits. However the tip goes (its own timer or the back key), the
// round goes on.
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFloatDialog.h"

class UITipTarget : public engine::ComponentT<UITipTarget, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipTarget";
    static constexpr const char* kResource = "ItemDailyQuestTip";
    static constexpr float kShowTime = 2.0f;

    engine::Ref<engine::Text> targetText;
    int modeId = 0;

    UITipTarget() = default;
    UITipTarget(const UITipTarget& o) : ComponentT(o), targetText(o.targetText), modeId(o.modeId) {}

    void SetData(int mode);
    void CloseByDelay();
    void DoAfterClose() override;

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override {
        UIFloatDialog::RemapReferences(map);
        map.Remap(targetText);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CloseLater();
    void Unpause();
    bool paused_ = false;
};
