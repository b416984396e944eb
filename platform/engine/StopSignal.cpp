#include "platform/engine/StopSignal.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int sig) { received = sig; }

}  // namespace

void InstallStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;  // a second signal is not caught: it ends a run that hangs
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int StopSignalReceived() { return received; }

void ClearStopSignal() { received = 0; }

}  // namespace engine
