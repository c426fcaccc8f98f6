// Installs the e-file account screens into the entries the shell's menus call.
#pragma once

void InstallEfileAccountScreens();
