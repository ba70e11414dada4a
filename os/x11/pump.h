#pragma once
// The event pump of our X connection and what a host's run loop needs of it. The thread and
// lifetime contract is in plugin_window.h.

#include <cstdint>

namespace os
{
namespace x11
{

// Hands on the events already waiting, in order, without ever waiting for more: to windows,
// popups and their clients; then runs the due timers (timer.h), then the due paints. Called
// from the editor idle opcode, a run loop timer, and when the connection's descriptor is
// readable; also from inside a client's callback (a mouse-tracking loop). On another thread
// than the GUI thread it does nothing.
void Pump();

// Runs the paints that are due (windows invalidated since the last pump) without taking any
// event: for a host's idle call that has pumped, then let the editors do their idle work. On
// another thread than the GUI thread it does nothing.
void RunDuePaints();

// The descriptor of our connection, for a run loop to watch: readable when events wait, and a
// reason to call Pump(). -1 while it is closed and on other threads; a connection opened again
// later may have another.
int ConnectionFileDescriptor();

bool ConnectionIsOpen();

// How many X errors of our connection the trap has taken since the library was loaded.
uint32_t SwallowedErrorCount();

// Lets windows made from now on present through shared memory where the server shares it (the
// default), or makes them use the connection only.
void AllowSharedMemory(bool allowed);

} // namespace x11
} // namespace os
