# Refuses an include that reaches up the stack of core layers, or into Qt, from below the line.
# Run at configure time by the top-level CMakeLists and as a test:
#   cmake -DROOT=<dir with src/> -P cmake/check_layers.cmake
# ROOT defaults to the source tree; the test also points it at a fixture that must fail.
if(NOT ROOT)
    get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/layers.cmake")

set(problems "")
foreach(layer IN LISTS TALLOWICK_LAYERS)
    list(FIND TALLOWICK_LAYERS ${layer} own)
    file(GLOB_RECURSE files "${ROOT}/src/${layer}/*.h" "${ROOT}/src/${layer}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS lines)
            if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
                set(target "${CMAKE_MATCH_1}")
                list(FIND TALLOWICK_LAYERS ${target} other)
                if(other EQUAL -1 OR other GREATER own)
                    file(RELATIVE_PATH rel "${ROOT}" "${file}")
                    string(APPEND problems "  ${rel}: ${line} (${layer} may use only the layers beneath it)\n")
                endif()
            elseif(line MATCHES "#[ \t]*include[ \t]*<Q")
                file(RELATIVE_PATH rel "${ROOT}" "${file}")
                string(APPEND problems "  ${rel}: ${line} (no Qt below the app)\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(problems)
    message(FATAL_ERROR "Includes that break the layering of src/:\n${problems}")
endif()
