# The identity of the build, taken when it is configured. Only base/build_parameters.cpp sees it.

set(SCORVEX_CODE_HASH "" CACHE STRING "The server's code hash, 32 hex digits; by default it follows the version")

block()
    set(code_hash ${SCORVEX_CODE_HASH})
    if(NOT code_hash)
        string(MD5 code_hash "${PROJECT_NAME} ${PROJECT_VERSION}")
    endif()

    # Outside a checkout, and on no branch, the fallbacks stand.
    macro(ask_git out fallback)
        execute_process(COMMAND git ${ARGN} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE ${out} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT ${out})
            set(${out} ${fallback})
        endif()
    endmacro()
    string(REPEAT 0 40 no_commit)
    ask_git(commit ${no_commit} rev-parse --quiet --verify HEAD)
    ask_git(origin HEAD symbolic-ref --quiet HEAD)
    # The time is that of the first configuration of this commit, so that configuring again rebuilds nothing.
    if(NOT SCORVEX_BUILT_COMMIT STREQUAL commit OR NOT SCORVEX_BUILT_AT)
        string(TIMESTAMP now "%Y-%m-%dT%H:%M:%SZ" UTC)
        set(SCORVEX_BUILT_COMMIT ${commit} CACHE INTERNAL "The commit that SCORVEX_BUILT_AT belongs to")
        set(SCORVEX_BUILT_AT ${now} CACHE INTERNAL "When this commit was first configured")
    endif()
    set(now ${SCORVEX_BUILT_AT})

    set_property(SOURCE base/build_parameters.cpp PROPERTY COMPILE_DEFINITIONS
        SCORVEX_CODE_HASH="${code_hash}" SCORVEX_CODE_ORIGIN="${origin}" SCORVEX_COMMIT_HASH="${commit}"
        SCORVEX_VERSION="${PROJECT_VERSION}" SCORVEX_BUILD_TIME="${now}" SCORVEX_IS_TEST_BUILD=$<NOT:$<CONFIG:Release>>)
endblock()

set(SCORVEX_SUPPORT_EMAIL "support@scorvex.example" CACHE STRING "The address that start-up errors ask players to write to")
set_property(SOURCE shared/data/model/precompiled_strings.cpp client/core/url_utils.cpp PROPERTY COMPILE_DEFINITIONS
    SCORVEX_SUPPORT_EMAIL="${SCORVEX_SUPPORT_EMAIL}")

foreach(key PRODUCT_ANALYTICS_API_KEY ATTRIBUTION_DEV_KEY IN_STORE_ID ADS_GAME_ID)
    set(SCORVEX_${key} "" CACHE STRING "The game's registration with an outside service")
    set_property(SOURCE client/core/services/keys_container.cpp APPEND PROPERTY COMPILE_DEFINITIONS
        SCORVEX_${key}="${SCORVEX_${key}}")
endforeach()
