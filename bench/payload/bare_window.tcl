# The yardstick of the start-up benchmark: a bare Tk window of the updater's size and look.
wm title . "Softwareupdate"
wm geometry . 800x850
wm resizable . 0 0
. configure -background #f5f5f5
