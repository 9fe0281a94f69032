#!/bin/bash
# PID 1 of the USB test's guest: mounts what a system has, runs the scenarios named on the
# kernel's command line (usb_scenarios=a,b; none: all), and powers the guest off.
export PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t tmpfs -o mode=755 tmpfs /run
mount -t tmpfs -o mode=1777 tmpfs /tmp
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs -o mode=1777 tmpfs /dev/shm
ln -sf /proc/self/fd /dev/fd
hostname usb-guest

scenarios=$(sed -n 's/.*usb_scenarios=\([^ ]*\).*/\1/p' /proc/cmdline | tr ',' ' ')
# shellcheck disable=SC2086
bash /mnt/work/scenarios.sh $scenarios
echo "usb-guest: scenarios ended with status $?"
sync
mount -o remount,ro /mnt/work
echo o >/proc/sysrq-trigger
sleep 30
