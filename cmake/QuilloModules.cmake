# Helpers that every folder uses to declare its libraries, Wine modules and tests.

find_program(QV_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/bin REQUIRED)
find_program(QV_WINEBUILD NAMES winebuild winebuild-stable PATHS /usr/lib/wine /usr/bin REQUIRED)
find_program(QV_WRC NAMES wrc wrc-stable PATHS /usr/lib/wine /usr/bin REQUIRED)

set(QV_GTEST_LIBS
    /usr/lib/x86_64-linux-gnu/libgtest.a
    pthread)

# Options of every Wine module: the filter modules carry private copies of the
# base libraries, so nothing may be exported by default or bind across modules.
add_library(qv_module_options INTERFACE)
target_compile_options(qv_module_options INTERFACE
    -Wall -Wextra -Wno-multichar -fvisibility=hidden -fvisibility-inlines-hidden)
target_link_options(qv_module_options INTERFACE -Wl,-Bsymbolic)
target_include_directories(qv_module_options INTERFACE ${PROJECT_SOURCE_DIR})

# qv_library(NAME SOURCES... [LIBS ...]): a static library of the system.
function(qv_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PUBLIC qv_module_options ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# qv_resources(TARGET file.rc...): compiles .rc files with wrc into the target.
function(qv_resources target)
    foreach(rc ${ARGN})
        get_filename_component(abs ${rc} ABSOLUTE)
        get_filename_component(stem ${rc} NAME_WE)
        get_filename_component(dir ${abs} DIRECTORY)
        set(res ${CMAKE_CURRENT_BINARY_DIR}/${stem}.res)
        add_custom_command(OUTPUT ${res}
            COMMAND ${QV_WRC} -I${dir} -I${PROJECT_SOURCE_DIR} -o ${res} ${abs}
            DEPENDS ${abs} IMPLICIT_DEPENDS C ${abs}
            COMMENT "Compiling resources ${rc}")
        target_sources(${target} PRIVATE ${res})
        set_source_files_properties(${res} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    endforeach()
endfunction()

# qv_program(NAME [GUI] SOURCES... [LIBS ...]): a Wine program NAME.exe(.so) in bin/.
function(qv_program name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE qv_module_options ${ARG_LIBS})
    if(ARG_GUI)
        target_link_options(${name} PRIVATE -mwindows)
    endif()
endfunction()

# qv_wine_dll(NAME SPEC file.spec SOURCES... [LIBS ...]): a Wine DLL NAME.dll.so
# with its exports from the .spec file and the PE stub Wine needs to find it.
function(qv_wine_dll name)
    cmake_parse_arguments(ARG "" "SPEC" "SOURCES;LIBS" ${ARGN})
    get_filename_component(spec ${ARG_SPEC} ABSOLUTE)
    add_library(${name} SHARED ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE qv_module_options ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll.so"
        LINK_DEPENDS ${spec})
    target_link_options(${name} PRIVATE -shared ${spec})
    set(stub ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.dll)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${QV_WINEBUILD} --dll --fake-module -E ${spec} -F ${name}.dll -o ${stub}
        COMMENT "Writing the PE stub ${name}.dll")
endfunction()

# qv_test(NAME SOURCES... [LIBS ...] [NO_DISPLAY]): a GoogleTest program run under Wine by ctest.
# Its main function (platform/gtest) gives the program a current-user registry,
# application-data, documents and temp folders of its own, so programs never
# see each other's settings. Test programs share one X display, and some read
# the screen back: unless a program says it shows nothing (NO_DISPLAY), it
# holds the display while it runs.
function(qv_test name)
    cmake_parse_arguments(ARG "NO_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE qv_module_options ${ARG_LIBS} platform_gtest_main ${QV_GTEST_LIBS})
    add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/run-test.sh ${QV_WINE} $<TARGET_FILE:${name}>.so)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    if(NOT ARG_NO_DISPLAY)
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK display)
    endif()
endfunction()
