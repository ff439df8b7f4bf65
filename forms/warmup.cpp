#include "warmup.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QStringList>

namespace forms {

ApplicationWarmUp::ApplicationWarmUp()
    : thread_([] {
          // Both are Qt's own, made once for the whole program and guarded
          // by its locks, so taking them here first changes nothing but when
          // they are made. The bus first: the main thread needs it first.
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

} // namespace forms
