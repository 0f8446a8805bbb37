# The pure C++ core is a stack of static libraries, one per folder of src/, each linked only
# to the ones beneath it. The order below is the stack, lowest first.
set(TALLOWICK_LAYERS base cards table records strategy opponents coach training)

# tallowick_layer(<name> [PRIVATE deps...]): the library tallowick_<name> from every source
# under src/<name>/, linked publicly to the layer just beneath it.
function(tallowick_layer name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    add_library(tallowick_${name} STATIC ${sources})
    target_include_directories(tallowick_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    list(FIND TALLOWICK_LAYERS ${name} index)
    if(index GREATER 0)
        math(EXPR below "${index} - 1")
        list(GET TALLOWICK_LAYERS ${below} lower)
        target_link_libraries(tallowick_${name} PUBLIC tallowick_${lower})
    endif()
    target_link_libraries(tallowick_${name} PUBLIC ${ARG_PUBLIC} PRIVATE tallowick_warnings ${ARG_PRIVATE})
endfunction()
