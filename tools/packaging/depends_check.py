#!/usr/bin/python3
"""Proves that a Debian package of the client names everything it needs in Depends.

Unpacks the package into a temporary folder, runs that program through a student's journey
against the local portal (under the X display of the environment, for example xvfb-run), and
collects every file of the system the process tree used: every shared object it mapped to run
(strace's mmap with PROT_EXEC, the programs it started, the executable mappings of
/proc/<pid>/maps) and every other file it opened (QML modules' qmldir and files, fonts, data).
Each file's package comes from `dpkg -S`; the check fails naming every package that is not in
the closure of the package's Depends over the installed packages' Depends, Pre-Depends and
Provides. Essential packages count as present (Debian's policy: no package declares them).

    xvfb-run -a -s "-screen 0 1280x800x24" tools/packaging/depends_check.py \
        --deb build/default/packages/qemi_1.0.0_amd64.deb \
        --portal build/default/tools/local-portal/local-portal \
        --media-dir build/default/portal-media --cert-dir build/default/portal-certs \
        [--drop-depend PKG]... [--expect-caught PKG]... [--keep DIR]

Each step of the journey waits on an event it can observe: a request the local portal recorded
(from this phase's program only), a folder the traced program listed, a line it printed, the
screen showing a page. A control is pressed once the screen shows it drawn (before that a press
lands on whatever the window shows, or on nothing).

--drop-depend removes a package from the Depends read from the package before the closure is
made: the check must then name it (how the check is shown to catch a missing dependency).
Exit status: 0 complete, 1 packages missing, 2 the journey could not be run.
"""

import argparse
import codecs
import glob
import json
import os
import re
import shutil
import signal
import ssl
import subprocess
import sys
import tempfile
import time
import urllib.request

# Folders whose files belong to packages. The unpacked program, home and temporary folders,
# /proc, /sys, /dev and /run are not the system's.
SYSTEM_PREFIXES = ("/usr/", "/lib/", "/lib64/", "/lib32/", "/bin/", "/sbin/", "/etc/", "/opt/",
                   "/var/lib/")
SHARED_OBJECT = re.compile(r"\.so(\.[0-9]+)*$")
WINDOW = "1280x800"


class JourneyError(Exception):
    pass


def log(text):
    print(text, flush=True)


# --- the process tree and its files ---------------------------------------------------------

def children_of(pid):
    """Every descendant of pid (from /proc/*/stat's parent ids)."""
    parents = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The command's name is in parentheses and may hold spaces.
        fields = stat[stat.rfind(")") + 2:].split()
        parents.setdefault(int(fields[1]), []).append(int(entry))
    tree, todo = [], [pid]
    while todo:
        p = todo.pop()
        tree.append(p)
        todo.extend(parents.get(p, []))
    return tree


def mapped_files(pids):
    """Executable mappings, and mapped files that are not shared objects, of the processes."""
    found = set()
    for pid in pids:
        try:
            with open(f"/proc/{pid}/maps") as f:
                lines = f.readlines()
            found.add(os.readlink(f"/proc/{pid}/exe"))
        except OSError:
            continue
        for line in lines:
            parts = line.split(None, 5)
            if len(parts) < 6 or not parts[5].startswith("/"):
                continue
            path = parts[5].strip()
            if path.endswith(" (deleted)"):
                continue
            if "x" in parts[1] or not SHARED_OBJECT.search(path):
                found.add(path)
    return found


STRACE_OPEN = re.compile(r"\bopen(?:at)?\(.*= \d+<([^>]+)>")
STRACE_RESUMED_OPEN = re.compile(r"<\.\.\. open(?:at)? resumed>.*= \d+<([^>]+)>")
STRACE_EXEC_MMAP = re.compile(r"\bmmap\([^,]*, [^,]*, [^,]*PROT_EXEC[^,]*, [^,]*, \d+<([^>]+)>")
STRACE_EXECVE = re.compile(r"\bexecve\(\"([^\"]+)\"")


def traced_files(strace_log):
    """Files from strace's log: shared objects only when mapped to run, others when opened."""
    opened, run = set(), set()
    with open(strace_log, errors="replace") as f:
        for line in f:
            m = STRACE_EXEC_MMAP.search(line)
            if m:
                run.add(m.group(1))
                continue
            m = STRACE_EXECVE.search(line)
            if m and "= -1" not in line:
                run.add(m.group(1))
                continue
            m = STRACE_OPEN.search(line) or STRACE_RESUMED_OPEN.search(line)
            if m:
                opened.add(m.group(1))
    opened, run = {unescape(p) for p in opened}, {unescape(p) for p in run}
    # A shared object opened but never mapped to run was only looked at (Qt reads every
    # plugin's metadata in the folders it searches).
    return run | {p for p in opened if not SHARED_OBJECT.search(p)}


def unescape(path):
    """A path as strace prints it (bytes outside printable ASCII as octal escapes)."""
    if "\\" not in path:
        return path
    return codecs.escape_decode(path.encode())[0].decode("utf-8", "surrogateescape")


def system_files(paths):
    kept = set()
    for p in paths:
        if p.startswith(SYSTEM_PREFIXES) and not os.path.isdir(p):
            kept.add(p)
    return kept


# --- packages ----------------------------------------------------------------------------------

def owners(paths):
    """{path: set(packages)} from dpkg -S; paths owned by no package are left out."""
    def variants(p):
        out = [p]
        real = os.path.realpath(p)
        for q in (p, real):
            for a, b in (("/usr/lib/", "/lib/"), ("/usr/bin/", "/bin/"), ("/usr/sbin/", "/sbin/"),
                         ("/usr/lib64/", "/lib64/")):
                if q.startswith(a):
                    out.append(b + q[len(a):])
                elif q.startswith(b):
                    out.append(a + q[len(b):])
        if real not in out:
            out.append(real)
        return out

    queried = {}
    for p in paths:
        for v in variants(p):
            queried.setdefault(v, p)
    answers = {}
    names = sorted(queried)
    for i in range(0, len(names), 500):
        out = subprocess.run(["dpkg", "-S", *names[i:i + 500]], capture_output=True, text=True)
        for line in out.stdout.splitlines():
            if line.startswith("diversion by") or ": " not in line:
                continue
            pkgs, path = line.split(": ", 1)
            answers[path] = {x.strip().split(":")[0] for x in pkgs.split(",")}
    result = {}
    for p in paths:
        # The path as the program used it first; else its other spellings (merged /usr, links).
        for v in variants(p):
            if v in answers:
                result[p] = answers[v]
                break
    return result


def installed_packages():
    """{name: {"depends": [[alternatives]], "provides": [...], "essential": bool}}."""
    out = subprocess.run(
        ["dpkg-query", "-W", "-f",
         "${db:Status-Status}\t${Package}\t${Essential}\t${Pre-Depends}\t${Depends}\t"
         "${Provides}\n"],
        capture_output=True, text=True, check=True).stdout
    packages = {}
    for line in out.splitlines():
        status, name, essential, pre, dep, provides = (line.split("\t") + [""] * 6)[:6]
        if status != "installed":
            continue
        entry = packages.setdefault(name, {"depends": [], "provides": [], "essential": False})
        entry["depends"] += parse_relations(", ".join(x for x in (pre, dep) if x))
        entry["provides"] += [a[0] for a in parse_relations(provides)]
        entry["essential"] |= essential == "yes"
    return packages


def parse_relations(text):
    """'a (>= 1) | b, c:any' -> [["a", "b"], ["c"]]"""
    relations = []
    for group in text.split(","):
        names = []
        for alternative in group.split("|"):
            name = re.sub(r"\(.*?\)|\[.*?\]|<.*?>", "", alternative).strip().split(":")[0]
            if name:
                names.append(name)
        if names:
            relations.append(names)
    return relations


def closure(depends, packages):
    """Every installed package the relations reach; alternatives and virtual names each count
    with every installed package that can satisfy them."""
    providers = {}
    for name, entry in packages.items():
        providers.setdefault(name, set()).add(name)
        for virtual in entry["provides"]:
            providers.setdefault(virtual, set()).add(name)
    reached, todo = set(), [n for group in depends for n in group]
    while todo:
        name = todo.pop()
        for pkg in providers.get(name, ()):
            if pkg not in reached:
                reached.add(pkg)
                todo.extend(n for group in packages[pkg]["depends"] for n in group)
    return reached


def desktop_provided(path):
    """{package: why} from the file (blank lines and # comments skipped)."""
    named = {}
    if path:
        with open(path) as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith("#"):
                    pkg, _, why = line.partition(" ")
                    named[pkg] = why.strip()
    return named


def not_in(owned, allowed):
    """{package: [paths]} of the files whose packages are none of allowed. A file shared by
    several packages (the same file of each architecture) is allowed when any of them is."""
    missing = {}
    for path, pkgs in owned.items():
        if not pkgs & allowed:
            for p in pkgs:
                missing.setdefault(p, []).append(path)
    return missing


# --- the local portal and the program -----------------------------------------------------------

class Portal:
    """The local portal over HTTPS (meeting links must be https), with the test CA."""

    def __init__(self, binary, media_dir, cert_dir, folder):
        self.log = open(os.path.join(folder, "portal.log"), "w+")
        cert_dir = os.path.abspath(cert_dir)
        self.ca_file = os.path.join(cert_dir, "ca.pem")
        self.tls = ssl.create_default_context(cafile=self.ca_file)
        self.process = subprocess.Popen(
            [binary, "--port", "0", "--media-dir", media_dir,
             "--cert", os.path.join(cert_dir, "server.pem"),
             "--key", os.path.join(cert_dir, "server.key")],
            stdout=self.log, stderr=subprocess.STDOUT)
        self.url = None
        deadline = time.monotonic() + 30
        while self.url is None:
            self.log.seek(0)
            m = re.search(r"https?://127\.0\.0\.1:\d+", self.log.read())
            if m:
                self.url = m.group(0)
            elif self.process.poll() is not None or time.monotonic() > deadline:
                raise JourneyError("the local portal did not start")
            else:
                time.sleep(0.05)

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.url + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10, context=self.tls) as answer:
            return json.loads(answer.read() or b"{}")

    def forget_requests(self):
        """Each phase waits on the requests of its own program only."""
        self.call("POST", "/__test/requests/clear", {})

    def requested(self, prefix, then=None):
        """Whether a request's path began with prefix (and a later one's with then)."""
        paths = [r.get("path", "") for r in self.call("GET", "/__test/requests")["requests"]]
        first = next((i for i, p in enumerate(paths) if p.startswith(prefix)), None)
        if first is None or then is None:
            return first is not None
        return any(p.startswith(then) for p in paths[first + 1:])

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Client:
    """The unpacked program under strace, in a private home."""

    def __init__(self, binary, home, args, env, strace_log, output_log):
        self.output = open(output_log, "w+")
        pid_file = output_log + ".pid"
        # The traced shell writes its process id and becomes the program (same id).
        self.strace = subprocess.Popen(
            ["strace", "-f", "--seccomp-bpf", "-qq", "-y", "-s", "256",
             "-e", "trace=execve,open,openat,mmap", "-e", "status=successful",
             "-o", strace_log, "/bin/sh", "-c", 'echo $$ > "$0"; exec "$@"', pid_file,
             binary, "--window-size", WINDOW, *args],
            env=env, stdout=self.output, stderr=subprocess.STDOUT, cwd=home)
        self.pid = None
        deadline = time.monotonic() + 30
        while self.pid is None:
            try:
                with open(pid_file) as f:
                    self.pid = int(f.read().strip())
            except (OSError, ValueError):
                if self.strace.poll() is not None or time.monotonic() > deadline:
                    self.kill_all()
                    raise JourneyError("the program did not start under strace")
                time.sleep(0.05)
        self.seen = {self.pid}
        self.maps = set()

    def tree(self):
        """The program and every process it started that is still there (orphans included)."""
        tree = set(children_of(self.pid)) if os.path.exists(f"/proc/{self.pid}") else set()
        self.seen |= tree
        return tree | {p for p in self.seen if os.path.exists(f"/proc/{p}")}

    def sample(self):
        self.maps |= mapped_files(self.tree())

    def printed(self, text):
        self.output.seek(0)
        return text in self.output.read()

    def window(self):
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                             capture_output=True, text=True).stdout.split()
        # The program's window is the one of the size it was started at.
        for window in ids:
            geometry = subprocess.run(["xdotool", "getwindowgeometry", window],
                                      capture_output=True, text=True).stdout
            if "Geometry: " + WINDOW in geometry:
                return window
        return ids[-1] if ids else None

    def click(self, x, y):
        """Presses at (x, y) of the program's window; False when it has no window yet."""
        window = self.window()
        if not window:
            return False
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y),
                        "click", "1"], check=False)
        return True

    def kill_all(self):
        for pid in (self.tree() if self.pid else set()) | {self.strace.pid}:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.strace.wait()

    def stop(self):
        self.sample()
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass  # it ended by itself (the journey says what it did not reach)
        try:
            self.strace.wait(30)
        except subprocess.TimeoutExpired:
            # What is left of its tree (by the process ids it had), then strace.
            self.kill_all()


# A press that changed nothing on the screen (the target still drawn as it was) is made again
# this long after: the press's own event (a request, a folder listed) is what each step waits on;
# this only covers a press the window did not take.
PRESS_AGAIN_AFTER = 10


def wait_for(what, done, client, timeout, target=None):
    """Waits for done() (polling the event's source). With a target: presses it once it is
    drawn, and again only while it is still drawn, unchanged, PRESS_AGAIN_AFTER after a press."""
    deadline = time.monotonic() + timeout
    pressed_at = None
    while not done():
        if client.strace.poll() is not None:
            raise JourneyError(f"the program ended before {what}")
        if time.monotonic() > deadline:
            seen = f" ({target.name}: {target.seen()})" if target else ""
            raise JourneyError(f"the journey did not reach {what}{seen}")
        if target and (pressed_at is None or
                       time.monotonic() - pressed_at >= PRESS_AGAIN_AFTER) and target.drawn():
            if client.click(*target.press_at):
                log(f"  pressed {target.name}" + (" again" if pressed_at else ""))
                pressed_at = time.monotonic()
        time.sleep(0.2)
    client.sample()
    log(f"  reached: {what}")


class Target:
    """A control of the window to press: where, and how the screen shows it once it is drawn
    (colours at points of it and around it, in the window's coordinates; the window is at the
    screen's origin under Xvfb). Until then a press would land on whatever is there before it.
    Each look is a point and its colour, or a row of points one of which has the colour (text,
    whose glyphs need not fall on the same pixels every time)."""

    def __init__(self, name, press_at, looks):
        self.name, self.press_at = name, press_at
        self.looks = [(p if isinstance(p, list) else [p], colour) for p, colour in looks]

    def _colours(self):
        points = [point for row, _ in self.looks for point in row]
        return dict(zip(points, screen_pixels(points)))

    def drawn(self):
        seen = self._colours()
        return all(any(seen[p] is not None and all(abs(a - b) <= 3 for a, b in zip(seen[p], c))
                       for p in row) for row, c in self.looks)

    def seen(self):
        seen = self._colours()
        return ", ".join(f"{row[0]}{'..' + str(row[-1]) if len(row) > 1 else ''} "
                         f"{[seen[p] for p in row][:4]} (drawn: {c})" for row, c in self.looks)


def screen_pixels(points):
    """The colours (r, g, b) of the screen at points, read from the X display."""
    shot = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                          capture_output=True, check=False).stdout
    # P6 header: magic, width, height, maximum value, each followed by white space.
    fields, at = [], 0
    while len(fields) < 4 and at < len(shot):
        while at < len(shot) and shot[at:at + 1].isspace():
            at += 1
        start = at
        while at < len(shot) and not shot[at:at + 1].isspace():
            at += 1
        fields.append(shot[start:at])
    if len(fields) < 4 or fields[0] != b"P6":
        return [None] * len(points)
    width, data = int(fields[1]), shot[at + 1:]
    colours = []
    for x, y in points:
        i = (y * width + x) * 3
        colours.append(tuple(data[i:i + 3]) if i + 3 <= len(data) else None)
    return colours


def screenshot(folder, name):
    subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")],
                   capture_output=True, check=False)


# --- the journey -------------------------------------------------------------------------------

# What to press, in the window's coordinates at 1280x800 (the window the program opens at
# --window-size 1280x800), with the colours that show it drawn.
NAVY, RED, WHITE, BUTTON_GREY = (0x25, 0x31, 0x4c), (0xcc, 0x21, 0x29), (255, 255, 255), (240,) * 3
CONTINUE_ON_SIGN_IN_PAGE = Target(   # "Continue as ..." on the portal's sign-in page
    "the sign-in page's Continue", (445, 315),
    [((328, 315), NAVY), ((564, 315), NAVY), ((445, 299), NAVY), ((445, 290), WHITE)])
JOIN_MEETING = Target(               # the header's "Join Meeting"
    "Join Meeting", (1095, 66), [((1015, 52), RED), ((1175, 80), RED)])
FIRST_QUIZ_START = Target(           # the first quiz card's "Start"
    "the first quiz's Start", (1201, 179),
    [((1168, 164), NAVY), ((1236, 194), NAVY), ((1100, 170), WHITE)])
FIRST_UPLOAD_FILE = Target(          # the first assignment card's "Upload File"
    "the first assignment's Upload File", (476, 379),
    [((600, 370), BUTTON_GREY), ((476, 352), WHITE), ((476, 408), WHITE)])
FIRST_NOTE_PDF = Target(             # the first course note's "View PDF" (red text on the card)
    "the first note's View PDF", (1207, 199),
    [([(x, 199) for x in range(1175, 1241)], RED), ((1100, 199), WHITE), ((1250, 180), WHITE)])
# Two corners of the white card of the local portal's meeting page, on the screen: no screen
# before it shows white at both.
MEETING_CARD = [(300, 80), (980, 340)]


def meeting_page_drawn(client):
    return all(c == (255, 255, 255) for c in screen_pixels(MEETING_CARD))


def run_journey(binary, portal, work, shots):
    home = os.path.join(work, "home")
    documents = os.path.join(home, "Documents")
    os.makedirs(documents)
    with open(os.path.join(documents, "essay.pdf"), "wb") as f:
        f.write(b"%PDF-1.4\n%%EOF\n")
    runtime = os.path.join(home, "run")
    os.makedirs(runtime, mode=0o700)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QEMI_", "QT_", "QML"))}
    env.update({
        "HOME": home, "XDG_RUNTIME_DIR": runtime, "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "QEMI_PORTAL_URL": portal.url,
        "QEMI_CA_FILE": portal.ca_file,
        # The session token in a file of the private home: no credential store runs here.
        "QEMI_TOKEN_STORE": "file",
        # Qt Quick's own file dialog: the one that works on every desktop, and the one that
        # needs the most QML modules.
        "QEMI_FILE_DIALOG": "quick",
        "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu",
    })
    if os.getuid() == 0:
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    files, logs = set(), []

    def phase(name, args, steps, extra_env=None):
        log(f"journey: {name}")
        portal.forget_requests()
        strace_log = os.path.join(work, f"strace-{len(logs)}.log")
        client = Client(binary, home, args, {**env, **(extra_env or {})}, strace_log,
                        os.path.join(work, f"client-{len(logs)}.log"))
        logs.append(strace_log)
        try:
            for what, done, target in steps:
                try:
                    wait_for(what, lambda: done(client), client, 120, target)
                except JourneyError:
                    screenshot(shots, f"failed-{len(logs) - 1}")
                    raise
            screenshot(shots, f"phase-{len(logs) - 1}")
        finally:
            client.stop()
            files.update(client.maps)
            files.update(traced_files(strace_log))

    served = lambda prefix, then=None: (lambda client: portal.requested(prefix, then))

    # Signs in on the portal's page inside the window, as a student does; the home page opens
    # and plays the welcome video; the header's "Join Meeting" opens the meeting page.
    phase("sign-in page, home with the welcome video, the meeting page",
          ["--open-route", "/loginWebView"], [
              ("the sign-in page", served("/auth/google"), None),
              ("home after signing in", served("/api/profile"), CONTINUE_ON_SIGN_IN_PAGE),
              ("the welcome video playing", served("/media/welcome/"), None),
              ("the meeting page asked for", served("/meeting/"), JOIN_MEETING),
              ("the meeting page drawn", meeting_page_drawn, None),
          ])
    # Signed in from here on (the token stays in the private home).
    phase("a lecture playing", [], [
        ("the lecture playing", lambda client: client.printed("lecture-playing"), None),
    ], {"QEMI_PLAY_LECTURE": json.dumps({
        "videoId": 501, "title": "Welcome to the Course", "batchId": 12, "categoryId": 31,
        "description": "", "videoPath": portal.url + "/media/lectures/lecture-720p.mp4",
        "notes": ""})})
    phase("a quiz attempt", ["--open-route", "1:/quizSubView"], [
        ("the quiz list", served("/api/quiz"), None),
        ("the quiz attempt", served("/api/quiz/details"), FIRST_QUIZ_START),
    ])
    # The program keeps the attempt the quiz phase left open and would open it again at the next
    # start; the phases after it start without it.
    for journal in glob.glob(os.path.join(home, "data", "qemi", "students", "*",
                                          "quiz-journal.json")):
        os.remove(journal)
    # The dialog lists the folder it opens in (Documents): the folder read is the event.
    listed = FolderListed(documents)
    dialog_listed = lambda client: listed(logs[-1])
    phase("the file dialog", ["--open-route", "1:/assignmentSubView"], [
        ("the assignment list", served("/api/assignment"), None),
        ("the file dialog open", dialog_listed, FIRST_UPLOAD_FILE),
    ])
    phase("a PDF", ["--open-route", "1:/courseNotes"], [
        ("the course notes", served("/api/document/files"), None),
        ("the PDF", served("/media/notes/"), FIRST_NOTE_PDF),
    ])
    return files


class FolderListed:
    """Whether the traced program has opened a folder to list it (read on from where the last
    look stopped)."""

    def __init__(self, folder):
        self.needle = f'"{folder}"'
        self.offset = 0
        self.rest = ""

    def __call__(self, strace_log):
        with open(strace_log, errors="replace") as f:
            f.seek(self.offset)
            text = self.rest + f.read()
            self.offset = f.tell()
        lines = text.split("\n")
        self.rest = lines.pop()
        return any(self.needle in line and "O_DIRECTORY" in line for line in lines)


# --- the check ---------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--deb", required=True)
    parser.add_argument("--portal", required=True, help="the local portal program")
    parser.add_argument("--media-dir", required=True)
    parser.add_argument("--cert-dir", required=True,
                        help="the local portal's certificates (ca.pem, server.pem, server.key)")
    parser.add_argument("--drop-depend", action="append", default=[])
    parser.add_argument("--expect-caught", action="append", default=[],
                        help="also judge the same files against Depends without PKG: the "
                             "check must then name PKG (it proves the check catches it)")
    parser.add_argument("--desktop-provided",
                        help="a file naming packages the program reads from when the desktop "
                             "has them and does without (one a line, then why)")
    parser.add_argument("--keep", help="keep the logs and screenshots in this folder")
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="qemi-depends-")
    shots = options.keep or work
    if options.keep:
        os.makedirs(options.keep, exist_ok=True)
    try:
        root = os.path.join(work, "root")
        subprocess.run(["dpkg-deb", "-x", options.deb, root], check=True)
        binary = os.path.join(root, "usr/bin/qemi")
        depends_text = subprocess.run(["dpkg-deb", "-f", options.deb, "Depends"],
                                      capture_output=True, text=True, check=True).stdout.strip()
        depends = [g for g in parse_relations(depends_text)
                   if not set(g) & set(options.drop_depend)]
        if options.drop_depend:
            log("Depends without: " + ", ".join(options.drop_depend))

        portal = Portal(options.portal, options.media_dir, options.cert_dir, work)
        try:
            files = run_journey(binary, portal, work, shots)
        except JourneyError as e:
            log(f"depends check: {e} (logs and screenshots in {shots})")
            return 2
        finally:
            portal.stop()
            if options.keep:
                for name in os.listdir(work):
                    if name.endswith(".log"):
                        shutil.copy(os.path.join(work, name), options.keep)

        used = system_files(f for f in files if not f.startswith(root))
        owned = owners(used)
        packages = installed_packages()
        by_package = {}
        for path, pkgs in owned.items():
            for p in pkgs:
                by_package.setdefault(p, []).append(path)
        unowned = sorted(set(used) - set(owned))
        log(f"files of the system used: {len(used)}, from {len(by_package)} packages; "
            f"owned by no package (caches made on the machine): {len(unowned)}")
        essential = {n for n, e in packages.items() if e["essential"]}
        missing = not_in(owned, closure(depends, packages) | essential)
        for pkg, why in desktop_provided(options.desktop_provided).items():
            if pkg in missing:
                log(f"used when the desktop has it, not needed: {pkg} ({why})")
                del missing[pkg]
        caught_ok = True
        for pkg in options.expect_caught:
            without = [g for g in depends if pkg not in g]
            named = not_in(owned, closure(without, packages) | essential)
            if pkg in named:
                log(f"without {pkg} in Depends the check names it: "
                    f"{', '.join(sorted(named[pkg])[:2])}")
            else:
                log(f"depends check FAILED: without {pkg} in Depends it would not be named "
                    f"(the journey did not use it, or another dependency brings it)")
                caught_ok = False
        if options.keep:
            with open(os.path.join(options.keep, "used-files.txt"), "w") as f:
                for path in sorted(used):
                    f.write(f"{path}\t{','.join(sorted(owned.get(path, ['-'])))}\n")
        if missing:
            log("depends check FAILED: used at run time but not in the closure of Depends:")
            for p in sorted(missing):
                examples = sorted(missing[p])
                log(f"  {p}: {', '.join(examples[:3])}"
                    + (f" (+{len(examples) - 3} more)" if len(examples) > 3 else ""))
            return 1
        log("depends check passed: every package the journey used is in the closure of Depends")
        return 0 if caught_ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
