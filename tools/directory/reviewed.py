"""The tool's reviewed tables: facts that no list gives in a usable form,
each in a file of data/ with one row per fact and the reason it is there.

The report lists every table with how its rows served the build (use.py),
so that a row that no longer does anything shows."""

import csv
import os
from types import MappingProxyType

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


class ReviewedTable:
    """A reviewed table: its rows by key, each with its value; read-only.
    How its rows served a build is worked out afterwards (use.py)."""

    def __init__(self, file, key_columns, value_columns, kind=None):
        """`kind`: only the rows of that kind, where a file holds several."""
        self.file = file if kind is None else "%s (%ss)" % (file, kind)
        self.sources = {}
        rows = {}
        with open(os.path.join(DATA, file), encoding="utf-8", newline="") as handle:
            lines = [line for line in handle.read().splitlines() if not line.startswith("#")]
        for row in csv.DictReader(lines):
            if not row.get("reason"):
                raise ValueError("%s: a row without its reason: %s" % (file, dict(row)))
            if kind is not None and row["kind"] != kind:
                continue
            key = tuple(row[c] for c in key_columns)
            value = tuple(row[c] for c in value_columns)
            key = key[0] if len(key) == 1 else key
            value = value[0] if len(value) == 1 else value
            if key in rows:
                raise ValueError("%s: %s stands twice" % (file, key))
            rows[key] = value
            if "source" in row:
                self.sources[key] = row["source"]
        self.rows = MappingProxyType(rows)

    def __contains__(self, key):
        return key in self.rows

    def __getitem__(self, key):
        return self.rows[key]

    def get(self, key, default=None):
        return self.rows.get(key, default)

    def items(self):
        return self.rows.items()

    def keys(self):
        return self.rows.keys()


SK_NAME_CORRECTIONS = ReviewedTable("sk_name_corrections.csv", ["name"], ["read_as", "houses"])
SK_LONG_NAME_CORRECTIONS = ReviewedTable("sk_long_name_corrections.csv", ["long_name"], ["read_as"])
BRATISLAVA_QUARTERS = ReviewedTable("bratislava_quarters.csv", ["borough", "code"], ["reason"])
BOROUGHS = ReviewedTable("boroughs.csv", ["city", "borough"], ["reason"])
TOWN_CENTRES = ReviewedTable("town_centres.csv", ["town"], ["centre"])
# The one reviewed table of customary abbreviations: words, and the names of
# districts and municipalities.
WORD_SHORT = ReviewedTable("abbreviations.csv", ["full"], ["short"], kind="word")
DISTRICT_SHORT = ReviewedTable("abbreviations.csv", ["full"], ["short"], kind="name")
FIGURES_BEFORE = ReviewedTable("figures_before.csv", ["rule"], ["before", "table"])
TOOL_WORDS = ReviewedTable("tool_words.csv", ["meaning"], ["cs", "sk"])

ALL = [SK_NAME_CORRECTIONS, SK_LONG_NAME_CORRECTIONS, BRATISLAVA_QUARTERS, BOROUGHS, TOWN_CENTRES,
       WORD_SHORT, DISTRICT_SHORT, FIGURES_BEFORE, TOOL_WORDS]

# The two cities that stand by borough and post office, in the boroughs' file order.
SPLIT_CITIES = tuple(dict.fromkeys(city for city, _ in BOROUGHS.keys()))


def boroughs_of(city):
    return [borough for c, borough in BOROUGHS.keys() if c == city]


def tool_word(meaning, country):
    """The tool's word for `meaning` in the language of a row of `country`."""
    cs, sk = TOOL_WORDS[meaning]
    return sk if country == "SK" else cs
