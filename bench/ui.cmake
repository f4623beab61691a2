# The real main window, offscreen: opening large lists.
if(TARGET kerbo_ui)
  # kerbo_ui brings its resources, whose link rules name Qt's targets.
  find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
  add_executable(bench_open bench_open.cpp $<TARGET_OBJECTS:kerbo_huge_pages>)
  target_link_libraries(bench_open PRIVATE kerbo_warnings kerbo_ui kerbo_widgets)
endif()
