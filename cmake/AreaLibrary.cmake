# add_area_library(<name> [DEPENDS <targets>...])
# One static library per source folder; every .cpp and .h in the folder belongs to it.
function(add_area_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
    set(kind STATIC)
    set(scope PUBLIC)
    if(NOT sources)
        # An area that has no code yet still links its dependencies through.
        set(kind INTERFACE)
        set(scope INTERFACE)
    endif()
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    if(kind STREQUAL STATIC)
        add_library(${name} STATIC ${all})
    else()
        add_library(${name} INTERFACE)
    endif()
    target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${name} ${scope} KORTUM_EDITION=${EDITION})
    target_link_libraries(${name} ${scope} ${ARG_DEPENDS})
endfunction()

# add_area_test(<area> [DEPENDS <targets>...])
# One test executable per area: every *_test.cpp under tests/<area>/.
function(add_area_test area)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        return()
    endif()
    add_executable(${area}_tests ${sources})
    target_link_libraries(${area}_tests PRIVATE testsupport ${ARG_DEPENDS} GTest::gtest GTest::gmock)
    gtest_discover_tests(${area}_tests
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${KORTUM_TEST_ENVIRONMENT}"
        DISCOVERY_TIMEOUT 60)
endfunction()
