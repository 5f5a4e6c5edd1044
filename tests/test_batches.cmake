# Included by CTest with PROGRAM (a test program), PREFIX (of the entries' names), LIST (the file to write), BATCH
# (cases), ALONE (a pattern of suites), LABEL, TIMEOUT and COST (of each entry) and DIRECTORY (to run in) set.
#
# Lists the cases of a test program and writes the CTest entries that run them: one entry a suite, or a suite's cases
# BATCH at a time when it has more, or each case by itself in a suite that matches ALONE. The cases of an entry run in
# one process, so that what they share (the program's start, the shipped game data, the content) is paid for once an
# entry and not once a case. A failing entry's output names the case.

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${listing}${errors}")
endif()

# What follows a name describes a parameter, which may hold any character.
string(REGEX REPLACE " +#[^\n]*" "" listing "${listing}")

# Suites, in the program's order, and the cases of each in `cases_<n>`.
set(suites "")
set(count 0)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+)\\.$")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        math(EXPR count "${count} + 1")
        set(suite_index ${count})
        set(cases_${suite_index} "")
    elseif(line MATCHES "^  ([^ ]+)$")
        list(APPEND cases_${suite_index} "${suite}.${CMAKE_MATCH_1}")
    endif()
endforeach()

# A disabled case is listed as such, and runs in no entry.
set(disabled "")
foreach(index RANGE ${count})
    set(kept "")
    foreach(case IN LISTS cases_${index})
        if(case MATCHES "(^|[./])DISABLED_")
            list(APPEND disabled "${case}")
        else()
            list(APPEND kept "${case}")
        endif()
    endforeach()
    set(cases_${index} "${kept}")
endforeach()

# A name is bracketed so that any character but the closing bracket may stand in it, and begins with the program's, as
# two programs may have suites of one name. A skipped case marks its entry skipped only when it is the entry's one case.
function(entry name filter)
    string(PREPEND name "${PREFIX}")
    string(APPEND script "add_test([==[${name}]==] \"${PROGRAM}\" [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${LABEL} TIMEOUT ${TIMEOUT} COST ${COST}"
        " WORKING_DIRECTORY \"${DIRECTORY}\"")
    if(NOT filter MATCHES "[*:]")
        string(APPEND script " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
    endif()
    string(APPEND script ")\n")
    set(script "${script}" PARENT_SCOPE)
endfunction()

set(script "")
set(index 0)
foreach(suite IN LISTS suites)
    math(EXPR index "${index} + 1")
    set(cases ${cases_${index}})
    list(LENGTH cases total)
    if(total EQUAL 0)
        continue()
    elseif(total EQUAL 1 OR (ALONE AND suite MATCHES "${ALONE}"))
        foreach(case IN LISTS cases)
            entry("${case}" "${case}")
        endforeach()
    elseif(total LESS_EQUAL BATCH)
        entry("${suite}.*" "${suite}.*")
    else()
        math(EXPR batches "(${total} + ${BATCH} - 1) / ${BATCH}")
        foreach(batch RANGE 1 ${batches})
            # Spread the cases evenly, so that no batch is left with a few.
            math(EXPR first "(${batch} - 1) * ${total} / ${batches}")
            math(EXPR length "${batch} * ${total} / ${batches} - ${first}")
            list(SUBLIST cases ${first} ${length} chosen)
            list(JOIN chosen ":" filter)
            entry("${suite}.* ${batch} of ${batches}" "${filter}")
        endforeach()
    endif()
endforeach()
foreach(case IN LISTS disabled)
    string(APPEND script "add_test([==[${PREFIX}${case}]==] \"${PROGRAM}\" [==[--gtest_filter=${case}]==])\n"
        "set_tests_properties([==[${PREFIX}${case}]==] PROPERTIES LABELS ${LABEL} DISABLED TRUE)\n")
endforeach()
file(WRITE "${LIST}" "${script}")
