# The Windows download, built by `make windows`: the program's resources,
# the folder it runs from (what `cmake --install` lays out: the program,
# its window module, SDL's and the compiler's runtime libraries, the
# README and the manual), a zip of that folder and an installer (NSIS).

set(BC_WINDOWS_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
set(VERSION ${PROJECT_VERSION})
string(REPLACE "." "," BC_VERSION_COMMAS "${PROJECT_VERSION},0")
set(BC_VERSION_QUAD "${PROJECT_VERSION}.0")
set(BC_WINDOWS_MANIFEST ${PROJECT_BINARY_DIR}/windows/bulls-cows.manifest)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/bulls-cows.manifest ${BC_WINDOWS_MANIFEST} @ONLY)
if(NOT EXISTS "${BC_WINDOWS_ICON}")
  message(FATAL_ERROR "The Windows build needs the icon a native build makes (its windows_icon target): "
                      "set BC_WINDOWS_ICON (make windows does).")
endif()
configure_file(${PROJECT_SOURCE_DIR}/data/windows/bulls-cows.rc.in ${PROJECT_BINARY_DIR}/windows/bulls-cows.rc @ONLY)

# The compiler's runtime libraries the program and the module use, from
# the posix-threads toolchain that built them.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE BC_LIBSTDCXX_DLL OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
                OUTPUT_VARIABLE BC_LIBGCC_DLL OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(BC_WINPTHREAD_DLL libwinpthread-1.dll PATHS /usr/${BC_MINGW}/lib /usr/${BC_MINGW}/bin REQUIRED
          NO_CMAKE_FIND_ROOT_PATH)
get_target_property(BC_SDL2_DLL SDL2::SDL2 IMPORTED_LOCATION_RELEASE)
if(NOT BC_SDL2_DLL)
  get_target_property(BC_SDL2_DLL SDL2::SDL2 IMPORTED_LOCATION)
endif()
# Copied beside the program stripped (the compiler's come with their symbols).
set(BC_RUNTIME_DLLS)
foreach(dll IN ITEMS ${BC_SDL2_DLL} ${BC_LIBSTDCXX_DLL} ${BC_LIBGCC_DLL} ${BC_WINPTHREAD_DLL})
  get_filename_component(name ${dll} NAME)
  set(stripped ${PROJECT_BINARY_DIR}/windows/runtime/${name})
  add_custom_command(
    OUTPUT ${stripped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/windows/runtime
    COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${dll}
    DEPENDS ${dll}
    COMMENT "Stripping ${name}")
  list(APPEND BC_RUNTIME_DLLS ${stripped})
endforeach()
# In the build folder too, where the tests run the program.
add_custom_target(windows_runtime ALL DEPENDS ${BC_RUNTIME_DLLS}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BC_RUNTIME_DLLS} ${PROJECT_BINARY_DIR})

# Everything in one folder: Windows finds the libraries beside the program.
install(TARGETS bulls-cows RUNTIME DESTINATION .)
install(FILES ${BC_RUNTIME_DLLS} DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/README.txt ${PROJECT_BINARY_DIR}/windows/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/windows/README.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
set(BC_MANUAL_TEXT ${PROJECT_BINARY_DIR}/windows/${BC_MANUAL_FILE})
add_custom_command(
  OUTPUT ${BC_MANUAL_TEXT}
  COMMAND ${CMAKE_COMMAND} -DMAN=${PROJECT_SOURCE_DIR}/data/bulls-cows.6 -DOUT=${BC_MANUAL_TEXT}
          -P ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/data/bulls-cows.6 ${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake
  COMMENT "Writing the manual as text")
add_custom_target(windows_manual ALL DEPENDS ${BC_MANUAL_TEXT})
install(FILES ${BC_MANUAL_TEXT} DESTINATION .)

# The folder, stripped, then the zip and the installer made from it.
set(BC_WINDOWS_STAGE ${PROJECT_BINARY_DIR}/stage/${BC_WINDOWS_NAME})
set(BC_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/${BC_WINDOWS_NAME}-windows-x64.zip)
set(BC_WINDOWS_SETUP ${PROJECT_BINARY_DIR}/${BC_WINDOWS_NAME}-setup.exe)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/installer.nsi.in ${PROJECT_BINARY_DIR}/windows/installer.nsi @ONLY)
find_program(BC_MAKENSIS makensis)
add_custom_target(windows_package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/stage
  COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${BC_WINDOWS_STAGE} --strip
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/stage
          ${CMAKE_COMMAND} -E tar cf ${BC_WINDOWS_ZIP} --format=zip ${BC_WINDOWS_NAME}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${BC_WINDOWS_STAGE} -DOUT=${PROJECT_BINARY_DIR}/windows/uninstall_files.nsh
          -P ${PROJECT_SOURCE_DIR}/cmake/nsis_file_list.cmake
  COMMAND ${BC_MAKENSIS} -V2 -DSTAGE=${BC_WINDOWS_STAGE} -DOUT=${BC_WINDOWS_SETUP}
          ${PROJECT_BINARY_DIR}/windows/installer.nsi
  DEPENDS bulls-cows bulls-cows-window windows_manual windows_runtime ${PROJECT_BINARY_DIR}/windows/installer.nsi
  COMMENT "Packing ${BC_WINDOWS_NAME}-windows-x64.zip and ${BC_WINDOWS_NAME}-setup.exe"
  VERBATIM)
