/*
 * Builds a dated page for each container at construction, then switches which container is active.
 * Containers and pages share one index, so page lookups and page moves agree on a number. Moving
 * only toggles containers; it leaves the pages' contents alone.
 */
#include "levels/CalendarManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/ToggleGroup.h"

// calendarCount is declared before pageParents, so it reads the size before the vector is moved
// from; swapping those declarations would make it count an emptied vector.
CalendarManager::CalendarManager(std::vector<engine::Ref<engine::GameObject>> parents, const DateTime& today)
    : currentDate(today.Date()), calendarCount(int(parents.size())), pageParents(std::move(parents)) {
    for (int k = 0; k < calendarCount; ++k) {
        engine::GameObject* parent = pageParents[size_t(k)].Get();
        engine::ToggleGroup* group = parent ? parent->GetComponent<engine::ToggleGroup>() : nullptr;
        // A null parent still gets a page, keeping later indexes aligned.
        auto page = std::make_unique<CalendarPageManager>(group, currentDate);
        page->CreatePageCalendar(parent, GetTheCurrentDate(k));
        pages.push_back(std::move(page));
        if (parent) parent->SetActive(k == 0);
    }
    if (!pageParents.empty()) shownPage = pageParents[0];
}

DateTime CalendarManager::GetTheCurrentDate(int k) const {
    if (k <= 0) return currentDate;
    // The cap means one borrowed year is enough: in March 2024, k = 5 gives month -2, then 10, so
    // 31 October 2023.
    if (k > 12) {
        engine::Log::Error("CalendarManager: " + std::to_string(k) + " months back is more than a year; using 12");
        k = 12;
    }
    int year = currentDate.Year(), month = currentDate.Month() - k;
    if (month <= 0) {
        month += 12;
        --year;
    }
    return DateTime(year, month, DateTime::DaysInMonth(year, month));
}

std::string CalendarManager::IntToMonthString(int month) {
    static const char* kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12) {
        engine::Log::Error("MonthCount Out Of Boundary");
        return "";
    }
    return kNames[month - 1];
}

CalendarPageManager* CalendarManager::Page(int index) const {
    if (index < 0 || index >= int(pages.size())) return nullptr;
    return pages[size_t(index)].get();
}

void CalendarManager::MoveToPage(int i) {
    if (i < 0 || i >= int(pageParents.size())) return;
    // Hiding comes first so that moving to the page already shown leaves it active.
    if (engine::GameObject* old = shownPage.Get()) old->SetActive(false);
    shownPage = pageParents[size_t(i)];
    if (engine::GameObject* now = shownPage.Get()) now->SetActive(true);
}
