// The status texts of an interval selection, made with the pointer or with
// the keys: "<prefix><x of Line1> до <x of Line2>".
#pragma once

#include <QString>

inline const QString kSelectingPrefix = QStringLiteral("Выделение интервала: от ");
inline const QString kSelectedPrefix = QStringLiteral("Выделен интервал: от ");
inline const QString kIntervalMiddle = QStringLiteral(" до ");
