#pragma once
// One day cell of a calendar page ("Prefabs/ItemDate"): its number, whether it is selected,
// playable or locked, and a mark for each of the day's three challenges won.
#include <functional>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "services/DateTime.h"

class UIDayItem : public engine::FieldsT<UIDayItem> {
public:
    static constexpr const char* kTypeName = "UIDayItem";
    static constexpr const char* kResource = "ItemDate";
    static constexpr const char* kSelectState = "Selected";
    static constexpr const char* kSolveState = "Solve";
    enum class Act { Undefine = 0, Selected = 1 };
    using Callback = std::function<void(Act, int)>;

    std::vector<engine::Ref<engine::Text>> textsDay;
    engine::Ref<engine::Toggle> mToggle;
    engine::Ref<engine::GameObject> stateSelect, stateUnlock, stateLock, stateCrown;
    std::vector<engine::Ref<engine::GameObject>> flagsCrown;
    DateTime behalfDate;
    int dailyCompletedCount = -1;
    int id = 0;
    int levelIndex = 0;
    Callback callback;
    engine::Ref<engine::Animator> animator;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("textsDay", s.textsDay...);
        v("mToggle", s.mToggle...);
        v("stateSelect", s.stateSelect...);
        v("stateUnlock", s.stateUnlock...);
        v("stateLock", s.stateLock...);
        v("stateCrown", s.stateCrown...);
        v("flagsCrown", s.flagsCrown...);
        v("animator", s.animator...);
    }

    UIDayItem() = default;
    NF_LISTED_FIELDS(UIDayItem);

    // A cell from the template under parent; null (logged) when the template is unusable.
    static UIDayItem* Create(engine::GameObject* parent, int id, Callback callback);
    // `today` decides what is locked (days after it in its year).
    void InitData(const DateTime& date, const DateTime& today);
    void RefreshShown();
    void SetSelectState(bool isOn, bool playAnim);
    int GetTodayLevelIndex() const { return levelIndex; }
    int GetTodayCompletedCount() const { return dailyCompletedCount; }
    // Shows the day's marks; true when its count is new or has grown (then "Solve" plays).
    bool RefreshCompletedState();
    void PlaySelectAnim();
    void PlayNewCompleteLevelAnim();
    bool InDisableState() const { return locked_; }
    void OnToggleChanged(bool value);
    bool IsPlayingAnim() const;

private:
    void DisableDayItem(const DateTime& today);
    void Lock();
    bool locked_ = false;
    bool listening_ = false;
};
