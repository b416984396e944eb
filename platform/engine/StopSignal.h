#pragma once
// SIGTERM and SIGINT as a request to stop: the run loops see it between frames, let the game
// save as it does when sent to the background, flush the store and end. A second signal of
// the same kind ends the process at once (the default action is back after the first).
namespace engine {

// Installs the handlers; called once at start-up, before any backend installs its own.
void InstallStopSignals();
// The signal that asked to stop, 0 while none has.
int StopSignalReceived();
// For tests: forgets a received signal.
void ClearStopSignal();

}  // namespace engine
