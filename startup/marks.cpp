/*
 * Times scoped steps and appends one line for each to a file named by the environment. An open
 * out_ is the only switch: the constructor sets it, each Step tests it at both ends, and
 * finished() clears it after the summary.
 */
#include "marks.h"

#include <QFile>
#include <algorithm>
#include <ctime>

namespace sorvel {

namespace {
qint64 threadCpuNs()
{
    // Counts only time this thread runs, so a step that waits shows more wall than processor time.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

StepMarks::StepMarks()
{
    const QString name = qEnvironmentVariable("SORVEL_STEP_MARKS");
    if (name.isEmpty()) {
        return;
    }
    out_ = std::make_unique<QFile>(name);
    if (!out_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        // A file that fails to open leaves timing off, as if the variable were unset.
        out_.reset();
        return;
    }
    sinceFirstFrame_.start();
}

StepMarks::~StepMarks() = default;

StepMarks::Step::Step(StepMarks &marks, const char *name) : marks_(marks), name_(name)
{
    if (marks_.out_) {
        wall_ = marks_.sinceFirstFrame_.nsecsElapsed();
        cpu_ = threadCpuNs();
    }
}

StepMarks::Step::~Step()
{
    if (!marks_.out_) {
        return;
    }
    const qint64 wall = marks_.sinceFirstFrame_.nsecsElapsed() - wall_;
    const qint64 cpu = threadCpuNs() - cpu_;
    marks_.longestStep_ = std::max(marks_.longestStep_, wall);
    // The name's spaces become dashes: one word a field.
    marks_.out_->write(
        QStringLiteral("step %1 %2 %3\n")
            .arg(QString::fromLatin1(name_).replace(QLatin1Char(' '), QLatin1Char('-')))
            .arg(wall / 1000)
            .arg(cpu / 1000)
            .toLatin1());
}

void StepMarks::finished()
{
    if (!out_) {
        return;
    }
    out_->write(QStringLiteral("made %1 %2\n")
                    .arg(sinceFirstFrame_.nsecsElapsed() / 1000)
                    .arg(longestStep_ / 1000)
                    .toLatin1());
    // Closes the file; a later step or second call then writes nothing.
    out_.reset();
}

} // namespace sorvel
