if(update_gui_tests_TESTS)
  set_tests_properties(${update_gui_tests_TESTS} PROPERTIES LABELS "gui;tsan")
endif()
