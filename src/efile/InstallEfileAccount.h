// Installs the e-file account screens (the account wizard, the log-in, the e-file offer) into the
// entries the shell's menus and the print screen call.
#pragma once

void InstallEfileAccountScreens();
