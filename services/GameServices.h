#pragma once
// The real services of this subsystem, put into their slots before the scene is built, and the
// analytics start-up the support library's start-up calls once the app-analytics service has
// checked its dependencies.
class GameServices {
public:
    // Analytics (BlockAnalytics), rating (RateController), reminders (NotificationManager) and
    // the games service (PlayGameServicesHelper over the local leaderboard table);
    // the remote configuration in use is read through Services().remoteConfig.
    static void Install();
    // Consent from the stored answer, then the dispatcher with its back-ends.
    static void StartAnalytics(bool appAnalyticsDependenciesOk);
    // Step() runs once per frame of the current app.
    static void EnsureDrain();
    // The services' own per-frame work: what other threads posted to the main thread, clicks on
    // shown reminders, and the analytics posts to the collector.
    static void Step();
};
