# Runs make-sounds into OUT and compares every clip with the checked-in one.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make-sounds failed: ${status}")
endif()
foreach(clip crash hyperspace phaser thrust bonus)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/sounds/${clip}.wav ${ASSETS}/sounds/${clip}.wav
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${clip}.wav differs from what make-sounds makes now: run it and commit the clips")
  endif()
endforeach()
