find_package(GTest REQUIRED)

# orvik_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [LABELS <labels...>])
# One test program, registered as one CTest test. Each program also runs by itself from the build
# folder: the repository's path is compiled in (ORVIK_SOURCE_DIR), and GUI programs default to
# Qt's offscreen platform (their main sets it when QT_QPA_PLATFORM is unset).
function(orvik_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    orvik_warnings(${name})
    target_compile_definitions(${name} PRIVATE "ORVIK_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\"")
    if(ARG_GUI)
        target_link_libraries(${name} PRIVATE orvik_gui_test_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    if(ARG_GUI)
        # Offscreen under CTest even where the caller's environment names another platform.
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()
