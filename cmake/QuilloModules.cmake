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

# qv_wine_dll(NAME SPEC file.spec [VERSION description [SELF_REGISTER]] [TEST_MODULE] SOURCES... [LIBS ...]):
# a Wine DLL NAME.dll.so with its exports from the .spec file and the PE stub
# Wine needs to find it. VERSION gives a module of the program the program's
# version block (in the stub too, where version readers look). A TEST_MODULE's
# stub lies in bin/testmodules, apart from the program's own modules; Wine
# finds its code in bin all the same.
function(qv_wine_dll name)
    cmake_parse_arguments(ARG "SELF_REGISTER;TEST_MODULE" "SPEC;VERSION" "SOURCES;LIBS" ${ARGN})
    get_filename_component(spec ${ARG_SPEC} ABSOLUTE)
    add_library(${name} SHARED ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE qv_module_options ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll.so"
        LINK_DEPENDS ${spec})
    target_link_options(${name} PRIVATE -shared ${spec})
    set(stub_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    if(ARG_TEST_MODULE)
        set(stub_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/testmodules)
    endif()
    set(stub ${stub_dir}/${name}.dll)
    set(stub_resources "")
    if(ARG_VERSION)
        set(QV_SELF_REGISTER "")
        if(ARG_SELF_REGISTER)
            set(QV_SELF_REGISTER "            VALUE \"OLESelfRegister\", \"\"")
        endif()
        set(version_rc ${CMAKE_CURRENT_BINARY_DIR}/${name}Version.rc)
        configure_file(${PROJECT_SOURCE_DIR}/cmake/ModuleVersion.rc.in ${version_rc} @ONLY)
        qv_resources(${name} ${version_rc})
        set(stub_resources ${CMAKE_CURRENT_BINARY_DIR}/${name}Version.res)
    endif()
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stub_dir}
        COMMAND ${QV_WINEBUILD} --dll --fake-module -E ${spec} -F ${name}.dll -o ${stub} ${stub_resources}
        COMMENT "Writing the PE stub ${name}.dll")
endfunction()

# The runner stops a test program a little before ctest would, so that the
# program's output so far and the test case it was running still show.
function(qv_test_limit name)
    get_test_property(${name} TIMEOUT timeout)
    math(EXPR limit "${timeout} - 10")
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "QV_TEST_LIMIT=${limit}")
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
    add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/run-test.sh ${QV_WINE} $<TARGET_FILE:${name}>.so)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    # Once the folder's list has set every property, the time-out is known.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL qv_test_limit [[${name}]])")
    if(NOT ARG_NO_DISPLAY)
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK display)
    endif()
endfunction()
