# cmake [-DLABEL=<text>] -P resource_string_test.cmake
# Without LABEL: the firmware label's escaping into a resource script string, case by case.
# With LABEL: only resource_string(LABEL), which must refuse what a version field cannot show.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/version_resource.cmake)

if(DEFINED LABEL)
  resource_string(quoted "${LABEL}")
  return()
endif()

# The label, then the string as the resource script must have it.
function(check label expected)
  resource_string(quoted "${label}")
  if(NOT quoted STREQUAL expected)
    message(FATAL_ERROR "${label}: ${quoted}, not ${expected}")
  endif()
endfunction()

check("KV526" "\"KV526\"")
check("K\"V" "\"K\"\"V\"")
check("a\\b" "\"a\\\\b\"")
check("ends in \\" "\"ends in \\\\\"")
check("\" END BEGIN" "\"\"\" END BEGIN\"")
check("Jürgens 🔧" "\"Jürgens 🔧\"")
