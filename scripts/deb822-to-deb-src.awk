# Reads deb822 source entries and writes, for each one that offers binary packages, the same
# entry offering source packages (comments dropped).
BEGIN { RS = ""; FS = "\n" }
{
  binary = 0
  entry = ""
  for (i = 1; i <= NF; i++) {
    line = $i
    if (line ~ /^#/) continue
    if (line ~ /^Types:/) {
      if (line ~ /[: ]deb( |$)/) binary = 1
      line = "Types: deb-src"
    }
    entry = entry line "\n"
  }
  if (binary) printf "%s%s", (printed++ ? "\n" : ""), entry
}
