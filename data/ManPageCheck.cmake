# The manual page as man shows it: no warning of groff, and the zooms told
# apart (the click re-centres, only the wheel keeps the point under the
# pointer). Run with -DGROFF=<groff> -DPAGE=<configured page>.
execute_process(
  COMMAND ${GROFF} -k -man -Tutf8 -ww -rLL=2000n -rHY=0 ${PAGE}
  OUTPUT_VARIABLE shown
  ERROR_VARIABLE warnings
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff: ${result} ${warnings}")
endif()
# Bold and underlined words come overstruck; the checked sentences have none.
foreach(words IN ITEMS
    "A click with the left button makes the clicked point the centre of the view"
    "Only the wheel zooms about the pointer"
    "the point under the pointer stays where it is"
    "+ makes the cursor's point the centre")
  string(FIND "${shown}" "${words}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page does not say: ${words}")
  endif()
endforeach()
string(FIND "${shown}" "zoom in about the pointer" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the manual page still has the click zoom about the pointer")
endif()
