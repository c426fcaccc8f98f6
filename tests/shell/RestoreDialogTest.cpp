// The Restore dialog as the user meets it (the program's own file dialog, not a scripted one): the
// backups the program keeps, each with its whole name and date, the newest first.
#include "ShellTest.h"
#include "shell/Globals.h"
#include "shell/RestoreDatabase.h"
#include "support/FaultyFiles.h"
#include "support/Screenshots.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

using namespace shell_test;
using namespace testing_support;

namespace {

class RestoreDialog : public ShellTest {};

// What the dialog showed once its list was filled.
struct Shown {
    QStringList names;           // top to bottom
    QStringList cut;             // the texts that did not fit their column, or whose column lay out of sight
    int width = 0;               // the dialog's
    int dateColumn = -1;
};

// Opens the Restore dialog with the program's own dialogs, reads it once `rows` files are listed,
// and cancels it.
Shown ReadRestoreDialog(int rows)
{
    Shown shown;
    ui::Dialogs* scripted = ui::SetDialogs(nullptr);
    QElapsedTimer since;
    since.start();
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                dialog = d;
        if (!dialog)
            return;
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        // Filled by a thread of the dialog's own; a dialog that never fills is given up on.
        const bool filled = view && view->model()->rowCount(view->rootIndex()) >= rows;
        if (!filled && since.elapsed() < 20000)
            return;
        look.stop();
        QApplication::processEvents();
        if (view) {
            shown.width = dialog->width();
            const QAbstractItemModel* model = view->model();
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                shown.names << model->index(r, 0, view->rootIndex()).data().toString();
                for (int c : {0, 3}) {
                    const QModelIndex at = model->index(r, c, view->rootIndex());
                    QStyleOptionViewItem option;
                    option.initFrom(view);
                    option.font = view->font();
                    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
                    const int needed = view->itemDelegate()->sizeHint(option, at).width();
                    const QRect cell = view->visualRect(at);
                    if (needed > view->columnWidth(c) || cell.right() > view->viewport()->width())
                        shown.cut << at.data().toString();
                }
            }
            SaveWidgetPicture(dialog, QDir::tempPath() + "/filarion-restore-dialog.png");
        }
        dialog->reject();
    });
    look.start();
    ChooseBackupFile();
    ui::SetDialogs(scripted);
    return shown;
}

TEST_F(RestoreDialog, ListsTenKeptDatabasesNewestFirstEachNameAndDateWhole)
{
    const QString backup = folder->file("Backup/");
    QDir().mkpath(backup);
    // Newest first, as the list must show them: two kept in one second ("-2" the later), one of
    // the backups the program proposes, a kept copy, and older ones; their names are laid in
    // another order so that neither the name nor the order of making decides.
    const QDateTime at(QDate(2016, 3, 31), QTime(2, 44, 19));
    const struct {
        const char* name;
        int secondsBefore;
    } kept[] = {
        {"ACA-Replaced_2016-03-31--024419-2.bkp", 0},
        {"ACA-Replaced_2016-03-31--024419.bkp", 0},
        {"ACA-Bkp_2016-03-31--0241.bkp", 200},
        {"ACA-Kept_w2015.mdb.restore_2016-03-30--181502.bkp", 30 * 3600},
        {"ACA-Replaced_2016-03-14--110731.bkp", 17 * 86400},
        {"ACA-Bkp_2016-03-01--0905.bkp", 30 * 86400},
        {"ACA-Replaced_2016-02-28--235959-3.bkp", 31 * 86400},
        {"ACA-Replaced_2016-02-28--235959-2.bkp", 31 * 86400},
        {"ACA-Replaced_2016-02-28--235959.bkp", 31 * 86400},
        {"ACA-Bkp_2015-12-31--1659.bkp", 91 * 86400},
    };
    QStringList expected;
    for (const auto& k : kept)
        expected << k.name;
    for (int i : {4, 0, 9, 2, 7, 1, 5, 8, 3, 6}) {
        const QString path = backup + kept[i].name;
        WriteFile(path, "pages");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(at.addSecs(-kept[i].secondsBefore), QFileDevice::FileModificationTime));
    }

    const Shown shown = ReadRestoreDialog(10);
    EXPECT_EQ(shown.names, expected);
    EXPECT_EQ(shown.cut, QStringList());
    EXPECT_LE(shown.width, 1280);
}

} // namespace
