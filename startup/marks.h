#pragma once

#include <QElapsedTimer>
#include <memory>

class QFile;

namespace sorvel {

// Timing marks of start-up's steps on the main thread, for the benchmark:
// with SORVEL_STEP_MARKS set to a file name, each step that start-up takes
// between the start window's first frame and the last window made is timed,
// and a line for each goes to that file, added to what it holds:
//   step NAME WALL_US CPU_US   one step: its time, and the thread's
//                              processor time in it
//   made WALL_US LONGEST_US    all windows made, counted from the first
//                              frame, and the longest step
// A key that comes during a step waits for the step's end, so the longest
// step is the longest a key waits for the making. Without the variable,
// nothing is timed or written.
class StepMarks
{
public:
    // Reads the environment.
    StepMarks();
    ~StepMarks();
    StepMarks(const StepMarks &) = delete;
    StepMarks &operator=(const StepMarks &) = delete;

    // Times one step while it lives.
    class Step
    {
    public:
        Step(StepMarks &marks, const char *name);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        StepMarks &marks_;
        const char *name_;
        qint64 wall_ = 0;
        qint64 cpu_ = 0;
    };

    // The last window is made: writes the summary and stops.
    void finished();

private:
    std::unique_ptr<QFile> out_;
    QElapsedTimer sinceFirstFrame_;
    qint64 longestStep_ = 0;
};

} // namespace sorvel
