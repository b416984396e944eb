#pragma once
// The pages of the daily calendar: page 0 is the current month, page k the month k months
// earlier (up to twelve). Built all at once into the page containers the daily screen gives.
#include <memory>
#include <string>
#include <vector>

#include "levels/CalendarPageManager.h"

class CalendarManager {
public:
    DateTime currentDate;
    int calendarCount = 0;
    engine::Ref<engine::GameObject> shownPage;
    std::vector<engine::Ref<engine::GameObject>> pageParents;
    std::vector<std::unique_ptr<CalendarPageManager>> pages;

    CalendarManager(std::vector<engine::Ref<engine::GameObject>> parents, const DateTime& today);

    // Today for 0; otherwise the last day of the month `monthOffSet` months back (1 to 12).
    DateTime GetTheCurrentDate(int monthOffSet) const;
    static std::string IntToMonthString(int month);

    CalendarPageManager* Page(int index) const;
    DateTime GetPageBehalDate(int i) const { return Page(i) ? Page(i)->GetDate() : DateTime(); }
    DateTime GetPageSelectedDate(int i) const { return Page(i) ? Page(i)->GetSelectedDate() : currentDate; }
    int GetPageSelectedLevelIndex(int i) const { return Page(i) ? Page(i)->GetLevelIndex() : 0; }
    int GetPageBehalfMonth(int i) const { return Page(i) ? Page(i)->GetDate().Month() : 0; }
    int GetDaysCount(int i) const { return Page(i) ? Page(i)->GetDaysCount() : 0; }
    float GetMonthlyCompletedProgress(int i) const { return Page(i) ? Page(i)->GetProgress() : 0; }
    int GetMonthlyCompletedCount(int i) const { return Page(i) ? Page(i)->GetMonthlyCompletedCount() : 0; }
    bool IsCompletedMonthlyLevels(int i) const { return Page(i) && Page(i)->IsCompletedMonthlyLevels(); }
    bool IsCompletedAll(int i) const { return Page(i) && Page(i)->IsCompletedAll(); }
    bool IsPlayingAnim(int i) const { return Page(i) && Page(i)->IsPlayingAnim(); }
    void RefreshPageShown(int i) {
        if (CalendarPageManager* p = Page(i)) p->RefreshPage();
    }
    void RefreshSelectedDay(int i) {
        if (CalendarPageManager* p = Page(i)) p->RefreshSelectedDay();
    }
    // Hides the page shown and shows page `i`.
    void MoveToPage(int i);
};
