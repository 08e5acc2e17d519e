# What the Windows programs load at run time beside them: Qt's DLLs and the plugins they need (the
# windows and offscreen platforms, the native style), and the mingw-w64
# runtime the toolchain links dynamically. Installed once, as a component both programs need.
set(zarni_qt_modules Core Gui Widgets PrintSupport)
foreach(module IN LISTS zarni_qt_modules)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION . COMPONENT runtime)
endforeach()
# The options that only print (--help, --check-install) run on the offscreen platform.
foreach(platform QWindowsIntegrationPlugin QOffscreenIntegrationPlugin)
  install(FILES $<TARGET_FILE:Qt6::${platform}> DESTINATION platforms COMPONENT runtime)
endforeach()
if(TARGET Qt6::QWindowsVistaStylePlugin)
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles COMPONENT runtime)
endif()
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}")
    # The threads runtime lives with the target's libraries rather than the compiler's.
    find_file(runtime_path ${runtime} PATHS /usr/x86_64-w64-mingw32/lib NO_CACHE REQUIRED)
  endif()
  install(FILES ${runtime_path} DESTINATION . COMPONENT runtime)
endforeach()
