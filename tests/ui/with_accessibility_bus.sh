#!/bin/sh
# Runs a command with a session bus of its own and the accessibility bus on it switched on, as a
# screen reader does, so that the program's accessibility events reach the bus.
#   with_accessibility_bus.sh <command> [arguments...]
set -eu
exec dbus-run-session -- sh -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
      variant:boolean:true >/dev/null
  exec "$@"' with_accessibility_bus "$@"
