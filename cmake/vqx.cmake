# Shared build settings and helpers of the project.

set(VQX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)

if(VQX_SANITIZE AND NOT VQX_WINDOWS)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# vqx_portable_library(name sources...): code that needs no platform; builds natively and for Windows.
function(vqx_portable_library name)
    add_library(${name} STATIC ${ARGN})
    target_compile_options(${name} PRIVATE ${VQX_WARNINGS})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

if(VQX_TESTS)
    if(VQX_WINDOWS AND NOT EXISTS "${GTest_DIR}/GTestConfig.cmake")
        message(FATAL_ERROR "GTest_DIR must name the GoogleTest built for mingw (scripts/build-gtest-mingw.sh; "
                            "the preset win takes it from VQX_GTEST_PREFIX)")
    endif()
    find_package(GTest REQUIRED)
endif()

# vqx_windows_binary(target): a Windows DLL or program whose imports are checked (system DLLs only).
function(vqx_windows_binary target)
    if(VQX_WINDOWS)
        set_property(GLOBAL APPEND PROPERTY VQX_WINDOWS_BINARIES $<TARGET_FILE:${target}>)
    endif()
endfunction()

# vqx_filter_library(name sources... DEF file [LIBS libs...]): a DirectShow filter library, the in-process COM
# server name.dll built from its sources and module-definition file with the project's warnings; its imports
# are checked and the test harness registers it with regsvr32.
function(vqx_filter_library name)
    cmake_parse_arguments(F "" "DEF" "LIBS" ${ARGN})
    if(NOT F_DEF)
        message(FATAL_ERROR "vqx_filter_library(${name}): DEF names the module-definition file")
    endif()
    add_library(${name} MODULE ${F_UNPARSED_ARGUMENTS} ${F_DEF})
    set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
    target_compile_options(${name} PRIVATE ${VQX_WARNINGS})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    vqx_windows_binary(${name})
    set_property(GLOBAL APPEND PROPERTY VQX_FILTER_LIBRARIES $<TARGET_FILE:${name}>)
endfunction()

# Called once at the end of the top-level list: the import check and the harness's list of filter libraries.
function(vqx_finish_windows_tree)
    if(NOT VQX_WINDOWS)
        return()
    endif()
    get_property(binaries GLOBAL PROPERTY VQX_WINDOWS_BINARIES)
    get_property(filters GLOBAL PROPERTY VQX_FILTER_LIBRARIES)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/vqx-filters.txt CONTENT "$<JOIN:${filters},\n>\n")
    if(binaries AND VQX_TESTS)
        add_test(NAME windows_binaries_import_only_system_dlls
                 COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-imports.sh ${binaries})
        set_tests_properties(windows_binaries_import_only_system_dlls PROPERTIES LABELS "wine;imports" TIMEOUT 60)
    endif()
endfunction()

# vqx_test(name sources... [LIBS libs...] [LABELS labels...] [TIMEOUT s]): a GoogleTest executable run by CTest
# (under Wine for the Windows tree, through CMAKE_CROSSCOMPILING_EMULATOR).
function(vqx_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_compile_options(${name} PRIVATE ${VQX_WARNINGS})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    vqx_windows_binary(${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set(labels ${T_LABELS})
    if(VQX_WINDOWS)
        list(APPEND labels wine)
    else()
        list(APPEND labels native)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${labels}")
endfunction()

# vqx_fuzzer(name sources... [LIBS libs...] [SECONDS s]): a libFuzzer target (native clang tree with VQX_FUZZ),
# run by CTest for a bounded time from a fixed seed.
function(vqx_fuzzer name)
    if(VQX_WINDOWS OR NOT VQX_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "SECONDS" "LIBS" ${ARGN})
    if(NOT F_SECONDS)
        set(F_SECONDS 20)
    endif()
    add_executable(${name} ${F_UNPARSED_ARGUMENTS})
    target_compile_options(${name} PRIVATE ${VQX_WARNINGS} -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    add_test(NAME ${name} COMMAND ${name} -seed=1 -max_total_time=${F_SECONDS} -print_final_stats=1)
    math(EXPR limit "${F_SECONDS} + 120")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${limit} LABELS "native;fuzz")
endfunction()
