"""The stages from the lists to the table, in order: read every list of
the catalogue; make the places of each country's lists; settle them; make
their rows; keep the record rules and put the rows in table order.  Each
stage reads what the one before made; the result of a build is one
read-only Build."""

import csv
import os
import re
import subprocess
from dataclasses import dataclass

from .catalogue import check_sums, read_catalogue
from .cities import read_quarters
from .czech import places_from_czech_list
from .findings import Findings
from .order import collation_key
from .readers import READERS, ListError
from .record import code_faults, place_faults
from .registry import Places
from .settle import settle
from .slovak import (places_from_sk_municipalities, places_from_sk_parts,
                     places_from_sk_several_codes, street_offices)
from .slovak_index import index_slovak_lists
from .principles import assign_texts

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class TableError(Exception):
    pass


@dataclass(frozen=True)
class Build:
    """What a build made, stage by stage."""
    catalogue: object    # the lists as the catalogue names them (catalogue.Catalogue)
    lists: dict          # role -> the list's records, as its reader gives them
    sk: object           # look-ups over the Slovak lists (slovak_index.SlovakIndex)
    places: Places       # every place of the lists, settled and frozen
    findings: Findings   # what the build found besides the rows
    standing: list       # the places that stand in the table, in key order
    rows: list           # Row, in table order
    shortened: dict      # keys of the places whose text was shortened
    given_way: frozenset  # keys of places that a municipality's text leaves without a row
    choices: tuple       # principles.Choice of every row: its defects and what it gave way to
    dropped: tuple       # (Row, why) of the rows that no principle needs


def read_lists(folder, catalogue):
    """Every list that the catalogue names, read from `folder` once its
    SHA-256 is the catalogue's: role -> records."""
    missing = [source.file for source in catalogue.lists
               if not os.path.isfile(os.path.join(folder, source.file))]
    if missing:
        raise TableError("the lists %s are not in %s" % (", ".join(missing), os.path.abspath(folder)))
    check_sums(catalogue, folder)
    lists = {}
    for source in catalogue.lists:
        try:
            lists[source.role] = READERS[source.role](os.path.join(folder, source.file))
        except (OSError, UnicodeError, csv.Error, ValueError) as error:
            raise ListError("%s: %s" % (source.file, error))
    return lists


def make_places(lists, catalogue):
    """The places that each country's lists give, with their codes and parts."""
    findings = Findings()
    places = Places(findings)
    places_from_czech_list(lists, places, findings)
    sk = index_slovak_lists(lists, catalogue, places, findings)
    street_offices(sk, places, findings)
    places_from_sk_municipalities(lists, sk, places, findings)
    places_from_sk_several_codes(lists, sk, places, findings)
    places_from_sk_parts(lists, sk, places, findings)
    read_quarters(lists, sk, places, findings)
    return sk, places, findings


def build(folder, catalogue=None):
    """The whole build from the lists in `folder`, as `catalogue` (by
    default tools/directory/catalogue.toml) names them."""
    catalogue = catalogue or read_catalogue()
    lists = read_lists(folder, catalogue)
    sk, places, findings = make_places(lists, catalogue)
    standing = settle(sk, places, findings)
    texts = assign_texts(standing)
    if texts.problems:
        raise TableError("\n".join(texts.problems))
    rows = in_table_order(texts.rows)
    return Build(catalogue, lists, sk, places, findings, standing, rows, texts.shortened,
                 texts.given_way, texts.choices, texts.dropped)


def in_table_order(rows):
    """The rows that keep the record rules, in table order; a row that breaks
    one stops the build."""
    faults = []
    for row in rows:
        for fault in code_faults(row.code) + place_faults(row.stored):
            faults.append("%s \"%s\": %s" % (row.code, row.stored, fault))
    if faults:
        raise TableError("rows break the table's rules:\n" + "\n".join(faults))
    return sorted(rows, key=lambda row: (collation_key(row.stored), row.code))


def write_entries(rows, path):
    lines = ['POSTAL_ENTRY("%s", "%s")\n' % (row.code, row.stored) for row in rows]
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
