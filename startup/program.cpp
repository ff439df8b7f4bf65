#include "program.h"

#include "aboutwindow.h"
#include "artwork.h"
#include "desktopservices.h"
#include "disabledlook.h"
#include "firstframe.h"
#include "handover.h"
#include "helpwindow.h"
#include "marks.h"
#include "quizwindow.h"
#include "resultswindow.h"
#include "startwindow.h"
#include "windowfaces.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <iterator>
#include <utility>

namespace sorvel {

namespace {

// The pause between one window made at start-up and the next.
constexpr int PaceMs = 1;

// Longest wait for the second thread to decode a window's pictures. On an
// idle processor it has them within a few milliseconds of the asking (the
// quiz window's picture took 3 ms); it runs only on processor time that
// nothing else wants, so a wait much longer than that means a busy machine,
// where it may not run at all. Three frames at 60 Hz: a window made that
// much later is still made long before a player can read the start window
// and answer it, and the window's own decoding, one step of a few
// milliseconds, is what a key may wait for, not four windows made at once
// at the first key. Once one wait has run out, no later window waits.
constexpr std::chrono::milliseconds PictureWait{50};

// Longest wait for the start window's first frame; a window system that
// never shows it (a session without a screen) only delays the other windows.
constexpr int FirstFramePatienceMs = 500;

// Keeps a window from taking input while the windows its handlers reach are
// still being made. The player's keys, clicks and close requests wait in the
// event loop meanwhile; what does not wait, a screen reader's press of a
// control or a menu item (it comes over the accessibility bus), is refused:
// the window is disabled, which also tells the screen reader that it takes no
// input, yet looks as it will once enabled; and its menu items are switched
// off, since Qt triggers a pressed menu item whatever its window's state.
class InputHeld
{
public:
    explicit InputHeld(Form *window) : window_(window)
    {
        disable(window);
        if (const auto *bar = qobject_cast<const QMenuBar *>(window->menuWidget())) {
            for (const QAction *title : bar->actions()) {
                if (const QMenu *menu = title->menu()) {
                    for (QAction *item : menu->actions()) {
                        if (item->isEnabled()) {
                            item->setEnabled(false);
                            items_ << item;
                        }
                    }
                }
            }
        }
    }
    ~InputHeld()
    {
        for (QAction *item : std::as_const(items_)) {
            if (item) {
                item->setEnabled(true);
            }
        }
        if (window_) {
            enable(window_);
        }
    }
    InputHeld(const InputHeld &) = delete;
    InputHeld &operator=(const InputHeld &) = delete;

private:
    QPointer<Form> window_;
    QList<QPointer<QAction>> items_;
};

} // namespace

std::unique_ptr<Windows> Windows::startUp(quiz::RandomSource &random, Services *replacement)
{
    auto windows = std::unique_ptr<Windows>(new Windows(random, replacement));
    {
        // The start window's first frame needs nothing of the other windows,
        // and until it is out the window takes no input.
        const InputHeld held(Form3);
        windows->services_.firstShowing();
        show(Form3);
        waitForFirstFrame(Form3, FirstFramePatienceMs);
    }
    windows->services_.firstFrameShown();
    windows->marks_ = std::make_unique<StepMarks>();
    // The other windows are made in short steps, one at each turn of the
    // event loop, so that a key the start window answers itself (a letter
    // of the name, a move of the focus) waits for one short step at most:
    // the fonts and lines each window needs are readied first, each a step
    // of its own, so that the window's own making is short too. Each window is made once the second
    // thread has decoded its pictures, so that the event loop goes on
    // meanwhile, or once the picture wait has passed, decoding them itself.
    // Any handler, which may reach them, has the rest made first.
    Windows *const owner = windows.get();
    setBeforeHandlers([owner] { return owner->finishMaking(); });
    windows->pace_ = std::make_unique<QTimer>();
    QObject::connect(windows->pace_.get(), &QTimer::timeout, [owner] {
        if (!owner->makeNext(Pictures::Decoded)) {
            owner->pace_->stop();
        }
    });
    windows->pictureWaitOver_ = std::make_unique<QTimer>();
    windows->pictureWaitOver_->setSingleShot(true);
    QObject::connect(windows->pictureWaitOver_.get(), &QTimer::timeout, [owner] {
        owner->ownDecoding_ = true;
        owner->picturesAsked_.reset();
        owner->pace_->start();
    });
    windows->pace_->start(PaceMs);
    return windows;
}

void Windows::setPictureWait(std::chrono::milliseconds wait)
{
    pictureWait_ = wait;
}

Windows::Windows(quiz::RandomSource &random, Services *replacement)
    : ownServices_(replacement ? nullptr : std::make_unique<DesktopServices>()),
      services_(replacement ? *replacement : *ownServices_), random_(random),
      pictureWait_(PictureWait)
{
    // A window disabled while the about or help window is up keeps its look
    // through the application's style, set once, before any window is made.
    useDisabledWindowLook();
    makeWindow();
}

bool Windows::makeNext(Pictures pictures)
{
    // A window's making can run an event loop: the error box of a first
    // question that fails to draw. The pace fires in it, and a handler may
    // run in it; neither may start that window's making again, nor make the
    // windows that come after it. The pace rests until the making is done.
    if (making_) {
        if (pace_) {
            pace_->stop();
        }
        paceHeld_ = true;
        return false;
    }
    making_ = true;
    struct Made
    {
        Windows &windows;
        ~Made()
        {
            windows.making_ = false;
            if (std::exchange(windows.paceHeld_, false) && !windows.allMade() && windows.pace_) {
                windows.pace_->start();
            }
        }
    } const made{*this};
    return makeNextWindow(pictures);
}

struct Windows::Making
{
    const char *mark; // its step's name among start-up's timing marks
    const WindowNeeds &(*needs)();
    void (Windows::*make)();
};

// The order in which the windows are made: the start window at once, the
// others after its first frame, one at a time, each once what it needs is
// ready. Each global is set before the next window exists.
const Windows::Making Windows::order_[] = {
    {"start", &TForm3::needs, &Windows::makeStart},
    {"quiz", &TForm1::needs, &Windows::makeQuiz},
    {"about", &TForm2::needs, &Windows::makeAbout},
    {"results", &TForm4::needs, &Windows::makeResults},
    {"help", &TForm5::needs, &Windows::makeHelp},
};

void Windows::makeStart()
{
    start_ = std::make_unique<TForm3>(services_);
    Form3 = start_.get();
}

void Windows::makeQuiz()
{
    quiz_ = std::make_unique<TForm1>(services_, random_);
    Form1 = quiz_.get();
}

void Windows::makeAbout()
{
    about_ = std::make_unique<TForm2>(services_);
    Form2 = about_.get();
}

void Windows::makeResults()
{
    results_ = std::make_unique<TForm4>(services_);
    Form4 = results_.get();
}

void Windows::makeHelp()
{
    help_ = std::make_unique<TForm5>(services_);
    Form5 = help_.get();
}

bool Windows::allMade() const
{
    return made_ == std::size(order_);
}

std::vector<assets::WindowPicture> Windows::pictureOrder()
{
    std::vector<assets::WindowPicture> pictures;
    for (const Making &window : order_) {
        const std::vector<assets::WindowPicture> &its = window.needs().pictures();
        pictures.insert(pictures.end(), its.begin(), its.end());
    }
    return pictures;
}

void Windows::makeWindow()
{
    const Making &next = order_[made_];
    (this->*next.make)();
    ++made_;
    // What the window after it needs comes next.
    readying_ = allMade() ? std::vector<ReadyStep>() : order_[made_].needs().steps();
}

bool Windows::makeNextWindow(Pictures pictures)
{
    // Whether the window may be made now, given the pictures its
    // constructor asks for. If not, the pace stops until the second thread
    // says it has decoded them, or the picture wait runs out.
    const auto mayMake = [this, pictures](const std::vector<assets::WindowPicture> &needed) {
        const auto stopWaiting = [this] {
            pictureWaitOver_->stop();
            picturesAsked_.reset();
            return true;
        };
        if (pictures == Pictures::MayDecode || ownDecoding_) {
            return stopWaiting();
        }
        QTimer *const pace = pace_.get();
        if (!picturesAsked_) {
            picturesAsked_ = std::make_unique<QObject>();
        }
        if (assets::requestWindowPictures(needed, picturesAsked_.get(),
                                          [pace] { pace->start(); })) {
            return stopWaiting();
        }
        pace->stop();
        if (!pictureWaitOver_->isActive()) {
            pictureWaitOver_->start(pictureWait_);
        }
        return false;
    };
    // First what the next window needs readied, one thing at a call; made
    // at once, the window readies it itself.
    if (!readying_.empty()) {
        if (pictures == Pictures::Decoded) {
            const ReadyStep next = std::move(readying_.front());
            readying_.erase(readying_.begin());
            const StepMarks::Step step(*marks_, next.name);
            next.run();
            return true;
        }
        readying_.clear();
    }
    if (!allMade() && mayMake(order_[made_].needs().pictures())) {
        const StepMarks::Step step(*marks_, order_[made_].mark);
        makeWindow();
    }
    if (allMade()) {
        marks_->finished();
        setBeforeHandlers({});
        readEveryFaceBeside();
        return false;
    }
    return true;
}

bool Windows::finishMaking()
{
    while (makeNext(Pictures::MayDecode)) {
    }
    return allMade();
}

Windows::~Windows()
{
    setBeforeHandlers({});
    Form3 = nullptr;
    Form1 = nullptr;
    Form2 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
}

} // namespace sorvel
