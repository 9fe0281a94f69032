# Sourced by the demo and the tests under Wine: waiting for a line in a file, and for the result
# box of the program that runs an update on its own.

# Waits until FILE has a line matching PATTERN (extended regex), for at most SECONDS.
wait_for_line() {  # FILE PATTERN SECONDS
  local deadline=$((SECONDS + $3))
  until grep -q -E "$2" "$1" 2>/dev/null; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Saves a screenshot to FILE while the result box shows; the box stays open for 2 seconds, so
# that is the moment. Fails when PID ends or SECONDS pass without one.
screenshot_result_box() {  # PID FILE SECONDS
  local deadline=$((SECONDS + $3))
  while kill -0 "$1" 2>/dev/null && ((SECONDS < deadline)); do
    if xwininfo -root -tree 2>/dev/null | grep -q -E '"(Erfolg|Fehler)"'; then
      sleep 0.5
      import -window root "$2"
      return
    fi
    sleep 0.1
  done
  return 1
}
