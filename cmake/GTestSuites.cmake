# Registers a GoogleTest program with CTest as one test per test suite: each runs the program once with a filter
# for its suite, so a failure still names the suite, while a process is started per suite rather than per test.
# The suites are read from the program's --gtest_list_tests when CTest runs after a build changed it or a configure
# changed how it is registered (as gtest_discover_tests does in its PRE_TEST mode), so a new test file needs no list
# kept by hand.
#
# The tests of one suite share a process: what a test leaves behind in global state (a singleton, a registry, the
# working folder, an environment variable) is seen by the tests run after it. A test that passes alone and fails
# in its suite's run has such a neighbour; `<program> --gtest_filter=Suite.*` and `--gtest_shuffle` show it.
# A test that crashes the process does not hide the rest of its suite: run_test_suite.sh runs those after it each
# alone and says how each went, and the suite fails.
#
# With PER_TEST each test is registered on its own instead, run in a process of its own, as gtest_discover_tests
# does; unlike it, a property's value may be a list (LABELS "gl;sanitize") and stays whole. With SUITES_PER_PROCESS n
# the suites are registered n at a time, in the program's order, as one test named by its suites joined with "+",
# run in one process: for programs whose start costs more than most of their suites (the sanitizers' start).
#
# Configure time: mkh_add_test_suites(<target> [PER_TEST] [SUITES_PER_PROCESS <n>] WORKING_DIRECTORY <dir>
#                                     [PROPERTIES <name> <value>...])
# CTest time, this file included with MKH_SUITES_EXECUTABLE set: writes MKH_SUITES_OUTPUT.

if(NOT DEFINED MKH_SUITES_EXECUTABLE)
    set(MKH_GTEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")
    set(MKH_GTEST_SUITE_RUNNER "${CMAKE_CURRENT_LIST_DIR}/run_test_suite.sh")

    function(mkh_add_test_suites target)
        cmake_parse_arguments(PARSE_ARGV 1 arg "PER_TEST" "WORKING_DIRECTORY;SUITES_PER_PROCESS" "PROPERTIES")
        if(NOT arg_SUITES_PER_PROCESS)
            set(arg_SUITES_PER_PROCESS 1)
        endif()
        set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
        set(suites_file "${base}_suites.cmake")
        # Each property value is written as a bracket argument, so lists such as "gl;e2e" stay whole.
        set(properties "")
        foreach(item IN LISTS arg_PROPERTIES)
            string(APPEND properties " [=[${item}]=]")
        endforeach()
        file(GENERATE OUTPUT "${base}_suites_include.cmake" CONTENT
"set(MKH_SUITES_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
set(MKH_SUITES_OUTPUT [==[${suites_file}]==])
if(NOT EXISTS \"\${MKH_SUITES_EXECUTABLE}\")
    add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
    set_tests_properties([==[${target}_NOT_BUILT]==] PROPERTIES${properties})
elseif(NOT EXISTS \"\${MKH_SUITES_OUTPUT}\" OR \"\${MKH_SUITES_EXECUTABLE}\" IS_NEWER_THAN \"\${MKH_SUITES_OUTPUT}\" OR
       \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN \"\${MKH_SUITES_OUTPUT}\")
    set(MKH_SUITES_WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==])
    set(MKH_SUITES_PROPERTIES [==[${properties}]==])
    set(MKH_SUITES_RUNNER [==[${MKH_GTEST_SUITE_RUNNER}]==])
    set(MKH_SUITES_PER_TEST ${arg_PER_TEST})
    set(MKH_SUITES_PER_PROCESS ${arg_SUITES_PER_PROCESS})
    include([==[${MKH_GTEST_SUITES_SCRIPT}]==])
endif()
if(EXISTS \"\${MKH_SUITES_OUTPUT}\")
    include(\"\${MKH_SUITES_OUTPUT}\")
endif()
")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
    endfunction()
    return()
endif()

execute_process(COMMAND "${MKH_SUITES_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${MKH_SUITES_WORKING_DIRECTORY}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listing_result TIMEOUT 60)
if(NOT listing_result EQUAL 0)
    file(REMOVE "${MKH_SUITES_OUTPUT}")
    message(FATAL_ERROR "Listing the tests of ${MKH_SUITES_EXECUTABLE} failed (${listing_result}):\n"
        "${listing}\n${listing_errors}")
endif()

# A suite's line is its name and a dot, at the start of the line (a typed suite adds "  # TypeParam = ..."); its
# tests follow, indented. A suite whose name starts with DISABLED_ runs only on request, like its tests. The lines
# are matched in the whole text: a parameter's printed value may hold brackets, which would keep a CMake list of
# the lines from splitting.
set(content "")
if(MKH_SUITES_PER_TEST)
    # Each test as gtest_discover_tests names it, Suite.Test; a skipped test is reported as skipped.
    string(REGEX MATCHALL "\n[^ \n#][^ \n]*\\.|\n  [^ \n]+" lines "\n${listing}")
    set(suite "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^\n  (.*)$")
            set(test "${suite}.${CMAKE_MATCH_1}")
            if(suite MATCHES "^DISABLED_|/DISABLED_" OR CMAKE_MATCH_1 MATCHES "^DISABLED_")
                continue()
            endif()
            string(APPEND content
                "add_test([==[${test}]==] [==[${MKH_SUITES_EXECUTABLE}]==] [==[--gtest_filter=${test}]==])\n"
                "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY "
                "[==[${MKH_SUITES_WORKING_DIRECTORY}]==] SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]"
                "${MKH_SUITES_PROPERTIES})\n")
        else()
            string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${line}")
        endif()
    endforeach()
    file(WRITE "${MKH_SUITES_OUTPUT}" "${content}")
    return()
endif()
string(REGEX MATCHALL "\n[^ \n#][^ \n]*\\." suites "\n${listing}")
set(group "")
set(groups "")
foreach(suite IN LISTS suites)
    string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${suite}")
    if(suite MATCHES "^DISABLED_|/DISABLED_")
        continue()
    endif()
    list(APPEND group "${suite}")
    list(LENGTH group size)
    if(size EQUAL MKH_SUITES_PER_PROCESS)
        string(REPLACE ";" "+" name "${group}")
        list(APPEND groups "${name}")
        set(group "")
    endif()
endforeach()
if(group)
    string(REPLACE ";" "+" name "${group}")
    list(APPEND groups "${name}")
endif()
foreach(name IN LISTS groups)
    string(REPLACE "+" "]==] [==[" arguments "${name}")
    string(APPEND content
        "add_test([==[${name}]==] bash [==[${MKH_SUITES_RUNNER}]==] [==[${MKH_SUITES_EXECUTABLE}]==] [==[${arguments}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY "
        "[==[${MKH_SUITES_WORKING_DIRECTORY}]==]${MKH_SUITES_PROPERTIES})\n")
endforeach()
file(WRITE "${MKH_SUITES_OUTPUT}" "${content}")
