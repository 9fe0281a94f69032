# The floor of the start-up benchmark: the updater's window written for wish, with the same
# widgets, fonts, colours and step pictures (argv: their directory), shrunk to about 100 x 100
# by Tk's own subsampling. Run as: wish same_window.tcl DIR
set bg #f5f5f5
set accent #2196F3
set pictures [lindex $argv 0]

wm title . "Softwareupdate für zarnu DED-Evuri QV7"
wm geometry . 800x850
wm resizable . 0 0
. configure -background $bg

frame .main -bg $bg
pack .main -fill both -expand 1
canvas .main.canvas -bg $bg -highlightthickness 0 -yscrollcommand {.main.scrollbar set}
ttk::scrollbar .main.scrollbar -orient vertical -command {.main.canvas yview}
pack .main.canvas -side left -fill both -expand 1
pack .main.scrollbar -side right -fill y
set c .main.canvas.content
frame $c -bg $bg -padx 20 -pady 20
.main.canvas create window 0 0 -window $c -anchor nw

frame $c.header -bg $bg
pack $c.header -fill x -pady {0 10}
label $c.header.title -text "🔧 Softwareupdate für zarnu DED-Evuri QV7" \
    -font {Helvetica 18 bold} -fg #333 -bg $bg
pack $c.header.title
label $c.header.version -text "Version: KV526" -font {Helvetica 12 bold} -fg $accent -bg $bg
pack $c.header.version -pady {5 0}

set steps {
  {"Uhr einschalten" "Stellen Sie sicher, dass die Uhr eingeschaltet ist"}
  {"Ladekabel anschließen" "Verbinden Sie die Uhr mit dem USB-Ladekabel"}
  {"Uhr ausschalten" "Halten Sie die Taste 3-4 Sekunden gedrückt bis die Uhr ausgeht"}
  {"Im Update-Modus" "Die Uhr bleibt im Update-Modus, solange sie am Kabel angeschlossen ist"}
}
set panel $c.instructions
labelframe $panel -text " 📋 Anleitung: Update-Modus aktivieren " -font {Helvetica 12 bold} \
    -bg white -fg #333 -padx 15 -pady 15
pack $panel -fill x -pady {0 10}
for {set i 1} {$i <= 4} {incr i} {
  lassign [lindex $steps [expr {$i - 1}]] title description
  set row $panel.step$i
  frame $row -bg white -pady 8
  pack $row -fill x
  set file [file join $pictures $i.png]
  if {[file exists $file]} {
    set source [image create photo -file $file]
    set x [expr {([image width $source] + 99) / 100}]
    set y [expr {([image height $source] + 99) / 100}]
    set shown [image create photo]
    $shown copy $source -subsample $x $y
    image delete $source
    label $row.marker -image $shown -bg white
  } else {
    label $row.marker -text "$i." -font {Helvetica 24 bold} -fg $accent -bg white -width 4
  }
  pack $row.marker -side left -padx {0 15}
  frame $row.text -bg white
  pack $row.text -side left -fill both -expand 1
  label $row.text.title -text $title -font {Helvetica 11 bold} -fg #333 -bg white -anchor w
  pack $row.text.title -fill x
  label $row.text.description -text $description -font {Helvetica 10} -fg #666 -bg white \
      -anchor w -wraplength 500 -justify left
  pack $row.text.description -fill x
  if {$i < 4} {
    frame $panel.line$i -height 1 -bg #eee
    pack $panel.line$i -fill x -pady 5
  }
}

frame $c.separator -height 2 -bg #ccc
pack $c.separator -fill x -pady 15

frame $c.buttons -bg $bg
pack $c.buttons -fill x -pady {10 0}
button $c.buttons.start -font {Helvetica 14 bold} -padx 40 -pady 8 -cursor hand2 \
    -command {} -text "🚀 Update starten\n(KV526)"
$c.buttons.start configure -bg #4CAF50 -fg white -activebackground #45a049 \
    -activeforeground white -state normal
pack $c.buttons.start -pady {0 8}
label $c.buttons.warning \
    -text "⚠️  Wichtig: Lassen Sie die Uhr während des Updates am Kabel angeschlossen!" \
    -font {Helvetica 10} -fg #666 -bg $bg -wraplength 600
pack $c.buttons.warning

set status_text Bereit
set progress 0
set s $c.status
labelframe $s -text " ⚡ Status " -font {Helvetica 12 bold} -bg $bg -fg #333 -padx 15 -pady 15
pack $s -fill x -pady {0 10}
label $s.label -textvariable status_text -font {Helvetica 12} -fg #333 -bg $bg
pack $s.label -anchor w
ttk::progressbar $s.progress -variable progress -maximum 100 -length 600 -mode determinate
pack $s.progress -fill x -pady {10 0}
frame $s.log -bg $bg
pack $s.log -fill x -pady {10 0}
text $s.log.text -height 6 -font {Courier 9} -bg white -fg #333 \
    -yscrollcommand [list $s.log.scrollbar set]
scrollbar $s.log.scrollbar -orient vertical -command [list $s.log.text yview]
pack $s.log.scrollbar -side right -fill y
pack $s.log.text -side left -fill both -expand 1
$s.log.text configure -state disabled
$s.log.text peer create $s.log.writer -state normal
$s.log.writer insert end "Firmware: KV526\n"
$s.log.writer insert end "Bereit für Softwareupdate...\n"

bind $c <Configure> {.main.canvas configure -scrollregion [.main.canvas bbox all]}
bind all <MouseWheel> {.main.canvas yview scroll [expr {-%D / 120}] units}
bind all <Button-4> {.main.canvas yview scroll -1 units}
bind all <Button-5> {.main.canvas yview scroll 1 units}
