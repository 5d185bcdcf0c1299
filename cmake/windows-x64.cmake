# Cross-building for 64-bit Windows with Debian's mingw-w64. The posix
# thread model is named: the win32 one lacks std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BC_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BC_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BC_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${BC_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${BC_MINGW} ${BC_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
