/*
 * Runs one day cell from creation to selection. Create makes the cell and stores its id and
 * callback; InitData must follow, as it sets the date and decides whether the cell is locked. An
 * unlocked cell listens to its toggle and reports being switched on, but not off, through the
 * callback. RefreshCompletedState reads the day's wins from PlayerManager and plays Solve when
 * they have grown.
 */
#include "levels/UIDayItem.h"

#include <string>

#include "levels/LevelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "progress/PlayerManager.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& r, bool on) {
    if (engine::GameObject* g = r.Get()) g->SetActive(on);
}
}  // namespace

UIDayItem* UIDayItem::Create(engine::GameObject* parent, int dayId, Callback cb) {
    engine::GameObject* go = engine::Prefabs::Instantiate(kResource, parent);
    if (!go) return nullptr;  // logged by the loader
    go->transform().SetLocalPosition({0, 0, 0});
    go->transform().localScale = {1, 1, 1};
    UIDayItem* item = go->GetComponent<UIDayItem>();
    // Without the component the new object is of no use, so it is destroyed rather than left under
    // the parent.
    if (!item) {
        engine::Log::Error("Prefabs/ItemDate has no UIDayItem");
        engine::GameObject::Destroy(go);
        return nullptr;
    }
    item->id = dayId;
    item->callback = std::move(cb);
    return item;
}

void UIDayItem::InitData(const DateTime& date, const DateTime& today) {
    Show(stateUnlock, true);
    Show(stateSelect, false);
    Show(stateLock, false);
    Show(stateCrown, false);
    for (auto& f : flagsCrown) Show(f, false);
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
    behalfDate = date.Date();
    gameObject()->name =
        std::to_string(date.Year()) + "_" + std::to_string(date.Month()) + "_" + std::to_string(date.Day());
    for (auto& t : textsDay)
        if (engine::Text* text = t.Get()) text->text = std::to_string(date.Day());
    DisableDayItem(today);
    // A locked cell gets no listener and no level number. For the others, listening_ keeps a
    // second InitData from adding the listener twice, which would report one selection two times.
    if (locked_) return;
    if (engine::Toggle* t = mToggle.Get(); t && !listening_) {
        listening_ = true;
        engine::Ref<UIDayItem> self(this);
        t->onValueChanged.AddListener([self](bool on) {
            if (UIDayItem* item = self.Get()) item->OnToggleChanged(on);
        });
    }
    levelIndex = LevelManager::Instance().GetLevelIndex(behalfDate);
}

void UIDayItem::DisableDayItem(const DateTime& today) {
    // Every day of an earlier year is playable; in this year, days after today are not.
    if (behalfDate.Year() < today.Year()) return;
    // Within one year the day of the year settles it: with today 10 March (day 69 outside leap
    // years), 11 March is day 70 and locks.
    if (behalfDate.Year() > today.Year() || today.DayOfYear() < behalfDate.DayOfYear()) Lock();
}

void UIDayItem::Lock() {
    locked_ = true;
    if (engine::Toggle* t = mToggle.Get()) t->interactable = false;
    Show(stateLock, true);
    Show(stateUnlock, false);
}

void UIDayItem::RefreshShown() {
    if (locked_) return;
    RefreshCompletedState();
}

bool UIDayItem::RefreshCompletedState() {
    const int n = PlayerManager::Instance().GetDailyCompletedCount(behalfDate.Year(), behalfDate.Month(), behalfDate.Day());
    // At most one mark is lit, the one for the exact count: 2 wins show flagsCrown[1] alone, 0
    // wins none. dailyCompletedCount starts at -1, so the first refresh with a win counts as
    // growth and a repeat with the same count does not.
    for (size_t i = 0; i < flagsCrown.size(); ++i) Show(flagsCrown[i], n == int(i) + 1);
    if (n > 0 && n > dailyCompletedCount) {
        Show(stateCrown, true);
        dailyCompletedCount = n;
        PlayNewCompleteLevelAnim();
        return true;
    }
    return false;
}

void UIDayItem::SetSelectState(bool isOn, bool playAnim) {
    Show(stateSelect, isOn);
    if (isOn && playAnim) PlaySelectAnim();
}

void UIDayItem::PlaySelectAnim() {
    if (engine::Animator* a = animator.Get()) a->Play(kSelectState, 1);
}

void UIDayItem::PlayNewCompleteLevelAnim() {
    if (engine::Animator* a = animator.Get()) a->Play(kSolveState, 0);
}

void UIDayItem::OnToggleChanged(bool value) {
    if (value && callback) callback(Act::Selected, id);
}

bool UIDayItem::IsPlayingAnim() const {
    const engine::Animator* a = animator.Get();
    // Solve alone counts as playing; the Selected animation does not.
    return a && a->IsInState(kSolveState, 0) && a->NormalizedTime(0) < 1;
}

NF_LISTED_FIELDS_DEFINE(UIDayItem)
