# Builds the project as a 64-bit Wine application: Wine's compiler drivers
# compile against Wine's Win32 headers and link Wine modules (.exe.so, .dll.so).
find_program(QV_WINEGCC NAMES winegcc winegcc-stable PATHS /usr/lib/wine /usr/bin REQUIRED)
find_program(QV_WINEGXX NAMES wineg++ wineg++-stable PATHS /usr/lib/wine /usr/bin REQUIRED)
set(CMAKE_C_COMPILER ${QV_WINEGCC})
set(CMAKE_CXX_COMPILER ${QV_WINEGXX})
