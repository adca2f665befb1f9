// The offscreen platform notes every raise of a window and every keyboard
// grab of a popup it cannot do; over thousands of actions such lines would
// bury the useful ones. MutePlatformNotes drops them and passes every other
// message on to the test log.
#pragma once

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

namespace platform_notes {

inline QtMessageHandler& PassOn() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

inline void Drop(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith(QLatin1String("This plugin does not support"))) return;
  if (PassOn()) PassOn()(type, context, text);
}

inline void Mute() { PassOn() = qInstallMessageHandler(Drop); }
inline void Restore() { qInstallMessageHandler(PassOn()); }

}  // namespace platform_notes
