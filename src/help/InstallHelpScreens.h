// Puts the help and information windows behind the screen entries (app/Screens.h) that the main
// window's menus and the other screens call.
#pragma once

void InstallHelpScreens();
