# Everything here comes from the Debian packages listed in packages.txt.

find_package(fmt REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(Boost 1.81 REQUIRED CONFIG COMPONENTS json)
find_package(SQLite3 REQUIRED)
find_package(yaml-cpp REQUIRED)
find_package(CLI11 REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(Media REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_mixer glesv2 libpng)
# SDL2_mixer passes on feature macros of its own dependencies, which clash with the precompiled header.
set_target_properties(PkgConfig::Media PROPERTIES INTERFACE_COMPILE_OPTIONS "")
pkg_check_modules(Fonts REQUIRED IMPORTED_TARGET freetype2 harfbuzz fontconfig)
pkg_check_modules(Svg REQUIRED IMPORTED_TARGET librsvg-2.0 cairo)
pkg_check_modules(Zip REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(Video REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
pkg_check_modules(Physics REQUIRED IMPORTED_TARGET bullet)

if(SCORVEX_TESTS)
    find_package(GTest REQUIRED CONFIG)
    find_package(benchmark REQUIRED)
endif()
