#pragma once
// One slot per outside service. A slot answers with the installed implementation, or with
// the interface's own do-nothing behaviour while none is installed; installing one service
// never touches another. Everything runs on the main thread.
//
//   Services().analytics->OnEvent(AnalyticsEvents::kLevelStart);
//   Services().ads.Install(&myAds);
#include "ads/AdCoordinator.h"
#include "services/Analytics.h"
#include "services/GamesService.h"
#include "services/Notifications.h"
#include "services/Rating.h"
#include "services/RemoteConfig.h"

template <class Interface>
class ServiceSlot {
public:
    Interface& Get() { return installed_ ? *installed_ : none_; }
    Interface* operator->() { return &Get(); }
    Interface& operator*() { return Get(); }
    bool IsInstalled() const { return installed_ != nullptr; }
    // Returns the previous one so that it can be put back; null uninstalls.
    Interface* Install(Interface* service) {
        Interface* old = installed_;
        installed_ = service;
        return old;
    }

private:
    Interface* installed_ = nullptr;
    Interface none_;
};

struct ServiceHub {
    ServiceSlot<AdCoordinator> ads;
    ServiceSlot<Analytics> analytics;
    ServiceSlot<Notifications> notifications;
    ServiceSlot<Rating> rating;
    ServiceSlot<GamesService> gamesService;
    ServiceSlot<RemoteConfig> remoteConfig;
};

// The process's services.
ServiceHub& Services();

// Installs a service for a scope and puts the previous one back (tests, tools).
template <class Interface>
class ScopedService {
public:
    ScopedService(ServiceSlot<Interface>& slot, Interface& service) : slot_(slot), old_(slot.Install(&service)) {}
    ~ScopedService() { slot_.Install(old_); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    ServiceSlot<Interface>& slot_;
    Interface* old_;
};
