#include "data/Services.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Events.h"
#include <QCoreApplication>
#include <algorithm>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString gAppHelpFile;

void Pause(long ms)
{
    ui::Pause(static_cast<int>(ms));
}

QString AppPath()
{
    QString path = !qEnvironmentVariableIsEmpty("FILARION_HOME") ? qEnvironmentVariable("FILARION_HOME")
                                                               : QCoreApplication::applicationDirPath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

namespace {

int atLeastZero(int v) { return v < 0 ? 0 : v; }

ui::Form* gBackground = nullptr;

ui::Form* backgroundWindow() { return gBackground; }

} // namespace

void SetBackgroundWindow(ui::Form* window) { gBackground = window; }

void DockRightOfBackground(ui::Form& window)
{
    ui::Form* bg = backgroundWindow();
    if (!bg)
        return;
    window.SetTop(10);
    window.SetLeft(bg->ScaleWidth() - window.ScaleWidth() - 100);
    window.SetHeight(bg->ScaleHeight() - 10);
    FitInMainWindow(window);
}

void DockBottomLeft(ui::Form& window)
{
    ui::Form* bg = backgroundWindow();
    if (!bg)
        return;
    window.SetTop(atLeastZero(bg->ScaleHeight() - window.ScaleHeight() - 200));
    window.SetLeft(100);
    FitInMainWindow(window);
}

void CenterInMainWindow(ui::Form& window)
{
    ui::Form* main = ui::Forms::Main();
    if (!main)
        return;
    window.SetTop(atLeastZero((main->ScaleHeight() - 4000 - window.ScaleHeight()) / 2));
    window.SetLeft(atLeastZero((main->ScaleWidth() - 6400 - window.ScaleWidth()) / 2));
    FitInMainWindow(window);
}

void FitInMainWindow(ui::Form& window)
{
    ui::Form* main = ui::Forms::Main();
    if (!main || &window == main || window.IsUnloaded() || !main->Visible())
        return;
    const int areaWidth = main->ScaleWidth();
    const int areaHeight = main->ScaleHeight();
    if (areaWidth <= 0 || areaHeight <= 0)
        return;
    // A window comes back inside, as near to where it was placed as the area allows; one larger
    // than the area keeps its place that way, where its caption and close box are in sight.
    auto fit = [](int at, int size, int area) { return size > area ? std::max(at, 0) : std::clamp(at, 0, area - size); };
    const int left = fit(window.Left(), window.Width(), areaWidth);
    const int top = fit(window.Top(), window.Height(), areaHeight);
    if (left != window.Left() || top != window.Top())
        window.Move(left, top);
}

void ShowQuickReferenceHint()
{
    ui::MsgBox(QStringLiteral("Please refer to the Quick Reference on ") + QStringLiteral("\r\n")
                   + QStringLiteral("how to use Filarion.") + QStringLiteral("\r\n\r\n")
                   + QStringLiteral("(The Link is at the LOWER LEFT CORNER.)"),
               ui::vbQuestion + ui::vbOKOnly, QStringLiteral("Quick Reference"));
}

QString ReadIniValue(const QString& path, const QString& section, const QString& key)
{
    // A missing file is created empty; the file is then made writable again.
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()).toStdString());
        file.close();
    }
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
    const QString content = QString::fromUtf8(file.readAll());
    file.close();

    const QString header = QLatin1Char('[') + section.toLower() + QLatin1Char(']');
    const QString prefix = key.toLower() + QLatin1Char('=');
    // Lines end with CR LF, LF or CR.
    QString normalised = content;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    bool inSection = false;
    for (const QString& line : normalised.split(QLatin1Char('\n'))) {
        const QString lower = line.toLower();
        if (lower.contains(QLatin1Char('['))) {
            inSection = lower == header;
            continue;
        }
        if (inSection && lower.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}

int MessageBoxEx(const QString& text, const QString& title, int iconStyle, int defaultButtonStyle, int /*x*/, int /*y*/,
                 const QString& caption1, const QString& caption2, const QString& caption3, const QString& /*iconPath*/,
                 long /*ownerHandle*/)
{
    if (caption1.isEmpty())
        return ui::dialogs().MsgBox(text, ui::vbOKOnly, title);

    // Results as the standard box's buttons report them: Yes 6, No 7, Cancel 2.
    QStringList captions{caption1};
    std::vector<int> results{ui::vbYes};
    if (!caption2.isEmpty()) {
        captions << caption2;
        results.push_back(ui::vbNo);
        if (!caption3.isEmpty()) {
            captions << caption3;
            results.push_back(ui::vbCancel);
        }
    }
    const int defaultButton = ui::DefaultButtonOf(defaultButtonStyle) + 1;
    const int chosen = ui::dialogs().MessageBoxEx(text, title, captions, ui::IconOf(iconStyle),
                                                  defaultButton <= captions.size() ? defaultButton : 1);
    if (chosen >= 1 && chosen <= static_cast<int>(results.size()))
        return results[chosen - 1];
    // Closed without a choice: what the box's last button means (Cancel, or No).
    return results.back();
}

QString ErrorLogPath()
{
    const QString name = QStringLiteral("error.log");
    if (os::KeptInStandIn(AppPath())) {
        const QString standIn = os::StandInFolder(AppPath());
        if (!standIn.isEmpty())
            return standIn + name;
    }
    return AppPath() + name;
}

bool WriteErrorLog(bool condition, const QString& message, const QString& /*unused1*/, const QString& /*unused2*/)
{
    if (condition)
        return condition;
    // The log is a help to whoever looks into a failure later, never a step of the action that
    // writes it: a log that cannot be opened or takes only part of the line (a full or read-only
    // disk) is passed over, and the action goes on to say what happened in its own words.
    const int fd = ::open(QFile::encodeName(ErrorLogPath()).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return condition;
    struct stat st {};
    const off_t before = ::fstat(fd, &st) == 0 ? st.st_size : -1;
    QByteArray line;
    // A line an earlier write left cut short gets its end, so that this entry starts a line of its own.
    char last = '\n';
    if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n')
        line = "\r\n";
    const QDateTime now = QDateTime::currentDateTime();
    line += (now.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char('\t') + now.toString(QStringLiteral("HH:mm:ss"))
             + QLatin1Char('\t') + message + QStringLiteral("\r\n"))
                .toUtf8();
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    // Whole or not at all: a part that did not fit is taken back.
    if (done < line.size() && before >= 0 && ::ftruncate(fd, before) != 0) {
        // The part stays; the next entry starts a line of its own all the same.
    }
    ::close(fd);
    return condition;
}

void ShowWinHelp(ui::Form* /*window*/, short command)
{
    if (gAppHelpFile.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No Help File Available"), ui::vbOKOnly);
        return;
    }
    switch (command) {
    case 2: case 3: case 4: case 11: case 261:
        // The old help service does not exist here; help topics open in the help window.
        break;
    default:
        ui::MsgBox(QStringLiteral("Invalid Help Command Value"), ui::vbOKOnly);
    }
}

void InstallErrorLog()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ui::SetErrorLogger([](const QString& message) {
        try {
            WriteErrorLog(false, message);
        } catch (const std::exception&) {
            // The log itself cannot be written: the kit still shows the failure to the user.
        }
    });
}

void LogSkippedFailure(const QString& step, const std::exception& failure)
{
    try {
        WriteErrorLog(false, step + QStringLiteral(": ") + QString::fromUtf8(failure.what()));
    } catch (const std::exception&) {
        // The log itself cannot be written; the step was passed over either way.
    }
}
