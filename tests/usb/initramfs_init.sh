#!/bin/busybox sh
# The guest's first stage: loads what reading the disks needs, mounts the Debian root and the
# run's work disk, and hands over to the run's own script on the work disk.
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
# The accelerator's probe boot ends here.
grep -q usb_probe /proc/cmdline && echo o >/proc/sysrq-trigger
for module in $(cat /modules.order); do
  insmod "/modules/$module.ko" 2>/dev/null
done
for _ in $(seq 100); do
  [ -b /dev/vda ] && [ -b /dev/vdb ] && break
  sleep 0.1
done
mount -t ext4 /dev/vda /root || { echo "usb-guest: cannot mount the root disk"; exit 1; }
mount -t ext4 /dev/vdb /root/mnt/work || { echo "usb-guest: cannot mount the work disk"; exit 1; }
umount /proc /sys
mount --move /dev /root/dev
exec switch_root /root /bin/bash /mnt/work/guest_run.sh
