#!/usr/bin/python3
"""Follows a live region of the program's window through the accessibility bus (AT-SPI).

Usage: watch_live_region.py APP_NAME SECONDS

Waits for the application APP_NAME on the bus, then for a node with the attribute live=polite,
and prints one JSON line for each distinct text the node's Text interface shows, and one for each
event whose source is that node, until SECONDS have passed. Must run before the program starts:
the web view sends events only to listeners registered when it connects to the bus.
"""
import json
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

app_name, seconds = sys.argv[1], float(sys.argv[2])
found = {'app': None, 'live': None, 'text': None}


def say(kind, **fields):
    print(json.dumps({'kind': kind, **fields}, ensure_ascii=False), flush=True)


def nodes(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from nodes(child)


def text_of(node):
    text = node.get_text_iface()
    return text.get_text(0, text.get_character_count()) if text else node.get_name()


def on_event(event):
    live = found['live']
    if live is not None and event.source == live:
        say('event', type=event.type, text=text_of(live))


listener = Atspi.EventListener.new(on_event)
for kind in ('object:text-changed', 'object:children-changed', 'object:property-change'):
    listener.register(kind)


def look():
    try:
        if found['app'] is None:
            desktop = Atspi.get_desktop(0)
            apps = (desktop.get_child_at_index(i) for i in range(desktop.get_child_count()))
            found['app'] = next((a for a in apps if a is not None and a.get_name() == app_name), None)
        elif found['live'] is None:
            for node in nodes(found['app']):
                if (node.get_attributes() or {}).get('live') == 'polite':
                    found['live'] = node
                    say('live', role=node.get_role_name())
                    break
        else:
            text = text_of(found['live'])
            if text != found['text']:
                found['text'] = text
                say('text', text=text)
    except GLib.Error:
        # a node went away while it was read: the next look finds the tree as it is now
        found['live'] = None
    return True


GLib.timeout_add(100, look)
GLib.timeout_add(int(seconds * 1000), lambda: Atspi.event_quit())
Atspi.event_main()
