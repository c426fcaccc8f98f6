/*
 * Runs a cupsd of the test's own from a temporary folder, with made-up printers, and offers a
 * relay in front of it that goes dead on subscription requests. The constructor writes
 * configuration and backends and then launches the server; if it gives up, the reason is in
 * failure_. Queues are changed by running the CUPS command line programs against the private
 * socket, while jobs and subscriptions go through libcups over a fresh connection per call. Some
 * answers are read straight from the server's spool folder and access log. The relay listens on a
 * second socket and copies bytes in a background thread, which its destructor wakes and joins
 * before closing the descriptors.
 */
#include "PrivateCups.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <vector>

namespace report_testing {

namespace {

// Administration programs often sit in sbin folders that an ordinary user's PATH leaves out.
const QStringList kSbin = {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/bin"),
                           QStringLiteral("/usr/local/bin")};

// PATH wins over the fixed folders; the result is empty when neither has the program, which the
// constructor uses as its test for an installed package.
QString Program(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(name, kSbin) : found;
}

// Replaces the whole file; a short write counts as a failure just as a failed open does.
bool Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A socket path must stay short; the temporary folder is used where it allows one.
QString FolderTemplate()
{
    // On Linux a socket address holds 108 bytes with its closing zero. A plain ASCII folder of 59
    // characters, plus 13 for the name added here and 10 for "/cups.sock", gives 82 and fits.
    const QString temp = QDir::tempPath();
    return (temp.size() < 60 ? temp : QStringLiteral("/tmp")) + QStringLiteral("/fcups-XXXXXX");
}

} // namespace

// Stops at the first obstacle and leaves cupsd_ null, a state that Halt, Pause and Resume all
// check for.
PrivateCups::PrivateCups(const QByteArray& settings) : dir_(FolderTemplate())
{
    const QString cupsd = Program(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        failure_ = QStringLiteral("cupsd is not installed (Debian package cups-daemon)");
        return;
    }
    // These are the programs that Admin will run later; looking for them now turns a missing
    // package into one clear reason instead of a failure in each queue call.
    for (const char* p : {"lpadmin", "cupsreject", "cupsaccept", "cupsdisable", "cupsenable"})
        if (Program(QString::fromLatin1(p)).isEmpty()) {
            failure_ = QStringLiteral("%1 is not installed (Debian package cups-client)").arg(QLatin1String(p));
            return;
        }
    if (!dir_.isValid()) {
        failure_ = QStringLiteral("no private folder for cupsd: ") + dir_.errorString();
        return;
    }
    const QString root = dir_.path();
    // A temporary folder is made for its owner alone. When cupsd runs as root its helpers are
    // another user, and they must be able to pass through this folder to reach the backends and
    // the spool.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                    | QFile::ReadOther | QFile::ExeOther);
    QDir d(root);
    // Making bin/backend also makes bin, which the links below need. The backend folder is a real
    // one and not a link, so the server sees just the two scripts written here and none of the
    // machine's backends.
    for (const char* sub : {"conf", "spool", "cache", "state", "log", "bin/backend"})
        d.mkpath(QString::fromLatin1(sub));
    // The server's programs are the machine's, with one backend of the test's own: it takes a
    // job and fails it.
    for (const char* sub : {"daemon", "notifier", "filter", "cgi-bin", "driver", "monitor"})
        if (QFileInfo::exists(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub)))
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(sub), root + QStringLiteral("/bin/") + QLatin1String(sub));
    const QString failing = root + QStringLiteral("/bin/backend/fail");
    // CUPS calls a backend without arguments to ask which devices it has, hence the first branch.
    // For a job, the input is read to its end before failing, so that whatever feeds the backend
    // does not break on a closed pipe. The exit status 1 is what makes the queue's error policy
    // apply.
    Write(failing, "#!/bin/sh\n"
                   "if [ $# -eq 0 ]; then echo 'direct fail \"Unknown\" \"Failing test printer\"'; exit 0; fi\n"
                   "cat > /dev/null\n"
                   "echo 'ERROR: The paper path is jammed' >&2\n"
                   "exit 1\n");
    // Execute rights for everyone matter when cupsd runs as root, since the backend is then
    // started as the unprivileged user.
    QFile::setPermissions(failing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                       | QFile::ReadOther | QFile::ExeOther);
    // A slow printer: it takes each job and prints it in the seconds its address names (slow:/0.3),
    // once its paper is in (while the folder holds no file "no-paper").
    const QString slow = root + QStringLiteral("/bin/backend/slow");
    // The shell strips the scheme from the device address, so slow:/0.3 becomes "sleep 0.3". The
    // paper is checked before the sleep: a job that waited still takes its full printing time
    // afterwards, and one already past the loop is not held back by a new flag file.
    Write(slow, "#!/bin/sh\n"
                "if [ $# -eq 0 ]; then echo 'direct slow \"Unknown\" \"Slow test printer\"'; exit 0; fi\n"
                "cat > /dev/null\n"
                "while [ -e '" + root.toUtf8() + "/no-paper' ]; do sleep 0.02; done\n"
                "sleep \"${DEVICE_URI#slow:/}\"\n"
                "exit 0\n");
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                    | QFile::ReadOther | QFile::ExeOther);
    const QByteArray r = root.toUtf8();
    // The socket is the one address listened on, so no port can clash with the machine's own
    // server. The policy asks for no authentication, which lets the tests administer queues
    // without a password and name whatever user they like. The caller's settings come last,
    // outside any section.
    const QByteArray conf =
        "Listen " + r + "/cups.sock\n"
        "LogLevel warn\n"
        "Browsing No\n"
        "WebInterface No\n"
        "DefaultAuthType None\n"
        // Every job's document stays in the spool folder for the test to read.
        "PreserveJobFiles Yes\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"
        + settings;
    // Everything cupsd writes is directed below the private folder; just its data files come from
    // the machine. FileDevice must be on, or the file:/dev/null queues would be refused.
    QByteArray files = "ServerRoot " + r + "/conf\n"
                       "RequestRoot " + r + "/spool\n"
                       "TempDir " + r + "/spool\n"
                       "CacheDir " + r + "/cache\n"
                       "StateDir " + r + "/state\n"
                       "ErrorLog " + r + "/log/error_log\n"
                       "AccessLog " + r + "/log/access_log\n"
                       "PageLog " + r + "/log/page_log\n"
                       "DataDir /usr/share/cups\n"
                       "ServerBin " + r + "/bin\n"
                       "FileDevice Yes\n";
    // Run as root, cupsd hands its helpers to an unprivileged user, as it insists.
    if (geteuid() == 0)
        files += "User nobody\nGroup nogroup\nSystemGroup root\n";
    // Both files must be in place before Launch, which hands their paths to cupsd.
    if (!Write(root + QStringLiteral("/conf/cupsd.conf"), conf) || !Write(root + QStringLiteral("/conf/cups-files.conf"), files)) {
        failure_ = QStringLiteral("the configuration of cupsd could not be written");
        return;
    }
    Launch();
}

// Used for the first start and by Restart, which halts the old server first because a new process
// object replaces the old one here. The configuration is not written again, so the server comes
// back with the same settings.
bool PrivateCups::Launch()
{
    const QString cupsd = Program(QStringLiteral("cupsd"));
    const QString root = dir_.path();
    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    // With -f the server stays in the foreground, so the process held here is cupsd itself and not
    // a parent that has already left. Terminating, pausing and resuming by process id depend on
    // that.
    cupsd_->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/conf/cupsd.conf"), QStringLiteral("-s"),
                          root + QStringLiteral("/conf/cups-files.conf")});
    if (!cupsd_->waitForStarted(5000)) {
        failure_ = QStringLiteral("cupsd could not be started: ") + cupsd_->errorString();
        return false;
    }
    // Ready once its socket takes a connection; a server that ends or never listens is a failure.
    const QDeadlineTimer deadline(15000);
    // The deadline is looked at after a failed probe, so at least one connection is tried; each
    // try waits up to 200 ms, with a 20 ms rest between tries.
    while (true) {
        if (cupsd_->state() == QProcess::NotRunning) {
            QFile log(root + QStringLiteral("/log/error_log"));
            log.open(QIODevice::ReadOnly);
            // Both the captured output and the error log go into the reason, since a complaint
            // about the configuration may come before cupsd has opened its log.
            failure_ = QStringLiteral("cupsd ended at once: ") + QString::fromLocal8Bit(cupsd_->readAll() + log.readAll()).trimmed();
            return false;
        }
        QLocalSocket probe;
        probe.connectToServer(Server());
        if (probe.waitForConnected(200))
            break;
        if (deadline.hasExpired()) {
            failure_ = QStringLiteral("cupsd did not listen on its socket in time");
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// The server is ended here in the body, before the members, the private folder among them, are
// destroyed.
PrivateCups::~PrivateCups() { Halt(); }

// Queues survive, as cupsd keeps them in its conf folder, which is not touched. Jobs are deleted
// between the two steps because a running server still has them in memory and could write them out
// again.
bool PrivateCups::Restart(bool loseJobs)
{
    Halt();
    if (loseJobs) {
        QDir spool(dir_.path() + QStringLiteral("/spool"));
        // In the spool folder, names with c are the jobs' control files and names with d their
        // documents.
        for (const QString& name : spool.entryList({QStringLiteral("c*"), QStringLiteral("d*")}, QDir::Files))
            spool.remove(name);
        // This is the server's own list of jobs; it has to go along with the files it describes.
        QFile::remove(dir_.path() + QStringLiteral("/cache/job.cache"));
    }
    return Launch();
}

// Does nothing if the server was never started or has ended.
void PrivateCups::Halt()
{
    if (cupsd_ && cupsd_->state() != QProcess::NotRunning) {
        // A stopped process does not act on the request to terminate until it is continued;
        // without this, a paused server would use up the whole ten seconds and then be killed.
        Resume();
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(10000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(5000);
        }
    }
}

// libcups takes a server name that begins with a slash as the path of a local socket, so this one
// string serves the programs, libcups and the probe in Launch.
QString PrivateCups::Server() const { return dir_.path() + QStringLiteral("/cups.sock"); }

// Waits for the program and reports any trouble as a test failure with its output, so callers may
// ignore the result. The failure does not end the test. A program that cannot be started ends up
// in the same branch, as waiting for it fails too.
bool PrivateCups::Admin(const QString& program, const QStringList& args) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The server option goes first, so that the arguments after it act on the private server and
    // not on the machine's default one.
    p.start(Program(program), QStringList{QStringLiteral("-h"), Server()} + args);
    if (!p.waitForFinished(15000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString() << ": "
                      << QString::fromLocal8Bit(p.readAll()).toStdString();
        return false;
    }
    return true;
}

// Jobs go to /dev/null and finish at once. The -E enables the queue and lets it accept jobs
// because it follows -p; placed before it, lpadmin would read it as a wish for encryption.
bool PrivateCups::AddQueue(const QString& name)
{
    return Admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("file:/dev/null"),
                                             QStringLiteral("-E")});
}

// The hold is the queue's default, so it catches jobs that ask for no hold of their own;
// ReleaseHeldJobs lets them go.
bool PrivateCups::AddHoldingQueue(const QString& name)
{
    return Admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("file:/dev/null"),
                                             QStringLiteral("-E"), QStringLiteral("-o"), QStringLiteral("job-hold-until-default=indefinite")});
}

// The scheme of the address picks the backend script named fail. With abort-job a failed job is
// ended and the queue carries on, instead of stopping or trying the job again.
bool PrivateCups::AddFailingQueue(const QString& name)
{
    return Admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("fail:/jammed"),
                                             QStringLiteral("-E"), QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")});
}

// The number becomes part of the address: 0.3 gives slow:/0.3, which the script turns back into
// seconds.
bool PrivateCups::AddSlowQueue(const QString& name, double seconds)
{
    return Admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"),
                                             QStringLiteral("slow:/") + QString::number(seconds), QStringLiteral("-E")});
}

// One flag file serves all slow queues of this server. Just its presence counts, and the scripts
// look every 20 ms, so waiting jobs go on shortly after it is removed.
void PrivateCups::SlowPrintersWait(bool wait)
{
    const QString flag = dir_.path() + QStringLiteral("/no-paper");
    if (wait)
        Write(flag, "1");
    else
        QFile::remove(flag);
}

// Sends all requests over one connection and stops at the first refusal; the jobs made before it
// remain in the queue.
bool PrivateCups::AddHeldJobs(const QString& queue, int count)
{
    const QByteArray socket = Server().toUtf8();
    http_t* http = httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
    if (!http) {
        ADD_FAILURE() << "no connection to the test's CUPS server";
        return false;
    }
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        // A job made and held, its document never sent: it stays in the queue and prints nothing.
        ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, QByteArray("old " + QByteArray::number(i)).constData());
        ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr, "indefinite");
        // cupsDoRequest frees the request itself, so just the response is deleted here; ippDelete
        // accepts null when none came.
        ippDelete(cupsDoRequest(http, request, "/"));
        // The status codes up to this one are all forms of success, such as a job taken with some
        // attribute ignored.
        if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
            ADD_FAILURE() << "an old job was refused: " << cupsLastErrorString();
            ok = false;
        }
    }
    httpClose(http);
    return ok;
}

bool PrivateCups::RemoveQueue(const QString& name) { return Admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}); }

// The queue turns new jobs away but goes on printing those it has; Stop is the reverse, taking
// jobs without printing them.
bool PrivateCups::Reject(const QString& name, const QString& reason)
{
    return Admin(QStringLiteral("cupsreject"), {QStringLiteral("-r"), reason, name});
}

bool PrivateCups::Accept(const QString& name) { return Admin(QStringLiteral("cupsaccept"), {name}); }

// Jobs sent meanwhile wait in the queue until Start.
bool PrivateCups::Stop(const QString& name, const QString& reason)
{
    return Admin(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), reason, name});
}

bool PrivateCups::Start(const QString& name) { return Admin(QStringLiteral("cupsenable"), {name}); }

// Job 7 is read from spool/d00007-001, job 123456 from spool/d123456-001. This is the first
// document of the job alone, and an empty result may also mean that there is no such file.
QByteArray PrivateCups::JobDocument(int jobId) const
{
    QFile f(dir_.path() + QStringLiteral("/spool/d%1-001").arg(jobId, 5, 10, QLatin1Char('0')));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The name d00012-001 gives 12. Numbers are padded to five digits, so the order by name is the
// order by number up to 99999. Jobs from AddHeldJobs do not appear, as they never receive a
// document.
QList<int> PrivateCups::Jobs() const
{
    QList<int> out;
    // A job's document is written as it arrives (its control file may come later).
    static const QRegularExpression control(QStringLiteral("^d(\\d+)-001$"));
    for (const QString& name : QDir(dir_.path() + QStringLiteral("/spool")).entryList(QDir::Files, QDir::Name))
        if (const auto m = control.match(name); m.hasMatch())
            out << m.captured(1).toInt();
    return out;
}

namespace {

// Gives null if no connection comes about within ten seconds; otherwise the caller must close it.
http_t* ConnectTo(const QString& server)
{
    const QByteArray socket = server.toUtf8();
    return httpConnect2(socket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 10000, nullptr);
}

// Special characters of the queue name are percent-encoded, so "my queue" ends in
// /printers/my%20queue. Host and port only complete the address: the request travels over the
// connection already open.
QByteArray PrinterUri(const QString& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.toUtf8().constData());
    return QByteArray(uri);
}

} // namespace

// Goes on after a refusal, unlike AddHeldJobs, so that one stubborn job does not keep the others
// held.
bool PrivateCups::ReleaseHeldJobs(const QString& queue)
{
    http_t* http = ConnectTo(Server());
    if (!http) {
        ADD_FAILURE() << "no connection to the test's CUPS server";
        return false;
    }
    const QByteArray uri = PrinterUri(queue);
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, not just the current one.
    const int count = cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        // Active jobs include waiting and printing ones, which have nothing to release.
        if (jobs[i].state != IPP_JSTATE_HELD)
            continue;
        ipp_t* request = ippNewRequest(IPP_OP_RELEASE_JOB);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobs[i].id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippDelete(cupsDoRequest(http, request, "/"));
        if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
            ADD_FAILURE() << "job " << jobs[i].id << " was not released: " << cupsLastErrorString();
            ok = false;
        }
    }
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return ok;
}

// Returns the job's number, or 0 after reporting a test failure. The user is merely named in the
// request, which suffices because the server asks for no authentication.
int PrivateCups::PrintAs(const QString& user, const QString& queue, const QString& title)
{
    http_t* http = ConnectTo(Server());
    if (!http) {
        ADD_FAILURE() << "no connection to the test's CUPS server";
        return 0;
    }
    const QByteArray uri = PrinterUri(queue), who = user.toUtf8(), name = title.toUtf8();
    static const char document[] = "%PDF-1.4\n%%EOF\n";
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, who.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    int job = 0;
    // The length must be announced before the document follows: the request plus 15 bytes, as
    // sizeof gives 16 with the closing zero. The answer is fetched just when both steps say that
    // the server is still listening.
    if (cupsSendRequest(http, request, "/", ippLength(request) + sizeof document - 1) == HTTP_STATUS_CONTINUE
        && cupsWriteRequestData(http, document, sizeof document - 1) == HTTP_STATUS_CONTINUE) {
        ipp_t* response = cupsGetResponse(http, "/");
        if (ipp_attribute_t* a = response ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr)
            job = ippGetInteger(a, 0);
        ippDelete(response);
    }
    // cupsSendRequest leaves the request to its caller, unlike cupsDoRequest, so it is freed here
    // whether or not the sending worked.
    ippDelete(request);
    if (job <= 0)
        ADD_FAILURE() << "the job of " << user.toStdString() << " was refused: " << cupsLastErrorString();
    httpClose(http);
    return job;
}

// An empty list can also mean that the server could not be reached; no test failure is reported.
QList<PrivateCups::Subscription> PrivateCups::Subscriptions() const
{
    QList<Subscription> out;
    http_t* http = ConnectTo(Server());
    if (!http)
        return out;
    ipp_t* request = ippNewRequest(IPP_OP_GET_SUBSCRIPTIONS);
    // The address names the server and no single printer, and my-subscriptions is false below, so
    // subscriptions of every queue and every user are asked for.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-subscriptions", 0);
    ipp_t* response = cupsDoRequest(http, request, "/");
    // The response is one flat run of attributes. The outer loop skips to the next subscription
    // group, the inner one collects it; two such groups in a row are parted by an attribute
    // without a name, which ends the first.
    for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a;) {
        while (a && ippGetGroupTag(a) != IPP_TAG_SUBSCRIPTION)
            a = ippNextAttribute(response);
        if (!a)
            break;
        Subscription sub;
        for (; a && ippGetGroupTag(a) == IPP_TAG_SUBSCRIPTION; a = ippNextAttribute(response)) {
            const char* name = ippGetName(a);
            if (!name)
                break;
            if (!std::strcmp(name, "notify-subscription-id"))
                sub.id = ippGetInteger(a, 0);
            else if (!std::strcmp(name, "notify-subscriber-user-name"))
                sub.user = QString::fromUtf8(ippGetString(a, 0, nullptr));
            else if (!std::strcmp(name, "notify-lease-duration"))
                sub.lease = ippGetInteger(a, 0);
            else if (!std::strcmp(name, "notify-printer-uri")) {
                // The queue is what follows the last slash, decoded: .../printers/my%20queue gives
                // "my queue", the reverse of PrinterUri.
                const QByteArray uri(ippGetString(a, 0, nullptr));
                sub.queue = QString::fromUtf8(QByteArray::fromPercentEncoding(uri.mid(uri.lastIndexOf('/') + 1)));
            } else if (!std::strcmp(name, "notify-user-data")) {
                int length = 0;
                const void* data = ippGetOctetString(a, 0, &length);
                // The length is passed on explicitly, as the data is raw bytes and may contain
                // zeros.
                sub.data = QByteArray(static_cast<const char*>(data), length);
            }
        }
        // Steps over the nameless divider so that the next round begins in the following group.
        if (a && !ippGetName(a))
            a = ippNextAttribute(response);
        if (sub.id > 0)
            out << sub;
    }
    ippDelete(response);
    httpClose(http);
    return out;
}

// Returns the new subscription's number, or 0 on any failure, without reporting one. The events
// are kept by the server for fetching, and a lease of 0 means that the subscription does not run
// out.
int PrivateCups::Subscribe(const QString& queue, const QString& user)
{
    http_t* http = ConnectTo(Server());
    if (!http)
        return 0;
    const QByteArray uri = PrinterUri(queue), who = user.toUtf8();
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, who.constData());
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", nullptr, "job-completed");
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", 0);
    ipp_t* response = cupsDoRequest(http, request, "/");
    ipp_attribute_t* id = response ? ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER) : nullptr;
    const int made = id ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    httpClose(http);
    return made;
}

// Counts over the whole log, which Restart does not clear, so a test should compare the numbers
// before and after a step. The spaces on both sides keep a longer operation name that contains
// this one from counting.
int PrivateCups::Answered(const QByteArray& operation) const
{
    QFile log(dir_.path() + QStringLiteral("/log/access_log"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (line.contains(" " + operation + " "))
            ++n;
    return n;
}

// The kernel still completes connections to a stopped server's socket, so clients get through and
// then wait for an answer. The check for a positive id matters: signalling process 0 would stop
// the test's own process group.
void PrivateCups::Pause()
{
    if (cupsd_ && cupsd_->processId() > 0)
        ::kill(static_cast<pid_t>(cupsd_->processId()), SIGSTOP);
}

// Harmless for a server that is not paused, which is why Halt can call it each time.
void PrivateCups::Resume()
{
    if (cupsd_ && cupsd_->processId() > 0)
        ::kill(static_cast<pid_t>(cupsd_->processId()), SIGCONT);
}

// The way to the server: a socket of its own, each connection made there passed on to the
// server's socket in a thread of its own, byte for byte both ways, until the client sends a
// request to subscribe: from then on that connection passes nothing and answers nothing.
struct SilentOnSubscriptions::Inner {
    QString server;
    QTemporaryDir dir{FolderTemplate()};
    int listener = -1;
    // A pipe whose one purpose is to wake the thread out of poll; the destructor writes to the
    // second end and Run watches the first.
    int wake[2] = {-1, -1};
    // Raised by the relay's thread and read by the test's, hence atomic.
    std::atomic<int> swallowed{0};
    std::thread thread;

    // Returns a connected descriptor that the caller must close, or -1. The address starts zeroed
    // and one byte is left free, so the path always ends in a zero.
    static int Connect(const QString& path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray p = path.toUtf8();
        std::memcpy(a.sun_path, p.constData(), std::min<size_t>(p.size(), sizeof a.sun_path - 1));
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    // An IPP request to subscribe to a printer's events, as it begins: version, the operation
    // (0x0016), the request's number, then the charset that opens every request.
    static bool Subscribes(const QByteArray& seen)
    {
        // The length is given because the bytes include a zero; the last two of them are 18, the
        // length of the name that follows.
        static const QByteArray opening = QByteArray("\x01\x47\x00\x12", 4) + "attributes-charset";
        // The header before the charset has eight bytes: two of version, two of operation, four of
        // request number. For a request starting at 0 the opening is found at 8 and the operation
        // at 2 and 3. The search goes on after a miss, since one connection may carry several
        // requests.
        for (qsizetype at = seen.indexOf(opening); at >= 0; at = seen.indexOf(opening, at + 1))
            if (at >= 6 && seen[at - 6] == '\x00' && seen[at - 5] == '\x16')
                return true;
        return false;
    }

    // One loop in a single thread serves all connections, and ends when the wake pipe stirs.
    void Run()
    {
        struct Pair {
            int client, server;
            QByteArray seen;   // what the client sent lately, to find a request's opening in
            bool silent = false;
        };
        std::vector<Pair> pairs;
        for (;;) {
            // The list is rebuilt each round in a fixed layout: wake, listener, then two entries
            // per pair, so pair 1 has entries 4 and 5. A silent pair puts -1 in the server's
            // place, which poll skips.
            std::vector<pollfd> fds{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
            for (const Pair& p : pairs) {
                fds.push_back({p.client, POLLIN, 0});
                fds.push_back({p.silent ? -1 : p.server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents)
                break;
            // Closed pairs are just marked for now; erasing them at once would shift the others
            // away from their poll entries.
            std::vector<bool> gone(pairs.size(), false);
            for (size_t i = 0; i < gone.size(); ++i) {
                Pair& p = pairs[i];
                char buffer[65536];
                if (fds[2 + 2 * i].revents) {
                    // A silent client is still read and its bytes dropped, so that it does not
                    // block while sending and its closing is noticed.
                    const ssize_t n = ::read(p.client, buffer, sizeof buffer);
                    if (n <= 0) {
                        gone[i] = true;
                        continue;
                    }
                    if (!p.silent) {
                        // The last 64 bytes are kept in front of the new ones, so a request's
                        // opening split over two reads is still found; 28 bytes are needed, from
                        // the operation to the end of the charset's name.
                        p.seen = p.seen.right(64) + QByteArray(buffer, n);
                        if (Subscribes(p.seen)) {
                            // The piece just read is not passed on, but earlier pieces, such as
                            // the HTTP header, may already have reached the server.
                            p.silent = true;
                            ++swallowed;
                        } else if (::write(p.server, buffer, n) != n) {
                            gone[i] = true;
                        }
                    }
                }
                // The flag is checked again because the client's data may have silenced the pair
                // in this very round.
                if (!p.silent && fds[3 + 2 * i].revents) {
                    const ssize_t n = ::read(p.server, buffer, sizeof buffer);
                    if (n <= 0 || ::write(p.client, buffer, n) != n)
                        gone[i] = true;
                }
            }
            // Going backwards keeps the remaining indexes right while pairs are erased.
            for (size_t i = gone.size(); i-- > 0;)
                if (gone[i]) {
                    ::close(pairs[i].client);
                    ::close(pairs[i].server);
                    pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
                }
            // New clients are added last, after the entries of this round have been used; their
            // data is polled from the next round on.
            if (fds[1].revents & POLLIN) {
                const int c = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                // If the server does not take the connection, the client is closed instead of
                // being left waiting.
                const int s = c >= 0 ? Connect(server) : -1;
                if (s >= 0)
                    pairs.push_back({c, s, {}, false});
                else if (c >= 0)
                    ::close(c);
            }
        }
        for (const Pair& p : pairs) {
            ::close(p.client);
            ::close(p.server);
        }
    }
};

// The socket listens before the thread starts, so a client may connect as soon as this returns.
// Ignoring SIGPIPE holds for the whole test process: writing to a closed connection then gives an
// error that Run handles, rather than ending the program.
SilentOnSubscriptions::SilentOnSubscriptions(const QString& server) : inner_(std::make_unique<Inner>())
{
    inner_->server = server;
    ::signal(SIGPIPE, SIG_IGN);
    inner_->listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = Server().toUtf8();
    std::memcpy(a.sun_path, p.constData(), std::min<size_t>(p.size(), sizeof a.sun_path - 1));
    if (::bind(inner_->listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(inner_->listener, 16) != 0
        || ::pipe2(inner_->wake, O_CLOEXEC) != 0)
        ADD_FAILURE() << "the way to the test's CUPS server could not be opened";
    inner_->thread = std::thread([this] { inner_->Run(); });
}

// The thread must be joined before the descriptors are closed, since Run polls them until it ends.
SilentOnSubscriptions::~SilentOnSubscriptions()
{
    if (::write(inner_->wake[1], "x", 1) != 1)
        ADD_FAILURE() << "the way to the test's CUPS server could not be closed";
    inner_->thread.join();
    for (const int fd : {inner_->listener, inner_->wake[0], inner_->wake[1]})
        if (fd >= 0)
            ::close(fd);
}

// Clients are given this path in place of the real server's.
QString SilentOnSubscriptions::Server() const { return inner_->dir.path() + QStringLiteral("/way.sock"); }

// Counts connections gone silent, each once, as a silent connection is not searched again.
int SilentOnSubscriptions::Swallowed() const { return inner_->swallowed; }

} // namespace report_testing
