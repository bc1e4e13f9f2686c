# Settings shared by every Windows target of the project.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
add_compile_options(-Wall -Wextra -Werror=return-type -finput-charset=UTF-8 -fexec-charset=UTF-8)

# Windows test programs run under Wine through our session script (Xvfb + persistent wineserver).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/wine-session.sh exec)

# GoogleTest for the Windows test programs, built from Debian's googletest sources.
set(QUENDRIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "googletest source tree")
