# The functions that declare libraries and programs.

function(scorvex_sources out)
    list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    list(TRANSFORM ARGN APPEND /*.h OUTPUT_VARIABLE headers)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE bodies)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${headers} ${bodies})
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(scorvex_configure target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LINKS")
    list(TRANSFORM arg_USES PREPEND scorvex_)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${arg_USES} fmt::fmt PRIVATE ${arg_LINKS})
    target_precompile_headers(${target} REUSE_FROM precompiled)
endfunction()

# scorvex_library(<name> FOLDERS <folder>... [USES <layer>...] [LINKS <third-party target>...])
function(scorvex_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;USES;LINKS")
    scorvex_sources(sources ${arg_FOLDERS})

    file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(here)
        string(APPEND here /)
    endif()
    list(TRANSFORM arg_FOLDERS PREPEND "${here}" OUTPUT_VARIABLE visible)
    foreach(layer IN LISTS arg_USES)
        get_target_property(folders scorvex_${layer} SCORVEX_VISIBLE_FOLDERS)
        list(APPEND visible ${folders})
    endforeach()
    list(REMOVE_DUPLICATES visible)

    set(checked ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes-checked)
    add_custom_command(OUTPUT ${checked}
        COMMAND ${PROJECT_SOURCE_DIR}/tools/check-includes ${arg_FOLDERS} -- ${visible}
        COMMAND touch ${checked}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        DEPENDS ${sources}
        COMMENT "Checking the includes of ${name}")

    add_library(scorvex_${name} STATIC ${sources} ${PROJECT_BINARY_DIR}/precompiled.cpp)
    set_target_properties(scorvex_${name} PROPERTIES SCORVEX_VISIBLE_FOLDERS "${visible}" OPTIMIZE_DEPENDENCIES ON)
    scorvex_configure(scorvex_${name} USES ${arg_USES} LINKS ${arg_LINKS})
    add_custom_target(${name}_includes ALL DEPENDS ${checked})
endfunction()

# scorvex_program(<name> <main source> [USES <layer>...] [LINKS <third-party target>...])
function(scorvex_program name main)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${main})
        add_executable(${name} ${main})
        scorvex_configure(${name} ${ARGN})
    endif()
endfunction()
