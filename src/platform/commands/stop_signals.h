// Ctrl-C, SIGTERM and SIGHUP for a process that starts programs and stays
// in charge of them (kvbatch): the program that runs gets the signal too
// (see ChildStops::kPassedOn), and the process itself sees that a stop
// arrived, so it starts nothing more.
#pragma once

namespace kalvo::stop_signals {

/// Installs the handlers (without SA_RESTART, so a wait for a program
/// returns to pass the signal on). A program started afterwards gets the
/// default handlers back by exec.
void Install();

/// The stop signal that arrived (the last one), or 0.
int Received();

/// The stop signal that arrived since the last call, or 0: the one still
/// to pass on to the running program.
int TakePending();

}  // namespace kalvo::stop_signals
