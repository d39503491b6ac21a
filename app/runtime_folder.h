// Qt wants a private runtime folder (XDG_RUNTIME_DIR), which a session manager makes for a
// logged-in user; a service, a container or a root shell often has none, and Qt then warns on
// every drawing command.
#pragma once

namespace rotavist::app {

// Without XDG_RUNTIME_DIR, makes a folder only this user can enter in the temporary folder and
// names it there; it is removed when the command ends. Unchanged when one is set or none can
// be made (Qt then says so itself).
void provideRuntimeFolder();

} // namespace rotavist::app
