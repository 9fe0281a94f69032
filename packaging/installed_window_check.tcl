# Run by wish on the display of the installed program: waits for its window, checks that the
# four step pictures show, saves a screenshot and closes the window.
# Usage: wish8.6 installed_window_check.tcl SCREENSHOT
wm withdraw .
set shot [lindex $argv 0]

proc fail {text} {
  puts stderr "installed program: $text"
  exit 1
}

# Generous, against a hang only.
set deadline [expr {[clock milliseconds] + 60000}]
while {"zarnu-updater" ni [winfo interps]} {
  if {[clock milliseconds] > $deadline} { fail "its window did not come up" }
  after 100
}

# Answered once the program runs its event loop, so the window is complete by then.
set pictures [send zarnu-updater {
  set count 0
  set todo [list .]
  while {[llength $todo] > 0} {
    set todo [lassign $todo widget]
    lappend todo {*}[winfo children $widget]
    if {[winfo class $widget] ne "Label"} continue
    set image [$widget cget -image]
    if {$image ne "" && [image width $image] == 100 && [image height $image] == 100} {
      incr count
    }
  }
  set count
}]
update
exec import -window root $shot
send -async zarnu-updater {destroy .}
if {$pictures != 4} { fail "shows $pictures step pictures instead of 4" }
puts "installed program: window up with its 4 step pictures; screenshot $shot"
exit 0
