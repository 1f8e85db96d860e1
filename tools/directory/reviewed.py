"""The tool's reviewed tables: facts that no list gives in a usable form,
each in a file of data/ with one row per fact and the reason it is there.

Every table keeps count of how its rows served the last build: looked up,
used, or outranked by a stronger source.  The report lists every table with
those figures, so that a row that no longer does anything shows."""

import csv
import os

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


class ReviewedTable:
    """A reviewed table: its rows by key, each with its value and reason."""

    def __init__(self, file, key_columns, value_columns):
        self.file = file
        self.rows = {}
        self.looked_up, self.used, self.outranked = set(), set(), set()
        with open(os.path.join(DATA, file), encoding="utf-8", newline="") as handle:
            lines = [line for line in handle.read().splitlines() if not line.startswith("#")]
        for number, row in enumerate(csv.DictReader(lines), start=2):
            if not row.get("reason"):
                raise ValueError("%s: a row without its reason: %s" % (file, dict(row)))
            key = tuple(row[c] for c in key_columns)
            value = tuple(row[c] for c in value_columns)
            key = key[0] if len(key) == 1 else key
            value = value[0] if len(value) == 1 else value
            if key in self.rows:
                raise ValueError("%s: %s stands twice" % (file, key))
            self.rows[key] = value

    def __contains__(self, key):
        self.looked_up.add(key)
        return key in self.rows

    def __getitem__(self, key):
        self.looked_up.add(key)
        return self.rows[key]

    def get(self, key, default=None):
        """The value of a key, counted as looked up (not yet as used)."""
        self.looked_up.add(key)
        return self.rows.get(key, default)

    def use(self, key):
        """The value of a key that the build takes."""
        self.looked_up.add(key)
        self.used.add(key)
        return self.rows[key]

    def outrank(self, key):
        self.looked_up.add(key)
        self.outranked.add(key)

    def items(self):
        return self.rows.items()

    def keys(self):
        return self.rows.keys()

    def figures(self):
        """(rows, used, outranked, looked up and not needed, never looked up)."""
        keys = set(self.rows)
        used = keys & self.used
        outranked = (keys & self.outranked) - used
        looked = keys & self.looked_up
        return (len(keys), len(used), len(outranked), len(looked - used - outranked),
                len(keys - looked))


SK_NAME_CORRECTIONS = ReviewedTable("sk_name_corrections.csv", ["name"], ["read_as", "houses"])
SK_LONG_NAME_CORRECTIONS = ReviewedTable("sk_long_name_corrections.csv", ["long_name"], ["read_as"])
BRATISLAVA_QUARTERS = ReviewedTable("bratislava_quarters.csv", ["borough", "code"], ["reason"])
BOROUGHS = ReviewedTable("boroughs.csv", ["city", "borough"], ["reason"])
TOWN_CENTRES = ReviewedTable("town_centres.csv", ["town"], ["centre"])
WORD_SHORT = ReviewedTable("word_short.csv", ["word"], ["short"])
DISTRICT_SHORT = ReviewedTable("district_short.csv", ["district"], ["short"])
FIGURES_BEFORE = ReviewedTable("figures_before.csv", ["rule"], ["before", "table"])
TOOL_WORDS = ReviewedTable("tool_words.csv", ["meaning"], ["cs", "sk"])

ALL = [SK_NAME_CORRECTIONS, SK_LONG_NAME_CORRECTIONS, BRATISLAVA_QUARTERS, BOROUGHS, TOWN_CENTRES,
       WORD_SHORT, DISTRICT_SHORT, FIGURES_BEFORE, TOOL_WORDS]

# The two cities that stand by borough and post office, in the boroughs' file order.
SPLIT_CITIES = tuple(dict.fromkeys(city for city, _ in BOROUGHS.keys()))


def boroughs_of(city):
    return [borough for c, borough in BOROUGHS.keys() if c == city]


def forget_use():
    """Clears every table's counts before a build."""
    for table in ALL:
        table.looked_up, table.used, table.outranked = set(), set(), set()


def tool_word(meaning, country):
    """The tool's word for `meaning` in the language of a row of `country`."""
    cs, sk = TOOL_WORDS.use(meaning)
    return sk if country == "SK" else cs
