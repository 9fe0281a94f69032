# Sourced by the scripts that install or remove packages.

# Runs a command as root: as it is for root, through sudo for another user.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  else
    sudo "$@"
  fi
}

# Fails with "WHO: need root or sudo WHAT" unless as_root can work.
need_root() {  # WHO WHAT
  if [[ $(id -u) -ne 0 ]] && ! command -v sudo >/dev/null; then
    echo "$1: need root or sudo $2" >&2
    exit 1
  fi
}
