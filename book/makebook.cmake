# Runs the engine's "makebook" on tavrik.txt in WORKDIR and fails the build
# when a line of the book text does not parse or no book is written.
# The program lives until the process ends by design; a sanitizer build
# must not fail the book over what is still held at exit.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
file(WRITE ${WORKDIR}/makebook.in "makebook tavrik.txt\nquit\n")
execute_process(
  COMMAND ${TAVRIK}
  INPUT_FILE ${WORKDIR}/makebook.in
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE output
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "makebook failed (${status}):\n${output}")
endif()
if(output MATCHES "# Error parsing line")
  message(FATAL_ERROR "the book text has lines that do not parse:\n${output}")
endif()
if(NOT output MATCHES "# Wrote [0-9]+ positions to tavrik.tbk")
  message(FATAL_ERROR "makebook wrote no book:\n${output}")
endif()
