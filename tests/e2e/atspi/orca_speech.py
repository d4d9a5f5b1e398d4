#!/usr/bin/python3
"""Runs Debian's screen reader, Orca, and prints everything it speaks.

Usage: orca_speech.py [ORCA OPTIONS]

Each utterance goes to the standard output as one JSON line, {"at": seconds since the epoch,
"said": text}, the moment Orca hands it to its speech server; no sound card or synthesiser is
needed: Orca writes each utterance to its logger "speech", which this adds a handler to.
"""
import json
import logging
import re
import runpy
import sys

from orca import settings

UTTERANCE = re.compile(r"^SPEECH OUTPUT: '(.*)'(?: voice=\w+)?$", re.S)


class Spoken(logging.Handler):
    def emit(self, record):
        found = UTTERANCE.match(record.getMessage())
        if found:
            print(json.dumps({'at': record.created, 'said': found.group(1)}, ensure_ascii=False), flush=True)


logging.getLogger('speech').addHandler(Spoken())
# Orca gives up when a call to the accessibility bus takes longer than this; on a loaded machine
# its first calls, which start the bus's registry, can
settings.timeoutTime = 120
sys.argv = ['orca', *sys.argv[1:]]
runpy.run_path('/usr/bin/orca', run_name='__main__')
