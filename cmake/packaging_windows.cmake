# The Windows installer (NSIS) with both programs, the runtime they load and the sounds, Start-menu
# entries and an uninstaller; and the same files as a portable zip.
# `cmake --build <folder> --target package` writes both into the build folder.
include(cmake/windows_runtime.cmake)
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME ZarniConfigurator)
set(CPACK_PACKAGE_VENDOR Zarni)
set(CPACK_PACKAGE_INSTALL_DIRECTORY ZarniConfigurator)
set(CPACK_PACKAGE_FILE_NAME ZarniConfigurator-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
# One installer and one zip holding everything: the components stay a build-time division.
set(CPACK_COMPONENTS_ALL configurator uploader runtime)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer for the 64-bit programs: it runs where they run, without a 32-bit layer.
set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/cmake/makensis_amd64.sh)
set(CPACK_NSIS_DISPLAY_NAME "ZarniConfigurator ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "ZarniConfigurator")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# Start-menu entries, each starting in the install folder, where the configurator finds Sound\.
set(CPACK_PACKAGE_EXECUTABLES configurator "ZarniConfigurator" uploader "Zarni Uploader")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN configurator.exe)
include(CPack)
