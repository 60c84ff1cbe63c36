include(GNUInstallDirs)

# The shape every program folder shares: its logic as a library
# kalvo_<part> (every .cpp but main.cpp) and the program built from main.cpp,
# installed into bin/.
function(kalvo_program part program base_library)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_library(kalvo_${part} STATIC ${sources})
  target_link_libraries(kalvo_${part} PUBLIC ${base_library})
  add_executable(${program} main.cpp)
  target_link_libraries(${program} PRIVATE kalvo_${part})
  # The C++ runtime linked in: a program started from cron or a batch file
  # for every conference spends no time binding its symbols at start-up.
  if(NOT KALVO_SANITIZE)
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# One GoogleTest binary <part>_tests from the folder's *_test.cpp files,
# linked with `library`, the shared test support and the fault seam.
function(kalvo_tests part library)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${part}_tests ${sources})
  target_link_libraries(${part}_tests PRIVATE ${library} kalvo_test_support kalvo_fault_seam
                        GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${part}_tests DISCOVERY_TIMEOUT 60)
endfunction()
