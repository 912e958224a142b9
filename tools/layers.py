#!/usr/bin/env python3
"""Checks the layers of src/: each folder includes only its own headers, those of the layers
below it, and the system libraries that layer may use. Prints the include graph (which layer
includes which, how many times) and every include that breaks the rule.

    tools/layers.py [--graph] [SRC]

Exit status 1 when an include breaks the rule. The build's include roots enforce the project
headers too; this check also covers the system headers, which every file could reach.
"""
import os
import re
import sys
from collections import Counter, defaultdict

# The layers each layer stands on (directly or not). "assets" is the generated header of the
# embedded images.
BELOW = {
    "platform": [],
    "drawing": ["platform", "assets"],
    "audio": ["platform"],
    "world": ["drawing", "platform", "assets"],
    "hospital": ["world", "drawing", "platform", "assets"],
    "future": ["world", "drawing", "platform", "assets"],
    "app": ["hospital", "future", "world", "audio", "drawing", "platform", "assets"],
}

# System headers by the library they belong to; a layer may include the libraries listed.
LIBRARIES = {
    "SDL": re.compile(r"^SDL/"),
    "GL": re.compile(r"^(GL|GLES\d?)/"),
    "PortAudio": re.compile(r"^(portaudio|pa_)"),
    "ALSA": re.compile(r"^alsa/"),
    "Vorbis": re.compile(r"^(vorbis|ogg)/"),
    "X11": re.compile(r"^X11/"),
    "Wayland": re.compile(r"^wayland-"),
    "fontconfig": re.compile(r"^fontconfig/"),
    "JACK": re.compile(r"^jack/"),
}
ALLOWED_LIBRARIES = {
    "platform": {"SDL", "X11", "Wayland"},
    "drawing": {"SDL", "GL", "fontconfig"},
    "audio": {"PortAudio", "ALSA", "JACK", "Vorbis"},
    "world": set(),
    "hospital": set(),
    "future": set(),
    "app": {"SDL"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def library_of(header):
    for name, pattern in LIBRARIES.items():
        if pattern.match(header):
            return name
    return None


def scan(src):
    """Yields (layer, path, line number, kind, target) for every include of src/."""
    for layer in sorted(os.listdir(src)):
        folder = os.path.join(src, layer)
        if not os.path.isdir(folder):
            continue
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        quote, header = match.groups()
                        if quote == '"':
                            yield layer, path, number, "layer", header.split("/")[0]
                        else:
                            library = library_of(header)
                            if library:
                                yield layer, path, number, "library", library


def main(argv):
    show_graph = "--graph" in argv
    args = [a for a in argv if not a.startswith("--")]
    here = os.path.dirname(os.path.abspath(__file__))
    src = args[0] if args else os.path.join(here, "..", "src")
    src = os.path.normpath(src)

    graph = defaultdict(Counter)
    faults = []
    for layer, path, number, kind, target in scan(src):
        where = f"{os.path.relpath(path, os.path.dirname(src))}:{number}"
        if layer not in BELOW:
            faults.append(f"{where}: folder {layer} is no known layer")
            continue
        if kind == "layer":
            if target == layer:
                continue
            graph[layer][target] += 1
            if target not in BELOW[layer]:
                faults.append(f"{where}: {layer} may not include {target}/")
        else:
            graph[layer][f"<{target}>"] += 1
            if target not in ALLOWED_LIBRARIES[layer]:
                faults.append(f"{where}: {layer} may not include {target} headers")

    if show_graph or faults:
        for layer in BELOW:
            uses = ", ".join(f"{t} {n}" for t, n in sorted(graph[layer].items()))
            print(f"{layer:9} -> {uses or '(nothing)'}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layers.py: {len(faults)} include(s) break the layers")
        return 1
    print("layers.py: every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
