#!/usr/bin/env bash
# make test-usb: the simulated watch as a real USB device in a QEMU guest that runs Debian's own
# kernel, and the project's package installed there; runs the scenarios (all, or those named)
# in one boot of the guest and reports each. Needs root or sudo (debootstrap, apt).
# Usage: run.sh BUILD_DIR [SCENARIO...]
# Environment: USB_GUEST_CACHE (default ~/.cache/zarnu-updater/usb-guest), USB_TEST_LIMIT
# (seconds for the whole boot, default 1500), USB_TEST_ACCEL (tcg or kvm; default: kvm only
# where a short probe boot with it ends in time).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
scenarios=$(IFS=,; echo "$*")
cache=${USB_GUEST_CACHE:-$HOME/.cache/zarnu-updater/usb-guest}
limit=${USB_TEST_LIMIT:-1500}
run=$build/usb-test

source "$here/../../scripts/as_root.sh"
need_root test-usb "to build the guest (debootstrap)"
bash "$here/../../scripts/bootstrap.sh" qemu-system-x86 debootstrap busybox-static cpio e2fsprogs \
  xdotool

packages=("$build"/zarnu-updater_*.deb)
if [[ ${#packages[@]} -ne 1 || ! -f ${packages[0]} ]]; then
  echo "test-usb: expected one zarnu-updater_*.deb in $build" >&2
  exit 1
fi
started=$SECONDS
guest=$(as_root bash "$here/build_guest.sh" "$cache" "${packages[0]}")
echo "test-usb: guest $guest ready after $((SECONDS - started)) s"

# The run's own disk: the device program, the package, the firmware it carries and the scenarios;
# the guest leaves its results there.
rm -rf "$run"
mkdir -p "$run/disk"
cp "$build/watch-usb-sim" "${packages[0]}" "$build/sample-firmware.bin" "$here/guest/"* "$run/disk/"
mv "$run/disk/${packages[0]##*/}" "$run/disk/zarnu-updater.deb"
mkfs.ext4 -q -L usb-work -d "$run/disk" "$run/work.img" 256M >/dev/null

qemu=(qemu-system-x86_64 -machine q35 -smp 2 -m 1024 -nodefaults -nic none -display none
      -no-reboot -kernel "$guest/vmlinuz" -initrd "$guest/initrd.img")

# KVM where it works: a boot that only loads the kernel and powers off must end within seconds
# (on some machines /dev/kvm is there but a guest on it hangs). The answer is kept per kernel and
# QEMU version, so that a machine where it hangs pays the probe once.
probe_boot() {
  [[ -w /dev/kvm ]] && timeout -k 2 15 "${qemu[@]}" -accel kvm -serial none \
    -append "panic=-1 usb_probe" </dev/null >/dev/null 2>&1
}
accel=${USB_TEST_ACCEL:-}
if [[ -z $accel ]]; then
  probe_file=$cache.kvm-probe
  probe_key="$(uname -r) $(qemu-system-x86_64 --version | head -n1) $(stat -c %s "$guest/vmlinuz")"
  if [[ -f $probe_file && $(head -n1 "$probe_file") == "$probe_key" ]]; then
    accel=$(sed -n 2p "$probe_file")
  else
    accel=tcg,thread=multi
    probe_boot && accel=kvm
    printf '%s\n%s\n' "$probe_key" "$accel" >"$probe_file"
  fi
fi
echo "test-usb: booting the guest with $accel"

boot_started=$SECONDS
status=0
timeout -k 10 "$limit" "${qemu[@]}" -accel "$accel" -serial stdio \
  -drive "file=$guest/rootfs.img,if=virtio,format=raw,snapshot=on" \
  -drive "file=$run/work.img,if=virtio,format=raw" \
  -append "console=ttyS0 quiet panic=-1 usb_scenarios=$scenarios" </dev/null |
  tee "$run/console.log" | grep --line-buffered '^usb-test\|^usb-guest' || status=$?
echo "test-usb: the guest ran for $((SECONDS - boot_started)) s"

debugfs -R "rdump /results $run" "$run/work.img" >/dev/null 2>&1 || true
verdicts=("$run"/results/*/verdict)
if [[ ! -f ${verdicts[0]} ]]; then
  echo "test-usb: no results came back; the console is in $run/console.log" >&2
  exit 1
fi
failed=0
for verdict in "${verdicts[@]}"; do
  name=$(basename "$(dirname "$verdict")")
  read -r outcome millis <"$verdict"
  printf 'test-usb: %-28s %s  %5d ms\n' "$name" "$outcome" "$millis"
  [[ $outcome == PASS ]] && continue
  failed=1
  # What failed, where a log's last lines are all that is left to read.
  { grep '^FAILED' "$(dirname "$verdict")/checks" || true; } | sed 's/^/test-usb:     /'
done
echo "test-usb: results in $run/results"

# The normal update's time from the press to the success box beside the same through the
# pseudo-terminal simulator on this machine (the guest's CPU is emulated, without KVM).
usb_ms=$(awk '$1 == "box1.ms" { print $2 }' "$run/results/update/window.txt" 2>/dev/null || true)
if [[ -n $usb_ms ]]; then
  pty_ms=$(bash "$here/pty_comparison.sh" "$build" "$run/pty" || echo "failed")
  echo "test-usb: press to success: USB device in the guest $usb_ms ms, pty simulator $pty_ms ms"
fi
exit "$failed"
