# The manual page as plain UTF-8 text, for the Windows download, where
# there is no man: cmake -DMAN=PAGE -DOUT=FILE -P manual_text.cmake
find_program(GROFF groff REQUIRED)
execute_process(COMMAND ${GROFF} -k -man -Tutf8 -P-cbou ${MAN}
                OUTPUT_VARIABLE text ERROR_VARIABLE complaints RESULT_VARIABLE failed)
if(failed OR complaints)
  message(FATAL_ERROR "groff could not write ${MAN} as text: ${complaints}")
endif()
# Lines end as Windows' own editors expect.
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
