# `cmake --install build --prefix P`: the programs in P/bin, the read-only tables in
# P/share/tallowick/data (where the data locator looks, relative to the executable), and the
# desktop entry with its icon. Fonts, art and sounds are compiled into the app's resources.
install(TARGETS tallowick-cli RUNTIME DESTINATION bin)
if(TALLOWICK_APP)
    install(TARGETS tallowick RUNTIME DESTINATION bin)
endif()

file(GLOB TALLOWICK_DATA_FILES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/data/*.bin ${PROJECT_SOURCE_DIR}/data/*.json)
install(FILES ${TALLOWICK_DATA_FILES} DESTINATION share/tallowick/data)

install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/tallowick.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/art/app-icon.png
    DESTINATION share/icons/hicolor/256x256/apps RENAME tallowick.png)

# Installs into a temporary prefix and checks that the installed program finds its tables from
# any working directory.
add_test(NAME install.finds_its_data
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/cli/install_test.sh ${CMAKE_COMMAND}
        ${PROJECT_BINARY_DIR} $<TARGET_FILE:tallowick-cli>)
set_tests_properties(install.finds_its_data PROPERTIES LABELS core TIMEOUT 300)
