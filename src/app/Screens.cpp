/*
 * Holds the one set of installed screen entries, built on first use, and tests an entry before
 * calling it, because calling an empty std::function throws std::bad_function_call.
 */
#include "app/Screens.h"
#include "app/RunState.h"

EntryScreens& entryScreens()
{
    static EntryScreens screens;
    return screens;
}

void ShowHelpTopic(const QString& topic)
{
    if (entryScreens().showHelpTopic)
        entryScreens().showHelpTopic(topic);
}

void SetTutorialTab(int tab)
{
    if (gTutorialClosed == 0 && entryScreens().setTutorialTab)
        entryScreens().setTutorialTab(tab);
}

void SetTutorialTabAlways(int tab)
{
    if (entryScreens().setTutorialTab)
        entryScreens().setTutorialTab(tab);
}

void RunEntry(const std::function<void()>& entry)
{
    if (entry)
        entry();
}
