/*
 * Draws one month's trophy. Init sets what depends on the month: the name, its colour, the picture
 * and its scale. GetSuccess sets only the tint, so it can be called again whenever the list of won
 * months is read afresh.
 */
#include "ui/UITrophyItem.h"

#include <array>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/Localize.h"

namespace {
const engine::Color kWon{1, 1, 1, 1};
const engine::Color kGrey{0.30f, 0.32f, 0.46f, 1};  // a locked month: dim, cool
const engine::Color kLabel{1, 1, 1, 1};
const engine::Color kLabelLater{0.45f, 0.49f, 0.72f, 1};  // months still to come
}  // namespace

std::string UITrophyItem::MonthTerm(int month) {
    static const std::array<const char*, 12> names = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                                      "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    if (month < 1 || month > 12) return {};
    // The table counts from 0 and months from 1: month 10 reads names[9] and gives
    // "PUBLIC_TEXT_OCTOBER".
    return std::string("PUBLIC_TEXT_") + names[month - 1];
}

void UITrophyItem::Init(int id, int currentMonth) {
    trophyId = id;
    // A bad month is only logged; the rest still runs, with an empty term for the name.
    if (id < 1 || id > 12) engine::Log::Error("UITrophyItem: month " + std::to_string(id) + " out of 1..12");
    if (engine::Text* label = textMonth.Get()) {
        // Through Localize, so the name follows a change of language.
        Localize* loc = label->gameObject()->GetComponent<Localize>();
        if (!loc) loc = label->gameObject()->AddComponent<Localize>();
        loc->SetTerm(MonthTerm(id));
        // With a current month of 6, June still gets the normal label colour and July onwards the
        // dimmer one.
        label->SetColor(id > currentMonth ? kLabelLater : kLabel);
    }
    if (engine::Image* icon = trophyIcon.Get()) {
        icon->SetSprite(kIconPrefix + std::to_string(id));
        icon->SetNativeSize();
        // Only months 10 and 11 use the adjustable scale; it applies to width and height alike, so
        // the proportions stay.
        const float s = (id == 10 || id == 11) ? smallMonthScale : 1.0f;
        icon->transform().localScale = {s, s, 1};
    }
}

// Sets the colour in both cases, so an item lit earlier turns grey again if its month is no longer
// in the list.
void UITrophyItem::GetSuccess(bool success) {
    const engine::Color c = success ? kWon : kGrey;
    if (engine::Image* icon = trophyIcon.Get()) icon->SetColor(c);
    if (engine::Image* base = trophyBottomIcon.Get()) base->SetColor(c);
}

NF_LISTED_FIELDS_DEFINE(UITrophyItem)
