#!/usr/bin/env python3
"""A stand-in for the PlatformIO launcher, for tests only.

Each run appends one JSON line to log.jsonl in the state folder named by
CORVANE_PIO_STATE: its arguments and its working folder. It answers the
commands the program runs the way PlatformIO would, closely enough for the
program's side: the platform list, an install, an init that writes
platformio.ini, a build with awkward output, and the board list.

CORVANE_PIO_EXIT sets the exit code, CORVANE_PIO_SLEEP a pause in seconds
before the end, CORVANE_PIO_CRASH=1 makes the run kill itself; each applies
only to the command named by CORVANE_PIO_ON (the first argument), or to
every command when that is unset.
"""
import json
import os
import signal
import sys
import time

state = os.environ.get("CORVANE_PIO_STATE", ".")
args = sys.argv[1:]
with open(os.path.join(state, "log.jsonl"), "a", encoding="utf-8") as log:
    log.write(json.dumps({"argv": args, "cwd": os.getcwd()}) + "\n")

installed_file = os.path.join(state, "platforms.json")
try:
    with open(installed_file, encoding="utf-8") as f:
        installed = json.load(f)
except OSError:
    installed = []

out = sys.stdout.buffer


def say(text):
    out.write(text.encode("utf-8"))
    out.flush()


command = args[0] if args else ""
if args[:3] == ["platform", "list", "--json-output"]:
    platforms = [{"name": name, "version": "1.0.0"} for name in installed]
    platforms.append({"title": "a platform without a name"})
    say(json.dumps(platforms))
elif args[:2] == ["platform", "install"] and len(args) == 3:
    installed.append(args[2])
    with open(installed_file, "w", encoding="utf-8") as f:
        json.dump(installed, f)
    say("Installing %s\nPlatform %s has been installed.\n" % (args[2], args[2]))
elif command == "init" and "--board" in args:
    board = args[args.index("--board") + 1]
    options = [args[i + 1] for i, a in enumerate(args) if a == "-O" and i + 1 < len(args)]
    with open("platformio.ini", "w", encoding="utf-8") as ini:
        ini.write("[env:%s]\nboard = %s\n" % (board, board))
        for option in options:
            key, _, value = option.partition("=")
            ini.write("%s = %s\n" % (key, value))
    say("Project has been initialized for %s\n" % board)
elif command == "run" and "-e" in args:
    say("Größe: 1234 Bytes\n")
    out.write(b"zero\x00byte\n")
    out.flush()
    say("first half ")
    time.sleep(0.2)
    say("second half\n")
    if "upload" in args:
        say("Uploading .pio/build/firmware.bin\n")
elif args[:2] == ["boards", "--json-output"]:
    say(json.dumps([
        {"id": "bluepill_f103c8", "mcu": "STM32F103C8T6", "fcpu": 72000000,
         "rom": 65536, "ram": 20480, "name": "BluePill F103C8", "platform": "ststm32",
         "frameworks": ["arduino", "stm32cube"]},
        {"id": "büro", "mcu": "ATMEGA328P", "fcpu": 16000000, "rom": 32768, "ram": 2048,
         "name": "Büro Uno", "platform": "atmelavr", "frameworks": ["arduino"]},
    ]))
else:
    say("Error: unknown command %s\n" % " ".join(args))
    sys.exit(2)

applies = os.environ.get("CORVANE_PIO_ON", command) == command
if applies:
    time.sleep(float(os.environ.get("CORVANE_PIO_SLEEP", "0")))
    if os.environ.get("CORVANE_PIO_CRASH") == "1":
        os.kill(os.getpid(), signal.SIGSEGV)
    sys.exit(int(os.environ.get("CORVANE_PIO_EXIT", "0")))
