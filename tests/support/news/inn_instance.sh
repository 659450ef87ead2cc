#!/bin/sh
# A private inn2 news server for one test, under a folder of its own:
#   inn_instance.sh start DIR   (prints "port N", then "ready" when it takes readers)
#   inn_instance.sh stop DIR
# Loopback only; nothing in /etc or /var is read or touched, so nothing of
# the machine's own news set-up (its load limit, its filters, its groups)
# can refuse a test. Run as root or as news. Its one port is taken by the
# server itself: a socket bound to port 0 and listening is handed to innd as
# systemd hands it a socket (LISTEN_FDS), so no other program can take the
# port in between; innd hands each reader to nnrpd, and nnrpd posts back
# over innd's local socket.
set -e
cmd=$1 D=$2
export INNCONF="$D/etc/inn.conf"
bin=/usr/lib/news/bin
stop() {
    runuser -u news -- env INNCONF="$INNCONF" $bin/ctlinnd -t 5 shutdown done >/dev/null 2>&1 || true
    for sig in TERM KILL; do
        [ -f "$D/innd.pid" ] && kill -$sig "-$(cat "$D/innd.pid")" 2>/dev/null || true
        sleep 0.2
    done
}
if [ "$cmd" = stop ]; then
    stop
    exit 0
fi
# ctlinnd's socket, "$D/run/ctlinndXXXXXX", must fit a socket address.
if [ ${#D} -gt 80 ]; then
    echo "inn2 cannot run in $D: the path is too long for its sockets" >&2
    exit 1
fi
rm -rf "$D/etc" "$D/db" "$D/run" "$D/log" "$D/tmp" "$D/http" "$D/spool"
mkdir -p "$D/etc/filter" "$D/db" "$D/run" "$D/log" "$D/tmp" "$D/http" \
         "$D/spool/articles" "$D/spool/overview" "$D/spool/incoming/tmp" "$D/spool/outgoing" \
         "$D/spool/archive" "$D/spool/innfeed"
# Limits of its own: no load limit for readers (a busy machine is not a
# reason to refuse one), no age limit for articles, no connection limit.
cat > "$INNCONF" <<CONF
domain: example.com
pathhost: news.example.com
fromhost: news.example.com
server: 127.0.0.1
organization: "Brindlewick tests"
mta: "/bin/true %s"
mailcmd: /bin/true
pathnews: /usr/lib/news
bindaddress: 127.0.0.1
ovmethod: tradindexed
hismethod: hisv6
enableoverview: true
nnrpdloadlimit: 0
maxconnections: 0
artcutoff: 0
initialtimeout: 600
clienttimeout: 1800
pgpverify: false
doinnwatch: false
readerswhenstopped: true
pathetc: $D/etc
pathfilter: $D/etc/filter
pathdb: $D/db
pathrun: $D/run
pathlog: $D/log
pathhttp: $D/http
pathspool: $D/spool
patharticles: $D/spool/articles
pathoverview: $D/spool/overview
pathincoming: $D/spool/incoming
pathoutgoing: $D/spool/outgoing
patharchive: $D/spool/archive
pathtmp: $D/spool/incoming/tmp
CONF
cat > "$D/etc/storage.conf" <<'CONF'
method tradspool {
    newsgroups: *
    class: 0
}
CONF
printf 'ME:!*/!local::\n' > "$D/etc/newsfeeds"
# No feeding peer: every connection to the port is a reader's.
: > "$D/etc/incoming.conf"
cat > "$D/etc/readers.conf" <<'CONF'
auth "localhost" {
    hosts: "localhost, 127.0.0.1, stdin"
    default: "<localhost>"
}
access "localhost" {
    users: "<localhost>"
    newsgroups: "*"
    access: RPA
}
CONF
cat > "$D/db/active" <<'CONF'
control 0000000000 0000000001 n
control.cancel 0000000000 0000000001 n
junk 0000000000 0000000001 n
local.general 0000000000 0000000001 y
local.test 0000000000 0000000001 y
local.日本 0000000000 0000000001 y
CONF
: > "$D/db/active.times"
printf 'local.general\tLocal general group.\nlocal.test\tLocal test group.\n' > "$D/db/newsgroups"
chown -R news:news "$D"
runuser -u news -- env INNCONF="$INNCONF" sh -c "cd '$D/db' && touch history && $bin/makedbz -i -o"
# innd in a process group of its own, so that stop ends all of it, as news,
# on the listening socket made here; the port it got is written to "port".
/usr/bin/python3 - "$D" "$bin/innd" > "$D/innd.out" 2>&1 <<'PY' &
import os, pwd, socket, sys
d, innd = sys.argv[1], sys.argv[2]
sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
sock.bind(("127.0.0.1", 0))
sock.listen(64)
with open(d + "/port.new", "w") as f:
    f.write("%d\n" % sock.getsockname()[1])
os.rename(d + "/port.new", d + "/port")
# innd takes a socket it is handed only on the port inn.conf names.
with open(d + "/etc/inn.conf", "a") as f:
    f.write("port: %d\n" % sock.getsockname()[1])
os.setsid()
if sock.fileno() != 3:
    os.dup2(sock.fileno(), 3)
os.set_inheritable(3, True)
if os.getuid() == 0:
    news = pwd.getpwnam("news")
    os.setgroups([])
    os.setgid(news.pw_gid)
    os.setuid(news.pw_uid)
os.environ.update(LISTEN_FDS="1", LISTEN_PID=str(os.getpid()), INNCONF=d + "/etc/inn.conf")
os.execv(innd, [innd, "-f"])
PY
echo $! > "$D/innd.pid"
for _ in $(seq 300); do [ -s "$D/port" ] && break; sleep 0.1; done
read=$(cat "$D/port" 2>/dev/null || true)
if [ -z "$read" ]; then
    echo "inn2 did not start: no port was bound: $(cat "$D/innd.out")" >&2
    stop
    exit 1
fi
echo "port $read"
# Ready when innd answers on its control socket and the port greets as
# nnrpd does. A loaded machine can take long to start it: the bound only
# ends a hang.
deadline=$(( $(date +%s) + 180 ))
while [ "$(date +%s)" -lt "$deadline" ]; do
    if ! kill -0 "$(cat "$D/innd.pid")" 2>/dev/null; then
        echo "innd ended: $(cat "$D/innd.out")" >&2
        stop
        exit 1
    fi
    if ! control=$(runuser -u news -- env INNCONF="$INNCONF" $bin/ctlinnd -t 10 mode 2>&1); then
        waiting="innd's control socket: $control"
    elif ! greeting=$(/usr/bin/python3 -c "
import socket
s = socket.create_connection(('127.0.0.1', $read), 10)
s.settimeout(30)
print(s.makefile('rb').readline().decode('latin-1'), end='')" 2>&1); then
        waiting="the reader's greeting: $greeting"
    else
        case "$greeting" in
        200*|201*) echo ready; exit 0 ;;
        esac
        waiting="the reader's greeting, which was: $greeting"
    fi
    sleep 0.2
done
echo "inn2 did not start: still waiting for $waiting $(cat "$D/innd.out" "$D/log/errlog" 2>/dev/null)" >&2
stop
exit 1
