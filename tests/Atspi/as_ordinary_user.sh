#!/bin/sh
# Runs the command as the unprivileged user "nobody", with a home and temporary folder of its own,
# when started as root, and as it is otherwise: root reads and lists whatever the permission bits
# say, so what an ordinary user meets (a folder they may not read) shows only to such a user.
# Where "nobody" cannot reach a file the command names (a checkout in root's own home), the command
# runs as root without the two capabilities that pass over permission bits, which then bind it as
# they bind any user.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
nobody="--reuid=65534 --regid=65534 --clear-groups"
reachable=true
for argument in "$@"; do
    case "$argument" in
    /*) setpriv $nobody test -e "$argument" || reachable=false ;;
    esac
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
if $reachable; then
    chown 65534:65534 "$home"
    as_user="$nobody"
else
    as_user="--bounding-set=-dac_override,-dac_read_search"
fi
env -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" TMPDIR="$home" \
    setpriv $as_user "$@"
