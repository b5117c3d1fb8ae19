#!/usr/bin/env python3
"""Builds the shipped documents from their sources in the repository:
assets/templates/NewTemplate.zip from assets/templates/NewTemplate/ and
"assets/sampledoc/Sample Diagram.kvg" from assets/sampledoc/source/.
Entries are deflate-compressed, named by their path below the source folder ("/" separators)."""
import os
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
assets = os.path.dirname(here)


def pack(source, target):
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
        for folder, _dirs, files in sorted(os.walk(source)):
            for name in sorted(files):
                path = os.path.join(folder, name)
                entry = os.path.relpath(path, source).replace(os.sep, "/")
                data = open(path, "rb").read() or b"<EMPTY/>"
                info = zipfile.ZipInfo(entry, date_time=(2024, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, data)


pack(os.path.join(here, "NewTemplate"), os.path.join(here, "NewTemplate.zip"))
pack(os.path.join(assets, "sampledoc", "source"), os.path.join(assets, "sampledoc", "Sample Diagram.kvg"))
