#pragma once
// The texts of the reminder notifications: every term of the localisation table whose name
// contains "NOTICE", one picked at random and translated into the current language.
#include <string>
#include <vector>

class GameNotification {
public:
    std::vector<std::string> noticeMesgTerm;

    // Collects the terms of the table loaded now.
    GameNotification();

    // Empty (and a logged warning) when the table has no such term.
    std::string GetRandomTranslatedMesg() const;
};
