# The uninstaller's list of what the installer put in the game's folder,
# from the staged folder: cmake -DSTAGE=FOLDER -DOUT=FILE.nsh -P nsis_file_list.cmake
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
set(lines "")
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" file "${file}")
  string(APPEND lines "  Delete \"$INSTDIR\\${file}\"\n")
endforeach()
file(WRITE ${OUT} "${lines}")
