// Precompiled for every target: the Qt and standard headers most files include. Parsing them once
// per target instead of once per file halves the build, which the test script repeats from nothing.
// A header is taken only where the target can see it, so libraries that must not use QtGui or
// QtWidgets get none of them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#if __has_include(<QString>)
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#endif

#if __has_include(<QImage>)
#include <QColor>
#include <QImage>
#include <QPainter>
#endif

#if __has_include(<QWidget>)
#include <QWidget>
#endif

#if __has_include(<gtest/gtest.h>) && defined(OSTREL_FIXTURES)
#include <gtest/gtest.h>
#endif
