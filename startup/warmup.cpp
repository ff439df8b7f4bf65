#include "warmup.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QStringList>

namespace sorvel {

ApplicationWarmUp::ApplicationWarmUp()
    : thread_([] {
          // Both are Qt's own, made once for the whole program and guarded
          // by its locks. The bus first: the main thread needs it first.
          // Taken first on this thread, the session bus passes each message
          // it receives to its receiver at once: Qt holds them back until
          // the event loop runs only for a bus a main thread takes first.
          // Every receiver lives on the main thread (the screen reader's
          // bridge watching for the accessibility bus, the desktop's
          // settings and global menu), so each message still waits for the
          // main thread's event loop. Its first turn is the wait for the
          // start window's first frame, while that window takes no input,
          // and the turn in which Qt would have let held messages go. The
          // screen reader's own bus is a connection of its own, which Qt
          // never holds back.
          QDBusConnection::sessionBus();
          // Any question fills the whole database first.
          QFontDatabase::families();
      })
{
}

ApplicationWarmUp::~ApplicationWarmUp()
{
    thread_.join();
}

} // namespace sorvel
