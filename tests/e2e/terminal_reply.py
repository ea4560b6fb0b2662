"""Runs kelo on a pseudo-terminal that plays a terminal answering the
graphics queries with a scripted reply, then opens the graph colour screen
and reports what kelo wrote.

usage: terminal_reply.py KELO WORKDIR REPLY [KELO_GRAPHICS [HOW]]
REPLY is sent (Python escapes allowed) when the device-attributes query
comes; an empty REPLY plays a terminal that does not answer. HOW "late"
sends it only after kelo has stopped waiting for it; "ahead" types Enter
and F7 before it, while kelo waits, and then expects the F7 prompt. Exits 0
and prints one word per finding, or exits 1 with the reason.
"""
import fcntl
import os
import pty
import re
import select
import struct
import sys
import termios
import time

kelo, workdir, reply = sys.argv[1], sys.argv[2], sys.argv[3].encode().decode("unicode_escape").encode("latin-1")
setting = sys.argv[4] if len(sys.argv) > 4 else ""
how = sys.argv[5] if len(sys.argv) > 5 else ""

env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": workdir, "TERM": "xterm-256color",
       "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
if setting:
    env["KELO_GRAPHICS"] = setting

pid, fd = pty.fork()
if pid == 0:
    os.chdir(workdir)
    os.execve(kelo, [kelo], env)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 400, 640))

out = b""
replied = False
echoed = False


def pump(until, timeout=10.0):
    global out, replied, echoed
    end = time.time() + timeout
    while time.time() < end:
        if until is not None and re.search(until, out):
            return True
        ready, _, _ = select.select([fd], [], [], 0.05)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return until is None
        if not chunk:
            return until is None
        out += chunk
        if not replied and b"\x1b[c" in out:
            replied = True
            if how == "ahead":
                os.write(fd, b"\r\x1b[18~")  # Enter on the title screen, then F7
                time.sleep(0.05)
            if how == "late":
                time.sleep(0.6)  # kelo waits 200 ms
            if reply:
                os.write(fd, reply)
    return until is None


def fail(why):
    print("FAIL:", why, repr(out[-400:]))
    sys.exit(1)


if how == "ahead":
    if not pump(rb"Enter File Name"):
        fail("the keys typed ahead were lost")
    print("typed-ahead")
    os.write(fd, b"\x1b")
    time.sleep(0.3)
    os.write(fd, b"\x1b[21~")  # F10
    if not pump(rb"Quit\?"):
        fail("no quit question")
    os.write(fd, b"y")
    pump(None, 5.0)
    _, status = os.waitpid(pid, 0)
    sys.exit(os.WEXITSTATUS(status))
if not pump(rb"<press return>"):
    fail("no title screen")
found = []
if replied:
    found.append("asked")
    query = out.find(b"\x1b[c")
    takeover = out.find(b"\x1b[?1049h")
    if takeover != -1 and takeover < query:
        fail("asked after the display was taken")
if reply and reply[2:-1].decode("latin-1") in out.decode("latin-1"):
    fail("the reply showed on the screen")
# Nothing of the reply reached the keys: the title screen still waits.
pump(rb"Kelo 3\.2", 0.5)
if re.search(rb"Kelo 3\.2", out):
    fail("the title screen ended without a key")
os.write(fd, b"\r")
if not pump(rb"Kelo 3\.2"):
    fail("no main screen")
os.write(fd, b"o")
if not pump(rb"raph colors"):
    fail("no options menu")
mark = len(out)
os.write(fd, b"g")
symbols = rb"\xe2\x96[\x80-\x9f]|\xe2[\xa0-\xa3][\x80-\xbf]"  # block elements or braille
pump(rb"\x1bP[0-9;]*q|" + symbols + rb"|No Hardware detected", 10.0)
shown = out[mark:]
if re.search(rb"\x1bP[0-9;]*q", shown):
    found.append("sixels")
elif re.search(symbols, shown):
    found.append("symbols")
elif b"No Hardware detected" in shown:
    found.append("none")
    os.write(fd, b"\r")
    time.sleep(0.3)
os.write(fd, b"Q")
time.sleep(0.5)
os.write(fd, b"\x1b[21~")  # F10
if not pump(rb"Quit\?"):
    fail("no quit question")
os.write(fd, b"y")
pump(None, 5.0)
_, status = os.waitpid(pid, 0)
if os.WEXITSTATUS(status) != 0:
    fail("exit status %d" % os.WEXITSTATUS(status))
print(" ".join(found))
