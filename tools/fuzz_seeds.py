#!/usr/bin/env python3
"""Seeds the corpus of a fuzz target (tools/fuzz) from the content folder: every scene, template
and level file (scenes rewritten as one template tree), pointer scripts, and small preference
stores. Writing the same seeds again is harmless."""
import hashlib
import json
import os
import re
import sqlite3
import sys
import tempfile


def put(corpus, data):
    if isinstance(data, str):
        data = data.encode()
    name = hashlib.sha1(data).hexdigest()
    with open(os.path.join(corpus, "seed-" + name), "wb") as f:
        f.write(data)


def json_files(content):
    for folder, _, files in os.walk(content):
        for name in sorted(files):
            if name.endswith(".json"):
                yield os.path.join(folder, name)


def content_seeds(content, corpus):
    for path in json_files(content):
        text = open(path, encoding="utf-8").read()
        put(corpus, text)
        try:
            doc = json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))
        except ValueError:
            continue
        # The fuzz target reads templates; a scene's objects become the children of one tree.
        if isinstance(doc, dict) and "objects" in doc:
            put(corpus, json.dumps({"object": {"name": "Scene", "children": doc["objects"]}}))


def script_seeds(corpus):
    lines = [{"t": 0.0, "x": 0.5, "y": 0.2, "down": True}, {"t": 0.25, "x": 0.7, "y": 0.2, "down": True},
             {"t": 0.5, "x": 0.3, "y": 0.25, "down": True}, {"t": 1.0, "x": 0.3, "y": 0.25, "down": False}]
    put(corpus, "".join(json.dumps(line) + "\n" for line in lines))
    put(corpus, '{"t": 0.000000, "x": 0.500000, "y": 0.100000, "down": true}\n\n')


def store_seeds(corpus):
    for rows in ([], [("CurrentLevelIndex", 3), ("CurrentLevelLoopIndex", 1), ("EarnedCoins", 950)],
                 [("Level0Score", 5), ("Level1Score", "text"), ("SkinAcquired_3", 2**40)]):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "prefs.sqlite")
            db = sqlite3.connect(path)
            db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
            db.executemany("INSERT INTO prefs VALUES (?, ?)", rows)
            db.commit()
            db.close()
            put(corpus, open(path, "rb").read())
    put(corpus, b"")


def main():
    target, content, corpus = sys.argv[1:4]
    if target == "content":
        content_seeds(content, corpus)
    elif target == "input_script":
        script_seeds(corpus)
    else:
        store_seeds(corpus)


if __name__ == "__main__":
    main()
