"""The table's figures for the report: entries and codes per country and per
first digit, how codes are shared between entries, what the place texts look
like.  Computed from the rows as (code, stored text, place); the report only
writes them."""

import re
from dataclasses import dataclass
from typing import Optional

from .record import visible

# A code's first digit tells its country: 1 to 7 the Czech Republic, 0, 8 and 9 Slovakia.
CZECH_DIGITS = "1234567"
CZECH, SLOVAK = "Czech Republic", "Slovak Republic"
COUNTRIES = (CZECH, SLOVAK)
DIGITS = "0123456789"

# How many entries a shared code has, grouped: (fewest, most) of each group;
# the last group has no upper bound, so that every shared code counts.
SHARING_GROUPS = ((2, 2), (3, 3), (4, 4), (5, 5), (6, 10), (11, 20), (21, 50), (51, 100),
                  (101, 999), (1000, None))

# A post-office number at the end of a text ("Zvolen 1", "Praha 10").
OFFICE_NUMBER = re.compile(r" [0-9]{1,3}$")
QUALIFIER = re.compile(r"\(([^)]*)\)")


def country_of(code):
    """The country that a code's first digit names."""
    return CZECH if code[0] in CZECH_DIGITS else SLOVAK


@dataclass(frozen=True)
class Count:
    """Entries (rows) and the distinct codes among them."""
    entries: int
    codes: int


@dataclass(frozen=True)
class TableCounts:
    """How many entries and codes the table has, and where."""
    czech: Count               # rows whose code begins with 1 to 7
    slovak: Count              # rows whose code begins with 0, 8 or 9
    together: Count            # every row
    texts: int                 # distinct place texts (without the trailing blank)
    pairs: int                 # distinct (code, stored text) pairs
    wrong_country: tuple       # (code, stored text) of rows whose code's first digit names
    #                            the other country than the place's, in table order
    by_first_digit: tuple      # (digit, Count) for each digit 0 to 9
    lowest: str                # the lowest code
    lowest_texts: tuple        # the texts that bear it, sorted
    highest: str               # the highest code
    highest_texts: tuple       # the texts that bear it, sorted
    starting_00: int           # rows whose code begins with "00"


@dataclass(frozen=True)
class SharingGroup:
    """Codes whose number of entries lies between `fewest` and `most`."""
    fewest: int
    most: Optional[int]        # None: no upper bound
    codes: int                 # how many codes have that many entries


@dataclass(frozen=True)
class Sharing:
    """How codes are shared between entries, and texts between codes."""
    alone: int                 # codes borne by one entry
    shared: int                # codes borne by two entries or more
    shared_entries: int        # the entries of those shared codes together
    groups: tuple              # SharingGroup of each group that has a code, fewest first
    largest: tuple             # (code, sorted texts) of the codes with most entries, most first
    texts_with_several_codes: int  # texts borne by more than one entry


@dataclass(frozen=True)
class PlaceTexts:
    """What the distinct place texts look like."""
    shortest_length: int       # visible characters of the shortest text
    longest_length: int        # visible characters of the longest text
    shortest: tuple            # the texts of the shortest length, sorted
    longest: tuple             # the texts of the longest length, sorted
    ending_in_letter: int      # texts whose last character is neither a digit, ")" nor "."
    ending_in_digit: int
    ending_in_parenthesis: int
    ending_in_point: int
    rows_with_trailing_blank: int  # rows stored with the blank after ")" or "."
    rows: int                  # every row
    qualified: int             # texts with a qualifier in parentheses
    qualifiers: int            # distinct qualifiers
    commonest_qualifiers: tuple  # (qualifier, texts) most texts first, then by qualifier
    single_word: int           # texts without a blank
    with_office_number: int    # texts ending in a post-office number


def table_counts(rows):
    """TableCounts of the rows, (code, stored text, place) each."""
    def count(selected):
        return Count(len(selected), len({code for code, _, _ in selected}))

    czech = [row for row in rows if row[0][0] in CZECH_DIGITS]
    slovak = [row for row in rows if row[0][0] not in CZECH_DIGITS]
    lowest = min(code for code, _, _ in rows)
    highest = max(code for code, _, _ in rows)
    return TableCounts(
        czech=count(czech), slovak=count(slovak), together=count(rows),
        texts=len({visible(stored) for _, stored, _ in rows}),
        pairs=len({(code, stored) for code, stored, _ in rows}),
        wrong_country=tuple((code, stored) for code, stored, place in rows
                            if (code[0] in CZECH_DIGITS) != (place.country == "CZ")),
        by_first_digit=tuple((digit, count([row for row in rows if row[0][0] == digit]))
                             for digit in DIGITS),
        lowest=lowest,
        lowest_texts=tuple(sorted({visible(stored) for code, stored, _ in rows if code == lowest})),
        highest=highest,
        highest_texts=tuple(sorted({visible(stored) for code, stored, _ in rows if code == highest})),
        starting_00=sum(1 for code, _, _ in rows if code.startswith("00")))


def sharing(rows, largest=3):
    """Sharing of the rows; `largest` codes with most entries are named."""
    by_code, by_text = {}, {}
    for code, stored, _ in rows:
        by_code.setdefault(code, []).append(visible(stored))
        by_text.setdefault(visible(stored), []).append(code)
    shared = {code: texts for code, texts in by_code.items() if len(texts) > 1}
    groups = []
    for fewest, most in SHARING_GROUPS:
        n = sum(1 for texts in shared.values()
                if fewest <= len(texts) and (most is None or len(texts) <= most))
        if n:
            groups.append(SharingGroup(fewest, most, n))
    most_shared = sorted(shared.items(), key=lambda item: (-len(item[1]), item[0]))[:largest]
    return Sharing(
        alone=sum(1 for texts in by_code.values() if len(texts) == 1),
        shared=len(shared),
        shared_entries=sum(len(texts) for texts in shared.values()),
        groups=tuple(groups),
        largest=tuple((code, tuple(sorted(texts))) for code, texts in most_shared),
        texts_with_several_codes=sum(1 for codes in by_text.values() if len(codes) > 1))


def place_texts(rows, commonest=5):
    """PlaceTexts of the rows; the `commonest` qualifiers are named."""
    texts = {visible(stored) for _, stored, _ in rows}
    lengths = sorted(len(text) for text in texts)
    ends = {"letter": 0, "digit": 0, ")": 0, ".": 0}
    for text in texts:
        last = text[-1]
        ends[last if last in ")." else ("digit" if last.isdigit() else "letter")] += 1
    qualifiers = {}
    qualified = [text for text in texts if " (" in text]
    for text in qualified:
        qualifier = QUALIFIER.search(text).group(1)
        qualifiers[qualifier] = qualifiers.get(qualifier, 0) + 1
    return PlaceTexts(
        shortest_length=lengths[0], longest_length=lengths[-1],
        shortest=tuple(sorted(text for text in texts if len(text) == lengths[0])),
        longest=tuple(sorted(text for text in texts if len(text) == lengths[-1])),
        ending_in_letter=ends["letter"], ending_in_digit=ends["digit"],
        ending_in_parenthesis=ends[")"], ending_in_point=ends["."],
        rows_with_trailing_blank=sum(1 for _, stored, _ in rows if stored.endswith(" ")),
        rows=len(rows),
        qualified=len(qualified), qualifiers=len(qualifiers),
        commonest_qualifiers=tuple(sorted(qualifiers.items(),
                                          key=lambda item: (-item[1], item[0]))[:commonest]),
        single_word=sum(1 for text in texts if " " not in text),
        with_office_number=sum(1 for text in texts if OFFICE_NUMBER.search(text)))
