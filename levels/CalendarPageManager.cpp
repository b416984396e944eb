/*
 * Builds one month's cells under a parent, keeps them in a map keyed by day of the month and moves
 * a single selection among them. The month is fixed first, because the day count, the cell dates
 * and the current-month test all read it. A tap comes back through the callback given to each cell
 * and ends in the same selection step as the automatic choice, with only the animation flag
 * differing. Monthly totals are recomputed on refresh, so progress and the completion answers are
 * as old as the last refresh.
 */
#include "levels/CalendarPageManager.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void CalendarPageManager::CreatePageCalendar(engine::GameObject* parent, const DateTime& date) {
    behalfMonth = date.Date();
    if (!parent) {
        engine::Log::Error("CalendarPageManager: no page to build into");
        return;
    }
    // A 1st on a Wednesday gives 3, so three placeholders push day 1 into the fourth column; a
    // Sunday gives 0 and none are made.
    const int weekday = DateTime(date.Year(), date.Month(), 1).DayOfWeek();
    for (int i = 0; i < weekday; ++i) {
        engine::GameObject* blank = engine::GameObject::Create(kPlaceholderName, parent);
        blank->transform().sizeDelta = {1, 1};
    }
    for (int d = 1; d <= GetDaysCount(); ++d) AddItem(parent, d);
    SelectSpecificDayItem();
}

void CalendarPageManager::AddItem(engine::GameObject* parent, int id) {
    if (UIDayItem* item = CreateDayItem(parent, id)) dayItems[id] = item;
}

UIDayItem* CalendarPageManager::CreateDayItem(engine::GameObject* parent, int id) {
    // The callback holds a bare pointer to this page, so the page must not be moved or destroyed
    // while a cell can still report a tap.
    UIDayItem* item = UIDayItem::Create(parent, id, [this](UIDayItem::Act act, int day) { OnItemAct(act, day); });
    if (!item) return nullptr;
    item->InitData(DateTime(behalfMonth.Year(), behalfMonth.Month(), id), today_);
    if (engine::Toggle* t = item->mToggle.Get()) t->SetGroup(mToggleGroup.Get());
    return item;
}

void CalendarPageManager::SelectSpecificDayItem() {
    if (dayItems.empty()) return;
    if (IsCurrentMonth()) {
        // Days after today are not considered. With today the 10th, three completions on the 10th
        // and 9th and one on the 8th, the 8th is selected.
        for (int d = today_.Day(); d >= 1; --d)
            if (UIDayItem* item = GetItem(d); item && item->GetTodayCompletedCount() != 3) {
                SelectItem(d, false);
                return;
            }
        SelectItem(today_.Day(), false);
        return;
    }
    for (int d = GetDaysCount(); d >= 1; --d)
        if (UIDayItem* item = GetItem(d); item && item->GetTodayCompletedCount() < 3) {
            SelectItem(d, false);
            return;
        }
    SelectItem(GetDaysCount(), false);
}

void CalendarPageManager::OnItemAct(UIDayItem::Act act, int id) {
    if (act == UIDayItem::Act::Selected) SelectItem(id, true);
}

void CalendarPageManager::SelectItem(int id, bool playAnim) {
    // Choosing the selected day again changes nothing, so neither its state nor its animation
    // restarts.
    if (id == selectedDayId) return;
    if (selectedDayId > 0)
        if (UIDayItem* old = GetItem(selectedDayId)) old->SetSelectState(false, true);
    UIDayItem* item = GetItem(id);
    if (!item) return;
    selectedDayId = id;
    if (engine::Toggle* t = item->mToggle.Get()) t->SetIsOnWithoutNotify(true);
    if (engine::ToggleGroup* g = mToggleGroup.Get(); g && item->mToggle.Get())
        g->NotifyToggleOn(item->mToggle.Get(), false);
    item->SetSelectState(true, playAnim);
}

UIDayItem* CalendarPageManager::GetItem(int id) const {
    auto it = dayItems.find(id);
    if (it == dayItems.end() || !it->second.Get()) {
        engine::Log::Error(std::to_string(id) + " is null");
        return nullptr;
    }
    return it->second.Get();
}

void CalendarPageManager::RefrehDayItemShown() {
    for (auto& [d, ref] : dayItems)
        if (UIDayItem* item = ref.Get()) item->RefreshShown();
}

void CalendarPageManager::RefreshMonthlyCompletedTimes() {
    completedTimes = 0;
    for (auto& [d, ref] : dayItems)
        if (UIDayItem* item = ref.Get(); item && item->GetTodayCompletedCount() >= 3) ++completedTimes;
    // Both counts become floats first, since whole-number division would give 0 until the month
    // was full; 15 of 30 days gives 0.5.
    progress = float(completedTimes) / float(GetDaysCount());
}

// Looks in the map directly, because GetItem would log an error when no day is selected yet.
int CalendarPageManager::GetLevelIndex() const {
    auto it = dayItems.find(selectedDayId);
    const UIDayItem* item = it == dayItems.end() ? nullptr : it->second.Get();
    return item ? item->GetTodayLevelIndex() : 0;
}

DateTime CalendarPageManager::GetSelectedDate() const {
    return DateTime(behalfMonth.Year(), behalfMonth.Month(), selectedDayId > 0 ? selectedDayId : 1);
}

bool CalendarPageManager::IsCompletedAll() const {
    if (IsCurrentMonth() || behalfMonth > today_) return completedTimes >= today_.Day();
    return completedTimes >= GetDaysCount();
}

bool CalendarPageManager::IsPlayingAnim() const {
    for (const auto& [d, ref] : dayItems)
        if (const UIDayItem* item = ref.Get(); item && item->IsPlayingAnim()) return true;
    return false;
}
