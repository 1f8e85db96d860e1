"""The pipeline from the lists to the table: read every list of the
catalogue, make the places (Czech list, Slovak lists, the cities' boroughs,
whole towns), give every place its rows and texts, check every row against
the record rules and put the rows in table order."""

import os
import re
import subprocess
from collections import Counter

from . import reviewed
from .catalogue import read_catalogue
from .cities import read_quarters, settle_wholes
from .czech import places_from_czech_list
from .order import collation_key
from .place import Collector
from .readers import READERS
from .record import code_faults, place_faults, with_trailing_blank
from .slovak import (newer_street_codes_of_parts, places_from_sk_municipalities,
                    places_from_sk_parts, places_from_sk_several_codes, street_offices)
from .slovak_index import index_slovak_lists
from .spellings import one_spelling_per_place
from .texts import assign_texts

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class TableError(Exception):
    pass


def read_all(folder, catalogue=None):
    """Reads every list that the catalogue names from `folder` and makes the
    places of the directory from them."""
    catalogue = catalogue or read_catalogue()
    missing = [source.file for source in catalogue.lists
               if not os.path.isfile(os.path.join(folder, source.file))]
    if missing:
        raise TableError("the lists %s are not in %s" % (", ".join(missing), os.path.abspath(folder)))
    reviewed.forget_use()
    col = Collector()
    for source in catalogue.lists:
        col.rows[source.role] = READERS[source.role](os.path.join(folder, source.file))
    places_from_czech_list(col)
    index_slovak_lists(col)
    street_offices(col)
    places_from_sk_municipalities(col)
    places_from_sk_several_codes(col)
    places_from_sk_parts(col)
    newer_street_codes_of_parts(col)
    read_quarters(col)
    settle_wholes(col)
    col.twins = one_spelling_per_place(col, set(col.sk.geonames) | {
        name for name, _ in col.sk.geonames_2021})
    return col


def build_entries(col):
    """The table rows in table order: dicts with code, stored place text and
    the place they come from; and the places whose text was shortened."""
    places = [p for _, p in sorted(col.places.items(), key=lambda item: repr(item[0]))
              if p.codes and not p.dropped]
    rows, shortened, problems = assign_texts(places)
    if problems:
        raise TableError("\n".join(problems))
    faults = []
    for row in rows:
        row["stored"] = with_trailing_blank(row["text"])
        for fault in code_faults(row["code"]) + place_faults(row["stored"]):
            faults.append("%s \"%s\": %s" % (row["code"], row["stored"], fault))
    if faults:
        raise TableError("rows break the table's rules:\n" + "\n".join(faults))
    rows.sort(key=lambda row: (collation_key(row["stored"]), row["code"]))
    count_short_forms(rows)
    return rows, shortened


TOKEN = re.compile(r"[^ ,()-]+")


def count_short_forms(rows):
    """Which customary short forms of words and districts stand in the table:
    a short form counts as used where a row shows it for a word of the
    row's uncut text that the row no longer shows."""
    words = {short: [] for short in set(reviewed.WORD_SHORT.rows.values())}
    for word, short in reviewed.WORD_SHORT.rows.items():
        words[short].append(word)
    for row in rows:
        if row["text"] == row["uncut"]:
            continue
        shown, uncut = Counter(TOKEN.findall(row["text"])), Counter(TOKEN.findall(row["uncut"]))
        for short in set(shown) & set(words):
            for word in words[short]:
                if uncut[word] > shown[word]:
                    reviewed.WORD_SHORT.use(word)
        for district, short in reviewed.DISTRICT_SHORT.rows.items():
            if short in row["text"] and district in row["uncut"] and district not in row["text"]:
                reviewed.DISTRICT_SHORT.use(district)


def write_entries(rows, path):
    lines = ['POSTAL_ENTRY("%s", "%s")\n' % (row["code"], row["stored"]) for row in rows]
    with open(path, "w", encoding="utf-8", newline="\n") as handle:
        handle.writelines(lines)


def read_entries(text):
    """(code, stored place) of every row of a table file."""
    return re.findall(r'^POSTAL_ENTRY\("([0-9]{5})", "(.*)"\)$', text, re.M)


def previous_table(path=None, catalogue=None):
    """The rows of the table that this one replaces, and what it is: the
    given file, or the committed table at the catalogue's previous commit."""
    if path is not None:
        with open(path, encoding="utf-8") as handle:
            return read_entries(handle.read()), os.path.basename(path)
    catalogue = catalogue or read_catalogue()
    try:
        text = subprocess.run(["git", "-C", REPOSITORY, "show",
                               "%s:%s" % (catalogue.previous_commit, catalogue.previous_path)],
                              capture_output=True, text=True, encoding="utf-8", check=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        raise TableError("the previous table (commit %s) cannot be read from git: %s; "
                         "give it with --previous" % (catalogue.previous_commit, error))
    return read_entries(text), "commit %s" % catalogue.previous_commit[:12]
