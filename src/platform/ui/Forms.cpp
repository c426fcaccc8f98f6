/*
 * Keeps the loaded screens in one list that owns them, in load order, and looks them up by type or
 * by name. A form enters the list before its load code runs and leaves it through Release, which
 * hands ownership to the caller. Two static pointers follow the main window: the current one, and
 * one already released whose object has not yet gone.
 */
#include "platform/ui/Forms.h"
#include "platform/ui/Internal.h"
#include <optional>

namespace ui {

namespace {
struct Entry {
    std::unique_ptr<Form> form;
    // Empty for forms added by LoadInstance, so the lookup by type passes over them.
    std::optional<std::type_index> type;
};
std::vector<Entry>& Loaded()
{
    static std::vector<Entry> list;
    return list;
}
MdiForm*& MainForm()
{
    static MdiForm* main = nullptr;
    return main;
}
// The main window that closed while work was running, until its object goes (that work returned).
const Form*& ClosedMain()
{
    static const Form* closed = nullptr;
    return closed;
}
} // namespace

Form* Forms::Find(const std::type_index& type)
{
    for (auto& e : Loaded())
        if (e.type && *e.type == type && !e.form->IsUnloaded())
            return e.form.get();
    return nullptr;
}

void Forms::Load(std::unique_ptr<Form> form, const std::type_index& type)
{
    Form* raw = form.get();
    // Listed before RunLoad, so load code that asks for its own screen finds this instance and
    // does not create a second.
    Loaded().push_back(Entry{std::move(form), type});
    raw->RunLoad();
}

Form* Forms::LoadInstance(std::unique_ptr<Form> form)
{
    Form* raw = form.get();
    Loaded().push_back(Entry{std::move(form), std::nullopt});
    raw->RunLoad();
    return raw;
}

Form* Forms::Find(const QString& name)
{
    for (auto& e : Loaded())
        if (e.form->Name() == name && !e.form->IsUnloaded())
            return e.form.get();
    return nullptr;
}

void Forms::UnloadNamed(const QString& name)
{
    if (Form* f = Find(name))
        f->Unload();
}

void Forms::HideNamed(const QString& name)
{
    if (Form* f = Find(name))
        f->Hide();
}

std::vector<Form*> Forms::All()
{
    std::vector<Form*> out;
    for (auto& e : Loaded())
        if (!e.form->IsUnloaded())
            out.push_back(e.form.get());
    return out;
}

std::unique_ptr<Form> Forms::Release(Form* form)
{
    auto& list = Loaded();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->form.get() == form) {
            // Taken out before the erase, which would otherwise destroy the form with its entry.
            std::unique_ptr<Form> out = std::move(it->form);
            list.erase(it);
            if (MainForm() == form) {
                MainForm() = nullptr;
                ClosedMain() = form;
            }
            return out;
        }
    }
    if (MainForm() == form) {
        MainForm() = nullptr;
        ClosedMain() = form;
    }
    return nullptr;
}

void Forms::UnloadAll()
{
    // The first pass spares the main window. The second takes it, along with screens that were
    // loaded while others unloaded.
    for (int pass = 0; pass < 2; ++pass) {
        auto all = All();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            Form* f = *it;
            if (f == MainForm() && pass == 0)
                continue;
            if (!f->IsUnloaded() && !f->Unload())
                f->ForceUnload(); // a screen that refuses is closed regardless
        }
    }
    detail::FlushUnloaded();
}

void Forms::UnloadAllExcept(const QStringList& keep)
{
    auto all = All();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Form* f = *it;
        if (f == MainForm() || keep.contains(f->Name()) || f->IsUnloaded())
            continue;
        // The result is ignored, so a screen that refuses stays loaded, unlike in UnloadAll.
        f->Unload();
    }
}

void Forms::SetMain(MdiForm* main)
{
    MainForm() = main;
    // Clearing the main window with null leaves the closed mark as it was.
    if (main)
        ClosedMain() = nullptr;
}
MdiForm* Forms::Main() { return MainForm(); }
bool Forms::MainClosed() { return ClosedMain() != nullptr; }
void Forms::Destroyed(const Form* form)
{
    if (ClosedMain() == form)
        ClosedMain() = nullptr;
}

} // namespace ui
