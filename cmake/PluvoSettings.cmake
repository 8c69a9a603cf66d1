# Compile settings shared by every target of ours, carried by one INTERFACE target.
add_library(pluvo_settings INTERFACE)
target_compile_features(pluvo_settings INTERFACE cxx_std_20)
# Records are built with designated initializers that name only what differs from the defaults.
target_compile_options(pluvo_settings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    $<$<BOOL:${PLUVO_WARNINGS_AS_ERRORS}>:-Werror>)
target_compile_definitions(pluvo_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_USE_QSTRINGBUILDER
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    $<$<BOOL:${PLUVO_FORCE_ASSERTS}>:QT_FORCE_ASSERTS>)

# pluvo_add_test(NAME <exe> SOURCES <glob root> LIBS <targets...> [WIDGETS])
# Builds one GoogleTest executable from every .cpp below a folder and registers its tests with CTest.
function(pluvo_add_test)
    cmake_parse_arguments(ARG "WIDGETS" "NAME;DIR" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
    add_executable(${ARG_NAME} ${sources})
    target_link_libraries(${ARG_NAME} PRIVATE pluvo_test_support ${ARG_LIBS})
    target_include_directories(${ARG_NAME} PRIVATE ${ARG_DIR})
    gtest_discover_tests(${ARG_NAME}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PLUVO_LANG=")
endfunction()
