/*
 * Picks each service when it is asked for: the connected one if set, otherwise a default. Effects,
 * sounds and dialogs fall back to a base object, reports and levels to the game's real ones.
 */
#include "rules/RoundConnections.h"

#include "levels/LevelManager.h"
#include "rules/RoundDialogs.h"
#include "rules/RoundEffects.h"
#include "rules/RoundSounds.h"
#include "services/ServiceHub.h"

RoundEffects& RoundConnections::Effects() const {
    // Static, so the returned reference stays valid after the call.
    static RoundEffects none;
    return effects ? *effects : none;
}

RoundSounds& RoundConnections::Sounds() const {
    static RoundSounds silent;
    return sounds ? *sounds : silent;
}

RoundDialogs& RoundConnections::Dialogs() const {
    static RoundDialogs none;
    return dialogs ? *dialogs : none;
}

Analytics& RoundConnections::Reports() const { return analytics ? *analytics : Services().analytics.Get(); }

LevelManager& RoundConnections::Levels() const { return levels ? *levels : LevelManager::Instance(); }
