#pragma once

// The heavy headers most sources of a target include, compiled once per target (see
// pelorin_target_defaults) instead of parsed again for every source. A library's headers come in
// only for the targets that use it, as its usage requirements mark them: QT_CORE_LIB,
// QT_WIDGETS_LIB and QT_TESTLIB_LIB for the Qt modules, POINTERHOLDER_TRANSITION for qpdf
// (cmake/PelorinDependencies.cmake). GoogleTest comes with the test programs
// (cmake/PelorinTesting.cmake). Every source still includes what it uses itself: a build with
// CMAKE_DISABLE_PRECOMPILE_HEADERS=ON shows one that does not.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#ifdef POINTERHOLDER_TRANSITION
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#endif

#ifdef QT_CORE_LIB
#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#endif

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#endif

#ifdef QT_TESTLIB_LIB
#include <QSignalSpy>
#include <QTest>
#endif
