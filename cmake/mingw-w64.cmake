# Cross-build for 64-bit Windows with MinGW-w64 (POSIX thread model, for std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RW2_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RW2_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RW2_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${RW2_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${RW2_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The tests run under Wine; the prefix comes from the environment.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
# Every program is one file: no MinGW runtime libraries to ship or to find under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
