# The target `shipped` packs content/ into the folder of files that ship with the game: the game data and the bundles.

set(SCORVEX_SHIPPED_FOLDER ${PROJECT_BINARY_DIR}/shipped)

block()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/content/*)
    # A removed file leaves nothing newer behind, so the list itself is an input.
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/content-files.txt CONTENT "${sources}")
    list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)

    # The picture libraries keep their caches until the process ends, which a sanitized build would report as leaks.
    add_custom_command(OUTPUT ${SCORVEX_SHIPPED_FOLDER}/gamedata.gdjs ${SCORVEX_SHIPPED_FOLDER}/settings.json
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:scorvex-content> pack
            --source ${PROJECT_SOURCE_DIR}/content --output ${SCORVEX_SHIPPED_FOLDER}
            --cache ${PROJECT_BINARY_DIR}/content-cache
        DEPENDS scorvex-content ${sources} ${PROJECT_BINARY_DIR}/content-files.txt
        COMMENT "Packing the content")
    add_custom_target(shipped ALL DEPENDS ${SCORVEX_SHIPPED_FOLDER}/gamedata.gdjs)
endblock()

# The local server reads its promo codes from beside that folder, which it serves to anyone who asks.
configure_file(${PROJECT_SOURCE_DIR}/content/promo_codes.yaml ${PROJECT_BINARY_DIR}/promo_codes.yaml COPYONLY)
