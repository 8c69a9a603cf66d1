#!/bin/sh
# Runs the command as the unprivileged user "nobody", with a home and temporary folder of its own,
# when started as root, and as it is otherwise: root reads and lists whatever the permission bits
# say, so what an ordinary user meets (a folder they may not read) shows only to such a user.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown 65534:65534 "$home"
env -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" TMPDIR="$home" \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
