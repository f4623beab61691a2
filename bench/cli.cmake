# `cmake --build BUILD --target bench_cli` times kerbo-rte as a whole process.
if(TARGET kerbo-rte)
  add_custom_target(bench_cli
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli.sh $<TARGET_FILE:kerbo-rte>
    DEPENDS kerbo-rte
    USES_TERMINAL)
endif()

# `cmake --build BUILD --target bench_gpx`: kerbo-rte with GPX, whole process.
if(TARGET kerbo-rte)
  add_custom_target(bench_gpx
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/gpx.sh $<TARGET_FILE:kerbo-rte>
    DEPENDS kerbo-rte
    USES_TERMINAL)
endif()
