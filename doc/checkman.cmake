# Formats the manual page as man shows it, with every groff warning on, and
# fails on any warning: a page that formats with warnings shows the reader
# text that is lost or garbled.
set(ENV{MANWIDTH} 80)
execute_process(
  COMMAND ${MAN} --warnings -E UTF-8 -l ${PAGE}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE warnings
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man --warnings on ${PAGE} (${status}):\n${warnings}")
endif()
if(NOT text MATCHES "SYNOPSIS")
  message(FATAL_ERROR "${PAGE} formats to no manual page:\n${text}")
endif()
