# Run by wish as the test's user on the guest's X display: starts the installed program, then
# for each action in turn presses its start button with the pointer through the X server and
# waits for the box, answers it the same way, or waits for a file. Writes what it saw as
# "key value" lines into RECORD; the box texts and the log into files beside it.
# Usage: wish8.6 drive_window.tcl RECORD ACTION... (ACTION: press, wait-file PATH)
# ZARNU_PROGRAM: the program and its arguments (default: the installed one).
wm withdraw .
set record_file [lindex $argv 0]
set actions [lrange $argv 1 end]
set record [open $record_file w]
fconfigure $record -encoding utf-8
set command /usr/bin/zarnu-updater
if {[info exists env(ZARNU_PROGRAM)]} { set command $env(ZARNU_PROGRAM) }
# Tk names the program's interpreter after its file.
set program [file tail [lindex $command 0]]
set box .__tk__messagebox

proc note {key value} {
  puts $::record "$key [string map [list \n {\n}] $value]"
  flush $::record
}

proc fail {text} {
  note error $text
  if {[info exists ::start_button]} { note button.state [ask "$::start_button cget -state"] }
  finish
  exit 1
}

proc now {} { clock milliseconds }

proc wait_until {limit_ms script} {
  set deadline [expr {[now] + $limit_ms}]
  while {![uplevel 1 $script]} {
    if {[now] > $deadline} { return 0 }
    after 100
  }
  return 1
}

proc ask {script} {
  if {[catch {send $::program $script} result]} { return "" }
  return $result
}

# The centre of a widget on the screen.
proc centre {widget} {
  return [ask "list \[expr {\[winfo rootx $widget\] + \[winfo width $widget\] / 2}\] \
                    \[expr {\[winfo rooty $widget\] + \[winfo height $widget\] / 2}\]"]
}

# Clicks a widget once it is viewable and has stopped moving (the window settles its size and
# scrolling after it maps).
proc click {widget} {
  set last ""
  set place ""
  wait_until 10000 {
    set last $place
    set place [ask "if {\[winfo viewable $widget\]} {list \[winfo rootx $widget\] \[winfo rooty $widget\]}"]
    expr {$place ne "" && $place eq $last}
  }
  lassign [centre $widget] x y
  if {$x eq ""} { fail "$widget is not on the screen" }
  exec xdotool mousemove --sync $x $y click 1
}

# Presses the start button as a user does: pressed again when the first click went unseen (the
# button neither turned to its running state nor brought a box).
proc press_start {} {
  for {set attempt 1} {$attempt <= 3} {incr attempt} {
    click $::start_button
    if {[wait_until 5000 {expr {[box_up] || [ask "$::start_button cget -state"] eq "disabled"}}]} {
      return $attempt
    }
  }
  fail "the start button did not react to three clicks"
}

proc find_start_button {} {
  return [ask {
    set todo [list .]
    set found ""
    while {[llength $todo] > 0} {
      set todo [lassign $todo widget]
      lappend todo {*}[winfo children $widget]
      if {[winfo class $widget] eq "Button" && [string match "*Update starten*" [$widget cget -text]]} {
        set found $widget
      }
    }
    set found
  }]
}

proc box_up {} {
  expr {[ask "expr {\[winfo exists $::box\] && \[winfo ismapped $::box\]}"] eq "1"}
}

set log_dir [file dirname $record_file]
# The program's log as its window shows it, a picture of the screen, and the window closed.
proc finish {} {
  set log [open $::log_dir/window-log.txt w]
  fconfigure $log -encoding utf-8
  puts -nonewline $log [ask {
    set text ""
    set todo [list .]
    while {[llength $todo] > 0} {
      set todo [lassign $todo widget]
      lappend todo {*}[winfo children $widget]
      if {[winfo class $widget] eq "Text"} { append text [$widget get 1.0 end-1c] }
    }
    set text
  }]
  close $log
  catch {exec import -window root $::log_dir/window.png}
  catch {send -async $::program {destroy .}}
}

set started [now]
exec {*}$command >& $log_dir/program.log &
if {![wait_until 120000 {expr {$program in [winfo interps]}}]} { fail "the window did not come up" }
if {![wait_until 60000 {expr {[find_start_button] ne ""}}]} { fail "no start button" }
note window_ms [expr {[now] - $started}]
set start_button [find_start_button]

set presses 0
while {[llength $actions] > 0} {
  set actions [lassign $actions action]
  switch -- $action {
    press {
      incr presses
      set pressed [now]
      note press$presses.clicks [press_start]
      if {![wait_until 180000 box_up]} { fail "press $presses: no box" }
      note box$presses.ms [expr {[now] - $pressed}]
      note box$presses.at [now]
      note box$presses.title [ask "wm title $box"]
      note box$presses.text [ask "$box.msg cget -text"]
      # What is left of the flash tool once the box is there.
      note box$presses.tools [exec sh -c {pgrep -c -x bossac || true}]
      click $box.ok
      if {![wait_until 30000 {expr {![box_up]}}]} { fail "press $presses: the box stayed" }
      # "active" is the button back under the pointer.
      if {![wait_until 60000 {expr {[ask "$start_button cget -state"] in {normal active}}}]} {
        fail "press $presses: the button did not come back"
      }
    }
    wait-file {
      set actions [lassign $actions path]
      if {![wait_until 120000 {file exists $path}]} { fail "$path did not come" }
    }
    default { fail "unknown action $action" }
  }
}

finish
note done 1
exit 0
