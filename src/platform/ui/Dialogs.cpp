#include "platform/ui/Dialogs.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Internal.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menu.h"
#include <QApplication>
#include <algorithm>
#include <QCursor>
#include <QEventLoop>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QAbstractItemView>
#include <QMenu>
#include <QMessageBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

namespace ui {

namespace {

// The answer of a message box that commits to nothing, which Escape and the box's close button
// give: Cancel where the box offers it, No on a Yes/No question (whose Yes would act), OK on a
// lone OK; 0 where every answer acts (Abort, Retry, Ignore).
int SafeAnswerOf(int style)
{
    if (style & vbEscapeGivesDefault) {
        std::vector<int> results;
        switch (ButtonsOf(style)) {
        case vbOKCancel: results = {vbOK, vbCancel}; break;
        case vbAbortRetryIgnore: results = {vbAbort, vbRetry, vbIgnore}; break;
        case vbYesNoCancel: results = {vbYes, vbNo, vbCancel}; break;
        case vbYesNo: results = {vbYes, vbNo}; break;
        case vbRetryCancel: results = {vbRetry, vbCancel}; break;
        default: results = {vbOK}; break;
        }
        return results[size_t(std::min<int>(DefaultButtonOf(style), int(results.size()) - 1))];
    }
    switch (ButtonsOf(style)) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return 0;
    default: return vbOK;
    }
}

QWidget* DialogParent()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    if (Forms::Main())
        return detail::KitAccess::Window(*Forms::Main());
    return nullptr;
}

// "Text (*.txt)|*.txt|All (*.*)|*.*" -> "Text (*.txt);;All (*.*)"; the patterns of each pair are
// shown in the name already, or are appended to it.
QString QtFilter(const QString& filter, int index, QString* selected)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!name.contains(QLatin1Char('(')))
            name += QStringLiteral(" (") + patterns + QLatin1Char(')');
        else if (!name.contains(patterns))
            name = name.left(name.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
        out << name;
    }
    if (selected && index >= 1 && index <= out.size())
        *selected = out[index - 1];
    return out.join(QStringLiteral(";;"));
}

QString StartPath(const FileDialogOptions& o)
{
    if (o.fileName.isEmpty())
        return o.initialDir;
    if (o.initialDir.isEmpty() || QDir::isAbsolutePath(o.fileName))
        return o.fileName;
    return QDir(o.initialDir).filePath(o.fileName);
}

// A message box is as wide as its text and buttons need; a short text under a long title leaves
// the title cut by the window system. A strut under the box's contents keeps it wide enough. Call
// it last: the box lays its contents out anew when its icon changes, and the strut would be lost.
void FitTitle(QMessageBox& box, const QString& title)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins frame(4, 0, 4, 0); // the window system's borders, outside the box
    const int width = detail::TitleBarWidth(title) - frame.left() - frame.right();
    // Laid over the first row, so that it adds no spacing of its own.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0, 1, grid->columnCount());
}

// What every message box shows: its title, its text and its icon. The text is shown as written:
// a reason from the e-file service or a file name may hold "<b>" or "&lt;", which must not be
// read as markup.
void SetUpBox(QMessageBox& box, const QString& prompt, const QString& title, int icon)
{
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    switch (icon) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
}

// The files of a folder by the time they were last written; within one second by the number the
// name ends in after its time stamp ("..--024419-2.bkp" after "..--024419.bkp"), then by name.
// Folders come first whichever way the list is sorted.
class NewestFirstModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files)
            return QSortFilterProxyModel::lessThan(left, right);
        const QFileInfo a = files->fileInfo(left), b = files->fileInfo(right);
        if (a.isDir() != b.isDir())
            return (sortOrder() == Qt::AscendingOrder) == a.isDir();
        switch (left.column()) {
        case 1:
            if (a.size() != b.size())
                return a.size() < b.size();
            break;
        case 2:
            if (files->type(left) != files->type(right))
                return files->type(left) < files->type(right);
            break;
        case 3: {
            const qint64 ta = a.lastModified().toSecsSinceEpoch(), tb = b.lastModified().toSecsSinceEpoch();
            if (ta != tb)
                return ta < tb;
            const int sa = Sequence(a.fileName()), sb = Sequence(b.fileName());
            if (sa != sb)
                return sa < sb;
            break;
        }
        default: break;
        }
        return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
    }

private:
    // "ACA-Replaced_2016-03-31--024419-2.bkp" is the second of its second: 2; a name without a
    // number after its time stamp is the first.
    static int Sequence(const QString& name)
    {
        static const QRegularExpression numbered(QStringLiteral("--\\d{4}(?:\\d{2})?-(\\d+)\\.[^.]*$"));
        const QRegularExpressionMatch m = numbered.match(name);
        return m.hasMatch() ? m.captured(1).toInt() : 1;
    }
};

// Lists the files in detail, newest first, and keeps each name and date whole: their columns are as
// wide as their longest text, and the dialog as wide as its columns need (up to the screen's width).
void ListNewestFirstWhole(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setProxyModel(new NewestFirstModel(&dialog));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!view || !files)
        return;
    view->setTextElideMode(Qt::ElideNone);
    view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    view->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    view->sortByColumn(3, Qt::DescendingOrder);
    const auto fit = [&dialog, view] {
        view->header()->resizeSections(QHeaderView::ResizeToContents);
        int columns = 0;
        for (int c = 0; c < view->header()->count(); ++c)
            if (!view->header()->isSectionHidden(c))
                columns += view->header()->sectionSize(c);
        const int wanted = columns + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth() + 4;
        const int more = wanted - view->viewport()->width();
        if (more <= 0)
            return;
        const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
        const int room = screen ? screen->availableGeometry().width() : dialog.width() + more;
        dialog.resize(std::min(dialog.width() + more, room), dialog.height());
    };
    QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog, fit);
    QObject::connect(files, &QAbstractItemModel::rowsInserted, &dialog, fit);
    QObject::connect(files, &QAbstractItemModel::dataChanged, &dialog, fit);
}

// Notes the moment a message box shows, built and laid out: the keys it takes count from then.
class ShownWatch : public QObject {
public:
    explicit ShownWatch(QWidget* box) : QObject(box) { box->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            detail::NoteMessageBoxOnScreen();
        }
        return false;
    }
};

// Keeps the name the user types into a file dialog's name box as typed: the dialog selects, as each
// key comes, the file of the folder whose name the text begins (and a folder typed in a path), and
// writes the selection over the name box where that box does not know it has the cursor (keys that
// came before the dialog was the active window). A key typed there clears the selection instead,
// without a word to the dialog, which then takes the name as typed.
class TypedNameKeeper : public QObject {
public:
    TypedNameKeeper(QItemSelectionModel* selection, QObject* parent) : QObject(parent), selection_(selection) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!selection_ || !Edits(event))
            return false;
        const QSignalBlocker quiet(selection_.data());
        static_cast<QLineEdit*>(watched)->QLineEdit::event(event);
        selection_->clearSelection();
        return true;
    }

    // A key that writes into the name box (a character, Backspace, Delete), or text from an input
    // method; Enter, Esc, Tab and the arrows go on as they came.
    static bool Edits(const QEvent* event)
    {
        if (event->type() == QEvent::InputMethod)
            return true;
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            return true;
        const QString text = key->text();
        return !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }

private:
    QPointer<QItemSelectionModel> selection_;
};

class QtDialogs : public Dialogs {
protected:
    int DoMsgBox(const QString& prompt, int style, const QString& title) override
    {
        QMessageBox box(DialogParent());
        const auto answers = detail::PrepareMsgBox(box, prompt, style, title);
        new ShownWatch(&box);
        box.exec();
        for (const auto& [button, answer] : answers)
            if (box.clickedButton() == button)
                return answer;
        // Closed without a button: the safe answer where the box has one, else its first answer.
        for (const auto& [button, answer] : answers)
            if (answer == SafeAnswerOf(style))
                return answer;
        return answers.front().second;
    }

    int DoMessageBoxEx(const QString& prompt, const QString& title, const QStringList& captions, int icon, int defaultButton) override
    {
        QMessageBox box(DialogParent());
        const auto answers = detail::PrepareMessageBoxEx(box, prompt, title, captions, icon, defaultButton);
        new ShownWatch(&box);
        box.exec();
        for (const auto& [button, answer] : answers)
            if (box.clickedButton() == button)
                return answer;
        return 0;
    }

    QString DoInputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(DialogParent(), title, prompt, QLineEdit::Normal, defaultText, &ok);
        return ok ? text : QString();
    }

    QString DoGetOpenFileName(const FileDialogOptions& o) override
    {
        QFileDialog dialog(DialogParent(), o.title, StartPath(o));
        // The toolkit's own dialog on every desktop: a desktop's dialog would take none of the
        // keyboard rules above, nor keep a typed name as typed.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QString selected;
        if (!o.filter.isEmpty()) {
            dialog.setNameFilter(QtFilter(o.filter, o.filterIndex, &selected));
            if (!selected.isEmpty())
                dialog.selectNameFilter(selected);
        }
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(o.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        if (o.newestFirst)
            ListNewestFirstWhole(dialog);
        if (!o.defaultExt.isEmpty())
            dialog.setDefaultSuffix(o.defaultExt);
        TakeKeyboardAsShown(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    }

    // A file dialog takes the keyboard as it shows, its name box the cursor: a name typed while
    // the box did not know it had the cursor is written over by the file of the folder that the
    // dialog selects as the name is typed ("mine" and then "mine.bkp-2" where "mine.bkp" is there;
    // a folder typed in the path, and the name then lands in a folder below it that is not there).
    static void TakeKeyboardAsShown(QFileDialog& dialog)
    {
        detail::GiveKeyboardOnceShown(&dialog, QStringLiteral("fileNameEdit"));
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (edit && list && list->selectionModel())
            edit->installEventFilter(new TypedNameKeeper(list->selectionModel(), edit));
        // The user opened the dialog to type a name into it: what he types at once is that name.
        detail::TakeNameTypedAtOnce(&dialog, edit);
    }

    QString DoGetSaveFileName(const FileDialogOptions& o) override
    {
        QFileDialog dialog(DialogParent(), o.title, StartPath(o));
        // The toolkit's own dialog on every desktop: a desktop's dialog would take none of the
        // keyboard rules above, nor keep a typed name as typed.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QString selected;
        if (!o.filter.isEmpty()) {
            dialog.setNameFilter(QtFilter(o.filter, o.filterIndex, &selected));
            if (!selected.isEmpty())
                dialog.selectNameFilter(selected);
        }
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The question before replacing a file is asked by GetSaveFileName, once, for every dialog.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!o.defaultExt.isEmpty())
            dialog.setDefaultSuffix(o.defaultExt);
        TakeKeyboardAsShown(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return TypedOrSelected(dialog);
    }

    // The name the user typed into the box, in the folder shown: the dialog's own answer is the
    // file its list had selected as the name was typed (an earlier backup "mine.bkp" for "mine-2"),
    // while the window was not the active one (the keys came before it was, without a window
    // manager), and only else what was typed.
    static QString TypedOrSelected(const QFileDialog& dialog)
    {
        const QString selected = dialog.selectedFiles().first();
        const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QString typed = edit ? edit->text() : QString();
        if (typed.isEmpty() || typed.contains(QLatin1Char('"')))
            return selected;
        if (typed == QLatin1String("~") || typed.startsWith(QStringLiteral("~/")))
            typed = QDir::homePath() + typed.mid(1);
        QString path = QDir::cleanPath(QDir::isAbsolutePath(typed) ? typed : dialog.directory().absoluteFilePath(typed));
        const QFileInfo at(path);
        if (at.isDir())
            return selected;
        const QString suffix = dialog.defaultSuffix();
        if (!suffix.isEmpty() && !at.fileName().contains(QLatin1Char('.')))
            path += QLatin1Char('.') + suffix;
        return path;
    }

    // The program's own list of the printers the caller was told of: nothing here asks the
    // printing system (a print dialog of the toolkit would ask it on this thread, with no limit).
    QString DoChoosePrinter(const PrinterChoice& choice) override
    {
        QDialog dialog(DialogParent());
        dialog.setObjectName(QStringLiteral("printerChoice"));
        dialog.setWindowTitle(choice.title.isEmpty() ? QStringLiteral("Print") : choice.title);
        auto* layout = new QVBoxLayout(&dialog);
        auto* label = new QLabel(QStringLiteral("&Printer:"), &dialog);
        auto* list = new QListWidget(&dialog);
        list->setObjectName(QStringLiteral("printers"));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        label->setBuddy(list);
        int at = -1;
        for (const QString& name : choice.printers) {
            const bool isDefault = !choice.defaultPrinter.isEmpty() && name == choice.defaultPrinter;
            auto* item = new QListWidgetItem(isDefault ? name + QStringLiteral("  (default)") : name, list);
            item->setData(Qt::UserRole, name);
            if (at < 0 && !choice.proposed.isEmpty() && name.compare(choice.proposed, Qt::CaseInsensitive) == 0)
                at = list->count() - 1;
        }
        if (at < 0)
            at = choice.printers.indexOf(choice.defaultPrinter);
        if (at < 0 && list->count() > 0)
            at = 0;
        list->setCurrentRow(at);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        ok->setDefault(true);
        ok->setEnabled(list->currentItem() != nullptr);
        QObject::connect(list, &QListWidget::currentItemChanged, ok, [ok](QListWidgetItem* item) { ok->setEnabled(item != nullptr); });
        QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(label);
        layout->addWidget(list);
        layout->addWidget(buttons);
        // As wide as the longest name needs, within reason; never past the screen.
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
        list->setMinimumWidth(std::min(std::max(widest + 40, 260), 560));
        detail::GiveKeyboardOnceShown(&dialog, QStringLiteral("printers"));
        if (dialog.exec() != QDialog::Accepted || !list->currentItem())
            return QString();
        return list->currentItem()->data(Qt::UserRole).toString();
    }

    void DoShowModal(Form& form) override
    {
        QEventLoop loop;
        detail::KitAccess::OnHidden(form) = [&loop] { loop.quit(); };
        detail::KitAccess::ShowTopLevel(form, true);
        if (form.Visible())
            loop.exec();
        if (!detail::KitAccess::IsDestroying(form))
            detail::KitAccess::OnHidden(form) = nullptr;
    }

    void DoPopupMenu(Form& form, MenuItem& menu, int xTwips, int yTwips) override
    {
        QPoint at = QCursor::pos();
        if (QWidget* client = detail::KitAccess::ClientWidget(form); client && xTwips >= 0 && yTwips >= 0)
            at = client->mapToGlobal(QPoint(xTwips / kTwipsPerPixel, yTwips / kTwipsPerPixel));
        menu.Menu()->exec(at);
    }
};

// When a box or a modal window goes, the window that had the activation before gets it back, and
// the keyboard with it. A window manager does that by itself; without one (a kiosk or remote
// session) the window system leaves no window active and the keyboard nowhere: the next click on
// the window would only activate it (its cursor move would come after the press, the press judged
// by the move before), and no key would reach the program until then. Between two boxes (a
// question, then the file dialog it leads to) the activation asked for as the first went has not
// arrived yet: the window it went back to is the one the second gives it back to.
class ActivationBack {
public:
    ActivationBack() : before_(QApplication::activeWindow() ? QApplication::activeWindow() : LastGivenBack().data()) {}
    ~ActivationBack()
    {
        QWidget* w = before_.data();
        if (!w || !w->isVisible())
            return;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w)
            return;
        if (QApplication::activeWindow() != w)
            w->activateWindow();
        detail::TakeBackKeyboard(w);
        LastGivenBack() = w;
    }
    ActivationBack(const ActivationBack&) = delete;
    ActivationBack& operator=(const ActivationBack&) = delete;

private:
    static QPointer<QWidget>& LastGivenBack()
    {
        static QPointer<QWidget> last;
        return last;
    }
    QPointer<QWidget> before_;
};

// A message box's time on the screen, for the keys it takes (see NoteMessageBoxShown).
class BoxShown {
public:
    explicit BoxShown(bool gated) { detail::NoteMessageBoxShown(gated); }
    ~BoxShown() { detail::NoteMessageBoxClosed(); }
    BoxShown(const BoxShown&) = delete;
    BoxShown& operator=(const BoxShown&) = delete;
};

QtDialogs& Standard()
{
    static QtDialogs standard;
    return standard;
}
Dialogs* g_installed = nullptr;

} // namespace

namespace detail {

int TitleBarWidth(const QString& title)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(8);
    font.setBold(true);
    const int text = QFontMetrics(font).horizontalAdvance(title);
    // The window menu icon and the minimise, maximise and close buttons take about 115 pixels of
    // the bar; a screen denser than the program's 96 dots per inch draws the title a little wider.
    constexpr int kBarButtons = 120;
    return text + text / 12 + kBarButtons;
}

std::vector<std::pair<QAbstractButton*, int>> PrepareMsgBox(QMessageBox& box, const QString& prompt, int style,
                                                            const QString& title)
{
    SetUpBox(box, prompt, title, IconOf(style));
    struct B { QString caption; int result; };
    std::vector<B> buttons;
    switch (ButtonsOf(style)) {
    case vbOKCancel: buttons = {{"OK", vbOK}, {"Cancel", vbCancel}}; break;
    case vbAbortRetryIgnore: buttons = {{"&Abort", vbAbort}, {"&Retry", vbRetry}, {"&Ignore", vbIgnore}}; break;
    case vbYesNoCancel: buttons = {{"&Yes", vbYes}, {"&No", vbNo}, {"Cancel", vbCancel}}; break;
    case vbYesNo: buttons = {{"&Yes", vbYes}, {"&No", vbNo}}; break;
    case vbRetryCancel: buttons = {{"&Retry", vbRetry}, {"Cancel", vbCancel}}; break;
    default: buttons = {{"OK", vbOK}}; break;
    }
    std::vector<QPushButton*> pushes;
    std::vector<std::pair<QAbstractButton*, int>> answers;
    for (const auto& b : buttons) {
        pushes.push_back(box.addButton(b.caption, QMessageBox::AcceptRole));
        answers.emplace_back(pushes.back(), b.result);
    }
    const int def = std::min<int>(DefaultButtonOf(style), int(pushes.size()) - 1);
    box.setDefaultButton(pushes[size_t(def)]);
    // Escape (and the box's close button) answers the box's safe answer: Cancel where there is
    // one, No on a Yes/No question, OK on a lone OK.
    const int safe = SafeAnswerOf(style);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].result == safe)
            box.setEscapeButton(pushes[i]);
    FitTitle(box, title);
    return answers;
}

std::vector<std::pair<QAbstractButton*, int>> PrepareMessageBoxEx(QMessageBox& box, const QString& prompt, const QString& title,
                                                                  const QStringList& captions, int icon, int defaultButton)
{
    SetUpBox(box, prompt, title, icon);
    std::vector<std::pair<QAbstractButton*, int>> answers;
    for (const QString& c : captions)
        answers.emplace_back(box.addButton(c, QMessageBox::AcceptRole), int(answers.size()) + 1);
    if (defaultButton >= 1 && defaultButton <= int(answers.size()))
        box.setDefaultButton(static_cast<QPushButton*>(answers[size_t(defaultButton - 1)].first));
    // The program's boxes of its own captions end with the choice that changes nothing (Cancel,
    // Close, No): Escape and the box's close button give it.
    if (!answers.empty())
        box.setEscapeButton(answers.back().first);
    FitTitle(box, title);
    return answers;
}

} // namespace detail

Dialogs& dialogs() { return g_installed ? *g_installed : static_cast<Dialogs&>(Standard()); }

Dialogs* SetDialogs(Dialogs* d)
{
    Dialogs* previous = g_installed;
    g_installed = d;
    return previous;
}

int Dialogs::MsgBox(const QString& prompt, int style, const QString& title)
{
    // Work still running as the main window closed (a print whose wait the close ended) asks and
    // tells nothing more as it returns: no box comes up once the program's window is gone. Its
    // words go to the error log, and it takes the answer that commits to nothing.
    if (Forms::MainClosed()) {
        detail::LogOnly(QStringLiteral("Not shown, the program closing: ") + prompt);
        const int safe = SafeAnswerOf(style);
        return safe ? safe : vbAbort;
    }
    ActivationBack back;
    detail::BoxScope box;
    detail::EventLoopScope loop;
    BoxShown shown(true);
    return DoMsgBox(prompt, style, title.isEmpty() ? AppTitle() : title);
}

int Dialogs::MessageBoxEx(const QString& prompt, const QString& title, const QStringList& captions, int icon, int defaultButton)
{
    if (Forms::MainClosed()) {
        detail::LogOnly(QStringLiteral("Not shown, the program closing: ") + prompt);
        return int(captions.size()); // the last: the choice that changes nothing
    }
    ActivationBack back;
    detail::BoxScope box;
    detail::EventLoopScope loop;
    BoxShown shown(true);
    return DoMessageBoxEx(prompt, title.isEmpty() ? AppTitle() : title, captions, icon, defaultButton);
}

QString Dialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    ActivationBack back;
    detail::BoxScope box;
    detail::EventLoopScope loop;
    BoxShown shown(false);
    return DoInputBox(prompt, title.isEmpty() ? AppTitle() : title, defaultText);
}

QString Dialogs::GetOpenFileName(const FileDialogOptions& options)
{
    ActivationBack back;
    detail::BoxScope box;
    detail::EventLoopScope loop;
    return DoGetOpenFileName(options);
}

QString Dialogs::GetSaveFileName(const FileDialogOptions& options)
{
    FileDialogOptions o = options;
    for (;;) {
        QString path;
        {
            ActivationBack back;
            detail::BoxScope box;
            detail::EventLoopScope loop;
            path = DoGetSaveFileName(o);
        }
        if (path.isEmpty())
            return path;
        // A name typed without an extension gets the dialog's, as the name the file will have.
        if (!o.defaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QLatin1Char('.') + (o.defaultExt.startsWith(QLatin1Char('.')) ? o.defaultExt.mid(1) : o.defaultExt);
        // Asked here rather than inside the dialog, so that every save box asks alike. A link at
        // the name counts as a file there, whether or not it leads anywhere.
        const QFileInfo at(path);
        if (!o.overwritePrompt || (!at.exists() && !at.isSymLink()))
            return path;
        if (MsgBox(QDir::toNativeSeparators(path) + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                   vbYesNo + vbExclamation + vbDefaultButton2, o.title)
            == vbYes)
            return path;
        // Not replaced: the dialog comes back at that name for another choice.
        o.fileName = path;
    }
}

QString Dialogs::ChoosePrinter(const PrinterChoice& choice)
{
    ActivationBack back;
    detail::BoxScope box;
    detail::EventLoopScope loop;
    return DoChoosePrinter(choice);
}

void Dialogs::ShowModal(Form& form)
{
    if (form.IsUnloaded())
        return;
    // Shown modally already (a second open of the same screen, from a key or click that reached
    // the screen behind, or a timer): the one on the screen stays, and nothing opens twice.
    if (form.IsModal() && form.Visible())
        return;
    detail::DispatchScope scope; // the form lives on until the caller's handler returns
    detail::BoxScope box;
    detail::EventLoopScope loop;
    Form* before = ActiveForm();
    Form* beforeTop = before && before->IsMdiChild() ? Forms::Main() : before;
    // Keys typed before the window came up were meant for the screen behind it (a key that opens
    // this window and the keys after it): they never change a box here that the user has not seen,
    // nor reach the screen behind once it closes.
    detail::NoteMessageBoxShown(false);
    DoShowModal(form);
    if (!form.IsUnloaded()) {
        form.SetModal(false);
        if (form.Visible())
            form.Hide();
    }
    // The window that was active before becomes active again, for the window system too.
    if (beforeTop && beforeTop != &form && !beforeTop->IsUnloaded() && beforeTop->Visible()) {
        QWidget* w = detail::KitAccess::Window(*beforeTop)->window();
        if (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == w) {
            if (QApplication::activeWindow() != w)
                w->activateWindow();
            detail::TakeBackKeyboard(w);
        }
        beforeTop->NotifyActivated();
    }
}

void Dialogs::PopupMenu(Form& form, MenuItem& menu, int xTwips, int yTwips)
{
    detail::DispatchScope scope;
    detail::BoxScope box;
    detail::EventLoopScope loop;
    DoPopupMenu(form, menu, xTwips, yTwips);
}

} // namespace ui
