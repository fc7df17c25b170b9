#!/usr/bin/env python3
"""Whole runs of the Windows build under Wine with something in the way of
its writes. A full small volume is not available under Wine, but Wine writes
through the Linux system calls, so a file-size limit (prlimit --fsize, with
SIGXFSZ ignored) makes WriteFile fail just as a full disk would. For limits
on both sides of each generated file's length: one error line naming the
first file too long, files written before it new and whole, every other file
as it was before the run, no temporary file left. Then symbolic links under
generated names, to a file outside the folder and to none: replaced by the
new file, nothing outside written or created; and a FIFO, which the run must
not wait on. Last, the help, the version and a check written into a pipe
whose reader has gone: no failure, the status is what it would have been.

    write_faults.py WINE MOLDUX_EXE
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

ORDER = ["ABC#.BAT", "ABC$.BAT", "ABC!.RSF", "ABC!.INI", "ABC!.BAT", "ABCZ.BAT", "ABC#.TXT"]
ERROR = b" <<< ERROR >>> "


def write_episode(folder):
    files = {
        "EP.DEF": b"[epi]\r\nfaults\r\n[map]\r\ne1m1 \"one\"\r\ne1m2 \"two\"\r\n"
                  b"[art]\r\n000 art1\r\n[snd]\r\n12000 boom\r\n[end]\r\n",
        "E1M1.QUO": b"[aut]\r\nsomeone\r\n[quo]\r\n01 first\r\n[end]\r\n",
        "E1M2.QUO": b"[quo]\r\n01 second\r\n[end]\r\n",
        "E1M1.MAP": b"x", "E1M2.MAP": b"x", "ART1.ART": b"x",
        "BOOM.RAW": b"\x80" * 3000,
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


def run(wine, program, folder, limit=None):
    """Runs the program in `folder` (project ABC) and returns (status, console)."""
    command = [wine, program, "ep.def"]
    if limit is not None:
        command = ["prlimit", "--fsize=%d" % limit] + command

    def ignore_file_size_signal():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

    env = dict(os.environ, SOURCE_DATE_EPOCH="0")
    done = subprocess.run(command, cwd=folder, input=b"abc\n", stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, env=env, timeout=120,
                          preexec_fn=ignore_file_size_signal)
    return done.returncode, done.stdout


def contents(folder):
    result = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as f:
            result[name] = f.read()
    return result


def main():
    wine, program = sys.argv[1], os.path.abspath(sys.argv[2])
    failures = []
    scratch = tempfile.mkdtemp(prefix="moldux-write-faults.")
    try:
        clean_folder = os.path.join(scratch, "clean")
        os.mkdir(clean_folder)
        write_episode(clean_folder)
        status, console = run(wine, program, clean_folder)
        if status != 0:
            print(console.decode("latin-1"))
            sys.exit("the undisturbed run failed")
        clean = contents(clean_folder)

        limits = [0]
        for name in ORDER:
            limits += [len(clean[name]) - 1, len(clean[name])]
        for limit in limits:
            folder = os.path.join(scratch, "limit-%d" % limit)
            os.mkdir(folder)
            write_episode(folder)
            for name in ORDER:
                with open(os.path.join(folder, name), "wb") as out:
                    out.write(b"earlier " + name.encode())
            before = contents(folder)
            status, console = run(wine, program, folder, limit)
            after = contents(folder)
            failing = 0
            while failing < len(ORDER) and len(clean[ORDER[failing]]) <= limit:
                failing += 1
            where = "limit %d: " % limit
            if sorted(after) != sorted(before):
                failures.append(where + "files differ in name: %s" % sorted(after))
            if failing == len(ORDER):
                if status != 0 or after != {k: clean[k] for k in after}:
                    failures.append(where + "a run within the limit did not write every file")
                continue
            expected_line = ERROR + b" Cannot write " + ORDER[failing].encode() + b" in full."
            if status != 1:
                failures.append(where + "exit status %d" % status)
            if console.count(ERROR) != 1 or expected_line not in console:
                failures.append(where + "console: %r" % console[-200:])
            reference_reached = failing >= 3
            for i, name in enumerate(ORDER):
                kept = (name == "ABC#.TXT" and reference_reached and len(clean[name]) <= limit)
                wanted = clean[name] if i < failing or kept else before[name]
                if after.get(name) != wanted:
                    failures.append(where + name + " is neither right nor as it was")

        folder = os.path.join(scratch, "links")
        outside = os.path.join(scratch, "outside")
        os.mkdir(folder)
        os.mkdir(outside)
        write_episode(folder)
        with open(os.path.join(outside, "victim"), "wb") as out:
            out.write(b"outside")
        os.symlink(os.path.join(outside, "victim"), os.path.join(folder, "ABC!.INI"))
        os.symlink(os.path.join(outside, "missing"), os.path.join(folder, "abc#.bat"))
        status, console = run(wine, program, folder)
        if status != 0:
            failures.append("links: exit status %d" % status)
        if sorted(os.listdir(outside)) != ["victim"]:
            failures.append("links: a file was created outside: %s" % os.listdir(outside))
        with open(os.path.join(outside, "victim"), "rb") as f:
            if f.read() != b"outside":
                failures.append("links: the outside file was written through the link")
        for name, clean_name in (("ABC!.INI", "ABC!.INI"), ("abc#.bat", "ABC#.BAT")):
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.path.isfile(path):
                failures.append("links: %s was not replaced by a file" % name)
            elif open(path, "rb").read() != clean[clean_name]:
                failures.append("links: %s does not hold the new file" % name)

        # Wine does not rename a file over a FIFO (Windows folders hold none):
        # the run must not wait on it, and either replaces it or says that it
        # cannot.
        folder = os.path.join(scratch, "fifo")
        os.mkdir(folder)
        write_episode(folder)
        os.mkfifo(os.path.join(folder, "ABC#.TXT"))
        status, console = run(wine, program, folder)
        path = os.path.join(folder, "ABC#.TXT")
        replaced = status == 0 and os.path.isfile(path) and open(path, "rb").read() == clean["ABC#.TXT"]
        refused = (status == 1 and console.count(ERROR) == 1 and
                   b" Cannot replace ABC#.TXT (" in console)
        if not (replaced or refused):
            failures.append("fifo: exit status %d, console %r" % (status, console[-200:]))

        # Wine tells a write into a pipe whose reader has gone apart from
        # Windows (ERROR_PIPE_NOT_CONNECTED, not ERROR_NO_DATA).
        folder = os.path.join(scratch, "gone-reader")
        os.mkdir(folder)
        write_episode(folder)
        for arguments, wanted in ((["--help"], 0), (["--version"], 0),
                                  (["--check", "ep.def"], 0), (["--check", "none.def"], 1)):
            reader, writer = os.pipe()
            os.close(reader)
            done = subprocess.run([wine, program] + arguments, cwd=folder, stdin=subprocess.DEVNULL,
                                  stdout=writer, stderr=subprocess.PIPE, timeout=120)
            os.close(writer)
            if done.returncode != wanted or done.stderr:
                failures.append("gone reader, %s: exit status %d, standard error %r"
                                % (" ".join(arguments), done.returncode, done.stderr[-200:]))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("write faults under a file-size limit, links, a FIFO and a gone reader: %d limits checked"
          % len(limits))


if __name__ == "__main__":
    main()
