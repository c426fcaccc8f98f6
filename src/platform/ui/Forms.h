// The loaded screens. A screen is created on first use and destroyed when unloaded, so that
// touching a control of a screen that is not loaded loads it (its OnLoad runs once), as the
// original's screens read each other's controls.
//
// Each screen's header declares, next to its class, an accessor named after the screen with
// "Form" appended; its source defines it through Forms::Get:
//
//   // frmDataList.h
//   class frmDataList : public ui::Form { ... ui::TextBox* txtCompID; ... };
//   frmDataList* frmDataListForm();
//
//   // frmDataList.cpp
//   frmDataList* frmDataListForm() { return ui::Forms::Get<frmDataList>(); }
//
//   // any other screen
//   const QString id = frmDataListForm()->txtCompID->Text();   // loads the data list if needed
//   if (ui::Forms::IsLoaded<frmDataList>()) ...                // tests without loading
//   frmDataListForm()->Show();
//   frmDataListForm()->Unload();                               // the next access loads it afresh
//
// Screen pointers must not be kept across an Unload; ask the accessor again.
#pragma once
#include "platform/ui/Form.h"
#include <QStringList>
#include <memory>
#include <typeindex>
#include <vector>

namespace ui {

class Forms {
public:
    // The loaded instance of screen T, loading it (constructor, then OnLoad once) when needed.
    template <class T>
    static T* Get()
    {
        if (Form* f = Find(typeid(T)))
            return static_cast<T*>(f);
        auto form = std::make_unique<T>();
        T* raw = form.get();
        Load(std::move(form), typeid(T));
        return raw;
    }
    // The loaded instance of screen T, or null without loading it.
    template <class T>
    static T* Find()
    {
        return static_cast<T*>(Find(typeid(T)));
    }
    template <class T>
    static bool IsLoaded()
    {
        return Find(typeid(T)) != nullptr;
    }

    // Loads a further instance that is not the screen's default one (found by name and in All()).
    static Form* LoadInstance(std::unique_ptr<Form> form);
    // A loaded screen by its name (the first when several share it), or null. For the kit and the
    // test drivers: screens reach each other by type (Find<T>).
    static Form* Find(const QString& name);
    // Unloads or hides the screens of that name that are loaded. For a layer that must close a
    // screen of a layer above it, which it cannot name by type.
    static void UnloadNamed(const QString& name);
    static void HideNamed(const QString& name);
    // The loaded screens in the order they were loaded.
    static std::vector<Form*> All();
    // Unloads every screen (the main window last); cancelling screens are closed regardless.
    static void UnloadAll();
    // Unloads every screen whose name is not in keep (the main window is always kept).
    static void UnloadAllExcept(const QStringList& keep);

    // The main window: modeless screens become its MDI children.
    static void SetMain(MdiForm* main);
    static MdiForm* Main();
    // The main window has closed under work still running (an event handler, a wait): the
    // program is ending, and that work is returning. False again once the window's object has gone.
    static bool MainClosed();

    // For the kit: a form being unloaded leaves the list; a form's object goes.
    static std::unique_ptr<Form> Release(Form* form);
    static void Destroyed(const Form* form);

private:
    static Form* Find(const std::type_index& type);
    static void Load(std::unique_ptr<Form> form, const std::type_index& type);
};

} // namespace ui
