# The real main window, offscreen: opening large lists.
if(TARGET kerbo_ui)
  # kerbo_ui brings its resources, whose link rules name Qt's targets.
  find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
  add_executable(bench_open bench_open.cpp $<TARGET_OBJECTS:kerbo_huge_pages>)
  target_link_libraries(bench_open PRIVATE kerbo_warnings kerbo_ui kerbo_widgets)
  # Times kerbo-rte beside the window for the same GPX.
  target_compile_definitions(bench_open PRIVATE KERBO_RTE="$<TARGET_FILE:kerbo-rte>")
  add_dependencies(bench_open kerbo-rte)
endif()
