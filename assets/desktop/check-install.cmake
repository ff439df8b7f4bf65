# Installs the build into a scratch prefix and checks that every file a
# desktop looks for stands in its standard place.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    bin/sorvel-katakana
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/man/man1/sorvel-katakana.1.gz
    share/doc/sorvel-katakana/copyright)
# ICON_SIZES comes comma-separated: a test's command would split a list.
string(REPLACE "," ";" icon_sizes "${ICON_SIZES}")
if(NOT icon_sizes)
    message(FATAL_ERROR "no icon sizes given")
endif()
foreach(size IN LISTS icon_sizes)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()

foreach(path IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
message(STATUS "all ${APP_ID} files installed")
