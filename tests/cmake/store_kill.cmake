# The kill test: a child process writes to the store and reports each write the store
# acknowledged; the parent kills it at random moments and checks that every acknowledged
# write survived and the file stayed sound.
add_executable(store_kill ${CMAKE_CURRENT_SOURCE_DIR}/store_kill/store_kill.cpp)
target_link_libraries(store_kill PRIVATE engine)
add_test(NAME store.kill COMMAND store_kill --rounds 400)
set_tests_properties(store.kill PROPERTIES TIMEOUT 120)
