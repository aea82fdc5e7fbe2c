# Pictures from the window front-end, drawn without a display (SDL's offscreen driver).
if(DRIFT_DESKTOP)
  if(NOT TARGET drift_desktop)
    add_subdirectory(${CMAKE_SOURCE_DIR}/app/desktop ${CMAKE_BINARY_DIR}/app/desktop)
  endif()
  file(GLOB RENDER_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/render/*.cpp")
  add_executable(render_tests ${RENDER_TEST_SOURCES})
  target_link_libraries(render_tests PRIVATE drift_desktop drift_app GTest::gtest)
  target_compile_definitions(render_tests PRIVATE
    DRIFT_ASSETS_DIR="${DRIFT_ASSETS_DIR}"
    RENDER_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/render-output")
  # Every run of the program (listing its tests and each test) gets the offscreen video and
  # silent audio drivers. LeakSanitizer's tracer now and then crashes at exit while the
  # software GL's threads wind down ("Tracer caught signal 11"), failing a test that passed:
  # these tests keep AddressSanitizer and UBSan but not the leak check at exit. (A list in
  # PROPERTIES ENVIRONMENT reaches the tests as its first entry only.)
  set_property(TARGET render_tests PROPERTY CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1)
  gtest_discover_tests(render_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600)
endif()
