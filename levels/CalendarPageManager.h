#pragma once
// One month page of the daily calendar: a placeholder for each weekday before the 1st (weeks
// start on Sunday), a cell per day, at most one selected, and the month's totals.
#include <map>

#include "levels/UIDayItem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "services/DateTime.h"

class CalendarPageManager {
public:
    static constexpr const char* kPlaceholderName = "nullDay";

    engine::Ref<engine::ToggleGroup> mToggleGroup;
    DateTime behalfMonth;
    float progress = 0;
    int completedTimes = 0;
    int selectedDayId = -1;
    std::map<int, engine::Ref<UIDayItem>> dayItems;

    CalendarPageManager(engine::ToggleGroup* group, const DateTime& today) : mToggleGroup(group), today_(today.Date()) {}

    void CreatePageCalendar(engine::GameObject* parent, const DateTime& date);
    void AddItem(engine::GameObject* parent, int id);
    UIDayItem* CreateDayItem(engine::GameObject* parent, int id);
    void SelectSpecificDayItem();
    void OnItemAct(UIDayItem::Act act, int id);
    void SelectItem(int id, bool playAnim);
    UIDayItem* GetItem(int id) const;
    void RefreshMonthlyCompletedTimes();
    void RefrehDayItemShown();
    void RefreshPage() {
        RefrehDayItemShown();
        RefreshMonthlyCompletedTimes();
    }
    void RefreshSelectedDay() { SelectSpecificDayItem(); }
    DateTime GetDate() const { return behalfMonth; }
    int GetLevelIndex() const;
    DateTime GetSelectedDate() const;
    float GetProgress() const { return progress; }
    int GetDaysCount() const { return DateTime::DaysInMonth(behalfMonth.Year(), behalfMonth.Month()); }
    int GetMonthlyCompletedCount() const { return completedTimes; }
    bool IsCurrentMonth() const {
        // Year and month: a page twelve months back has this month's number too.
        return behalfMonth.Year() == today_.Year() && behalfMonth.Month() == today_.Month();
    }
    bool IsCompletedAll() const;
    bool IsPlayingAnim() const;
    bool IsCompletedMonthlyLevels() const { return completedTimes >= GetDaysCount(); }

private:
    DateTime today_;
};
