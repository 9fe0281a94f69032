#!/usr/bin/env bash
# Builds the guest of the USB test from Debian's own packages, once for what goes into it: the
# kernel package of this Debian release, a minimal rootfs by debootstrap with udev, ModemManager,
# Xvfb, xdotool and the libraries the project's package depends on, and a first-stage initramfs.
# Keeps it in CACHE/<hash of the inputs>/ and prints that directory. Needs root (debootstrap).
# Usage: build_guest.sh CACHE PACKAGE.deb
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=$1
package=$2

source /etc/os-release
suite=$VERSION_CODENAME
mirror=http://deb.debian.org/debian
kernel=$(apt-cache depends linux-image-amd64 | awk '$1 == "Depends:" && $2 ~ /^linux-image-/ { print $2; exit }')
[[ -n "$kernel" ]] || { echo "build_guest: no kernel package behind linux-image-amd64" >&2; exit 1; }
kernel_version=$(apt-cache show --no-all-versions "$kernel" | awk '$1 == "Version:" { print $2; exit }')

# The package's Depends and Recommends, without versions: in the rootfs before the package, so
# that installing it in the guest needs no network, as apt would have fetched them.
package_needs=$(dpkg-deb -f "$package" Depends Recommends | sed -e 's/^[A-Za-z]*: //' \
  -e 's/([^)]*)//g' -e 's/|[^,]*//g' | tr ',' '\n' | tr -d ' ' | grep -v '^$' | sort -u | paste -sd,)
guest_packages="udev,kmod,dbus,libpam-systemd,modemmanager,xvfb,xauth,xdotool,tk8.6,procps,$package_needs"
# The guest's own modules: the USB stack on both sides of dummy_hcd.
usb_modules=(drivers/usb fs/configfs)
initramfs_modules=(virtio_ring virtio virtio_pci_legacy_dev virtio_pci_modern_dev virtio_pci
                   virtio_blk crc16 mbcache jbd2 crc32c_generic ext4)

key=$( { echo "$suite $kernel $kernel_version $guest_packages ${usb_modules[*]} ${initramfs_modules[*]}"
         cat "$here/build_guest.sh" "$here/initramfs_init.sh"
         dpkg-query -W -f='${Version}' busybox-static; } | sha256sum | cut -c1-16)
guest=$cache/$key
if [[ -f $guest/complete ]]; then
  echo "$guest"
  exit 0
fi

echo "build_guest: building the guest $key ($kernel $kernel_version, $suite)" >&2
mkdir -p "$cache"
work=$(mktemp -d "$cache/building.XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$work" && apt-get download "$kernel=$kernel_version" >&2)
dpkg-deb -x "$work"/linux-image-*.deb "$work/kernel"
modules=$(cd "$work/kernel/lib/modules" && echo *)
cp "$work/kernel/boot/vmlinuz-$modules" "$work/vmlinuz"

debootstrap --variant=minbase --include="$guest_packages" "$suite" "$work/rootfs" "$mirror" >&2
rm -rf "$work/rootfs"/usr/share/{doc,man,locale,info} "$work/rootfs"/var/cache/apt/archives/*.deb
mkdir -p "$work/rootfs/mnt/work" "$work/rootfs/lib/modules/$modules/kernel"
for dir in "${usb_modules[@]}"; do
  mkdir -p "$work/rootfs/lib/modules/$modules/kernel/$(dirname "$dir")"
  cp -a "$work/kernel/lib/modules/$modules/kernel/$dir" \
    "$work/rootfs/lib/modules/$modules/kernel/$dir"
done
cp "$work/kernel/lib/modules/$modules"/modules.{order,builtin,builtin.modinfo} \
  "$work/rootfs/lib/modules/$modules/"
chroot "$work/rootfs" depmod "$modules"
mkfs.ext4 -q -L usb-guest -d "$work/rootfs" "$work/rootfs.img" 1200M >&2

mkdir -p "$work/initramfs"/{bin,dev,proc,sys,root,modules}
cp /bin/busybox "$work/initramfs/bin/busybox"
cp "$here/initramfs_init.sh" "$work/initramfs/init"
chmod 755 "$work/initramfs/init"
: >"$work/initramfs/modules.order"
for module in "${initramfs_modules[@]}"; do
  file=$(find "$work/kernel/lib/modules/$modules" -name "$module.ko" | head -n1)
  [[ -n "$file" ]] || continue  # built into this kernel
  cp "$file" "$work/initramfs/modules/"
  echo "$module" >>"$work/initramfs/modules.order"
done
(cd "$work/initramfs" && find . | cpio -o -H newc --quiet | gzip -1) >"$work/initrd.img"

mkdir "$work/guest"
mv "$work/vmlinuz" "$work/initrd.img" "$work/rootfs.img" "$work/guest/"
echo "$kernel $kernel_version $suite" >"$work/guest/complete"
# Only the newest guest is kept.
find "$cache" -mindepth 1 -maxdepth 1 -not -path "$work" -exec rm -rf {} +
mv "$work/guest" "$guest"
echo "$guest"
