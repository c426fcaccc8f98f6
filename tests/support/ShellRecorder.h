// Records what the program opens and starts instead of doing it (replaces os::shell() while alive).
//
//   testing_support::ShellRecorder shell;
//   ... choose "How-To Video" ...
//   EXPECT_EQ(shell.Opened(), QStringList{"https://..."});
#pragma once
#include "platform/os/Shell.h"
#include <QStringList>
#include <vector>

namespace testing_support {

class ShellRecorder : public os::Shell {
public:
    struct Started {
        QString program;
        QStringList arguments;
        QString workingDir;
        bool hidden = false;
    };

    ShellRecorder() { previous_ = os::SetShell(this); }
    ~ShellRecorder() override { os::SetShell(previous_); }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    // What the desktop would be handed; SetOpenResult(false) stands for a desktop on which no
    // program can show it (the program's notice then says so).
    bool OpenOnDesktop(const QString& fileOrUrl) override
    {
        opened_ << fileOrUrl;
        return openResult_;
    }
    // A program is reported as started when startResult says so (by default: when it is given).
    bool Start(const QString& program, const QStringList& arguments, const QString& workingDir, bool hidden) override
    {
        started_.push_back(Started{program, arguments, workingDir, hidden});
        return startResult_ && !program.isEmpty();
    }

    const QStringList& Opened() const { return opened_; }
    const std::vector<Started>& StartedPrograms() const { return started_; }
    void SetOpenResult(bool ok) { openResult_ = ok; }
    void SetStartResult(bool ok) { startResult_ = ok; }

private:
    os::Shell* previous_ = nullptr;
    QStringList opened_;
    std::vector<Started> started_;
    bool openResult_ = true;
    bool startResult_ = true;
};

} // namespace testing_support
