# Third-party libraries, all from Debian 12 packages and all through imported targets.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)

pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc>=72 icu-i18n>=72)
# OpenSSL's libcrypto through pkg-config like the other libraries, under the name CMake's own
# OpenSSL module gives it.
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET GLOBAL libcrypto>=3)
add_library(OpenSSL::Crypto ALIAS PkgConfig::LIBCRYPTO)
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf>=11.3)
# Every user of qpdf's headers gets qpdf's own pointer classes as std::shared_ptr, without the
# deprecated conversions.
set_property(TARGET PkgConfig::QPDF APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
    POINTERHOLDER_TRANSITION=4)
pkg_check_modules(POPPLER REQUIRED IMPORTED_TARGET poppler>=22.12)
# The canvas renders pages through Poppler's Qt interface, one document per render thread.
pkg_check_modules(POPPLER_QT6 REQUIRED IMPORTED_TARGET poppler-qt6>=22.12)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng>=1.6)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Little CMS reads the ICC profiles of the validator's PDF/A colour rules.
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
# Text recognition: Tesseract 5, whose LSTM engine runs OpenMP teams that recognition turns off.
pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract>=5)
find_package(OpenMP REQUIRED COMPONENTS CXX)
# The application's model (QtCore only) and its interface (Widgets; Network for the one-instance
# socket; Svg for the symbols it ships).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Widgets Network Svg)

# CLD2 (language identification) ships no pkg-config file.
find_path(CLD2_INCLUDE_DIR cld2/public/compact_lang_det.h REQUIRED)
find_library(CLD2_LIBRARY cld2 REQUIRED)
add_library(CLD2::CLD2 UNKNOWN IMPORTED)
set_target_properties(CLD2::CLD2 PROPERTIES
    IMPORTED_LOCATION "${CLD2_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CLD2_INCLUDE_DIR}")

include(PelorinArchives)
# With qpdf's archive comes the page layer's registry of qpdf crypto, which uses OpenSSL instead
# of the GnuTLS back end the archive holds.
pelorin_offer_archives(PkgConfig::QPDF WITH z jpeg)
pelorin_offer_archives(PkgConfig::ICU WITH Threads::Threads m)
pelorin_offer_archives(PkgConfig::LIBXML2 WITH PkgConfig::ICU z lzma m)
pelorin_offer_archives(PkgConfig::LIBCRYPTO WITH Threads::Threads ${CMAKE_DL_LIBS})
pelorin_offer_archives(PkgConfig::FREETYPE WITH PkgConfig::LIBPNG z brotlidec)

if(PELORIN_BUILD_TESTS)
    find_package(GTest REQUIRED)
    # Key presses and window waits for the offscreen interface tests.
    find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
endif()
