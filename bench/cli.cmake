# kerbo-rte timed as a whole process:
# `cmake --build BUILD --target bench_cli` as a filter against mawk and cat,
# `cmake --build BUILD --target bench_gpx` with GPX in and out.
if(TARGET kerbo-rte)
  foreach(bench cli gpx)
    add_custom_target(bench_${bench}
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/${bench}.sh $<TARGET_FILE:kerbo-rte>
      DEPENDS kerbo-rte
      USES_TERMINAL)
  endforeach()
endif()
