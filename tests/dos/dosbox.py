"""Runs DOS commands in DOSBox without a display and collects what they did.

One run mounts a project folder as C: and a fresh harness folder as D:. The
harness folder holds the stand-in programs (on the PATH), the generated
configuration, the shell's input and what the run leaves for inspection:
the stand-ins' log, the shell's console output and a mark written once the
commands have come back.

The commands are fed to a second shell as its standard input
(COMMAND < D:\\IN.TXT > D:\\OUT.TXT): a batch file started there with a
plain CALL returns to that shell and its console output is captured, which
neither "CALL X.BAT > LOG" nor "COMMAND /C X.BAT > LOG" manage in DOSBox 0.74.
The shell reads a command line up to its CR, so a PAUSE in the called batch
takes the byte that follows that CR from the same input as its key.
"""

import dataclasses
import os
import shutil
import subprocess
from pathlib import Path

import standins

DONE_MARK = "DONE.TXT"


def find_dosbox():
    """The path of the dosbox program, or None when it is not installed."""
    return shutil.which("dosbox")


@dataclasses.dataclass
class RunResult:
    log: list  # lines the stand-ins wrote, in the order they ran
    console: str  # the shell's captured output from the first fed command on
    completed: bool  # the commands came back and the shell ran to its end
    timed_out: bool  # DOSBox had to be killed at the time limit
    harness: Path  # the folder mounted as D:, kept for a look after a failure


def _config(project, harness):
    return f"""[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[midi]
mpu401=none
[dos]
keyboardlayout=none
[autoexec]
mount c "{project}"
mount d "{harness}"
c:
set PATH=Z:\\;D:\\
COMMAND < D:\\IN.TXT > D:\\OUT.TXT
exit
"""


def run(dosbox, project, harness, feed, programs=None, time_limit=30):
    """Runs the command lines `feed` with `project` as the current folder C:.

    `feed` is text for the shell's standard input (CR LF line ends, see the
    module comment for keys); a line writing the done mark and EXIT are
    added. `programs` maps file names to bytes for D:\\ and defaults to the
    five regular stand-ins. `harness` must not exist yet. DOSBox is killed
    after `time_limit` seconds.
    """
    harness.mkdir(parents=True)
    for name, code in (programs or standins.standard_programs()).items():
        (harness / name).write_bytes(code)
    shell_input = feed + f"ECHO done>D:\\{DONE_MARK}\r\nEXIT\r\n"
    (harness / "IN.TXT").write_bytes(shell_input.encode("ascii"))
    conf = harness / "dosbox.conf"
    conf.write_text(_config(project.resolve(), harness.resolve()))

    env = dict(os.environ)
    env.update(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               HOME=str(harness.resolve()))
    # DOSBox ignores SIGTERM, hence the kill a second after the limit.
    with open(harness / "dosbox.out", "wb") as out:
        status = subprocess.run(
            ["timeout", "-k", "1", str(time_limit), dosbox, "-conf", str(conf)],
            stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
            env=env, check=False).returncode
    timed_out = status in (124, 137)

    log_path = harness / standins.LOG_FILE
    log = log_path.read_bytes().decode("latin-1").split("\r\n")[:-1] \
        if log_path.exists() else []
    console = _read_console(harness / "OUT.TXT")
    completed = (harness / DONE_MARK).exists() and not timed_out
    return RunResult(log, console, completed, timed_out, harness)


def _read_console(path):
    if not path.exists():
        return ""
    text = path.read_bytes().decode("latin-1").replace("\r", "")
    start = text.find("C:\\>")  # drops DOSBox's welcome box
    return text[start:] if start >= 0 else text
