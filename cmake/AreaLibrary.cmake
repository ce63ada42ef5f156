# kortum_keep_apart(<target>)
# In a batched (unity) build, a file whose file-local names are the house's common ones
# (a log source `source` or `s_source`, `logFailure`, an `enum Message` of its message
# numbers, a printout's `s_template`, a document's `s_table`) or that opens a namespace to
# the whole file (`using namespace` at the top level) would clash with its neighbours in
# the batch: such a file is compiled on its own.
function(kortum_keep_apart target)
    if(NOT KORTUM_UNITY_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
        file(STRINGS ${path} clashing LIMIT_COUNT 1 REGEX
             "^((static )?constexpr int s_template |const QString (source|s_source|s_table) |enum Message|(static )?void logFailure\\(|using namespace )")
        if(clashing)
            set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()

# add_area_library(<name> [DEPENDS <targets>...] [FOLDERS <sub-folders>...])
# One static library per source folder; every .cpp and .h in the folder belongs to it,
# and those of the FOLDERS named, which sort a large area's files without a target each.
function(add_area_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;FOLDERS" ${ARGN})
    set(patterns)
    foreach(folder ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_FOLDERS})
        get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND patterns ${folder}/*.cpp ${folder}/*.h ${folder}/*.qrc)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
    set(kind STATIC)
    set(scope PUBLIC)
    if(NOT sources)
        # An area that has no code yet still links its dependencies through.
        set(kind INTERFACE)
        set(scope INTERFACE)
    endif()
    file(GLOB all CONFIGURE_DEPENDS ${patterns})
    if(kind STREQUAL STATIC)
        add_library(${name} STATIC ${all})
    else()
        add_library(${name} INTERFACE)
    endif()
    target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${name} ${scope} KORTUM_EDITION=${EDITION})
    target_link_libraries(${name} ${scope} ${ARG_DEPENDS})
    if(kind STREQUAL STATIC)
        kortum_keep_apart(${name})
    endif()
endfunction()

# add_area_test(<area> [WIDGETS] [DEPENDS <targets>...])
# One test executable per area: every *_test.cpp under tests/<area>/. WIDGETS: its tests
# open windows, so it runs under a QApplication; without it the program is window-free.
function(add_area_test area)
    cmake_parse_arguments(ARG "WIDGETS" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        return()
    endif()
    add_executable(${area}_tests ${sources})
    if(ARG_WIDGETS)
        set(main testmain_widgets)
    else()
        set(main testmain_windowfree)
    endif()
    target_link_libraries(${area}_tests PRIVATE ${main} ${ARG_DEPENDS} GTest::gtest GTest::gmock)
    kortum_keep_apart(${area}_tests)
    # The tests' own code drives the program and compares what it gives: it is compiled
    # for a short build, the program it tests as the program is.
    if(CMAKE_BUILD_TYPE STREQUAL "Release")
        target_compile_options(${area}_tests PRIVATE -Og)
    endif()
    # Values stay out of the names: a value printed as bytes would name a test anew in
    # every build, and ctest could not keep its times.
    gtest_discover_tests(${area}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    # The discovery script splits a list given as a property value, so every entry after
    # the first would be lost: the environment is set on the discovered tests afterwards,
    # by a file ctest reads after the list of tests.
    set(environment "QT_QPA_PLATFORM=offscreen" ${KORTUM_TEST_ENVIRONMENT})
    set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${area}_tests_environment.cmake)
    file(WRITE ${environment_file} "set_tests_properties(\${${area}_tests_TESTS} "
         "PROPERTIES ENVIRONMENT [==[${environment}]==])\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()
