# Runs MOLDUX on the demo definition in FOLDER, typing DEMO at the prompt, and
# lists what it wrote.
file(WRITE ${FOLDER}/answer.txt "DEMO\n")
execute_process(COMMAND ${MOLDUX} demo.def
  WORKING_DIRECTORY ${FOLDER}
  INPUT_FILE ${FOLDER}/answer.txt
  RESULT_VARIABLE status)
file(REMOVE ${FOLDER}/answer.txt)
file(GLOB written RELATIVE ${FOLDER} ${FOLDER}/DEMO*)
list(SORT written)
message("MOLDUX exited with status ${status}; files written in ${FOLDER}:")
foreach(name IN LISTS written)
  message("  ${name}")
endforeach()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the demo run failed")
endif()
