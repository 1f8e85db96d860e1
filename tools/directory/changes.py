"""What changed against the table that this one replaces, for the report:
rows added and removed, texts whose codes changed, texts renamed, texts new
and texts gone, per country.  A row is a (code, text) pair; the report only
writes the result."""

from collections import Counter
from dataclasses import dataclass

from .figures import COUNTRIES, country_of
from .record import visible


@dataclass(frozen=True)
class CodesChanged:
    """A text in both tables whose codes differ."""
    text: str
    old: tuple         # its codes before, sorted
    new: tuple         # its codes now, sorted


@dataclass(frozen=True)
class Renamed:
    """A text gone whose codes are exactly those of one new text, and of no
    other gone text: the same place under a new text."""
    old: str           # the text before
    new: str           # the text now
    codes: tuple       # the codes of both, sorted


@dataclass(frozen=True)
class CountryChanges:
    """What changed among one country's rows (a row's country is its code's;
    a text's, that of its lowest code before or now)."""
    country: str
    rows_added: int          # (code, text) pairs now and not before
    rows_removed: int        # (code, text) pairs before and not now
    codes_changed: tuple     # CodesChanged, by text
    renamed: tuple           # Renamed, by old text
    new_texts: tuple         # (text, code) of texts not in the old table and no rename's, sorted
    gone_texts: tuple        # (text, code) of texts not in the new table and no rename's, sorted


@dataclass(frozen=True)
class Changes:
    """The table against the one it replaces."""
    entries_before: int      # rows of the old table
    entries_now: int         # rows of the new table
    countries: tuple         # CountryChanges of each country, Czech first


def codes_by_text(pairs):
    """{text: set of codes} of (code, text) pairs."""
    found = {}
    for code, text in pairs:
        found.setdefault(text, set()).add(code)
    return found


def name_and_qualifier(text):
    """"Chlum (Maršovice)" as ("Chlum", "Maršovice"); "Aš" as ("Aš", None)."""
    if not text.endswith(")") or " (" not in text:
        return text, None
    name, qualifier = text.split(" (", 1)
    return name, qualifier[:-1]


def one_place(old, new):
    """Two texts that can name one place: their names begin with the same
    word ("Brno-Královo Pole (Černá)", "Brno-Královo P. (Černá P.)"), or
    they stand with the same parentheses, or both with none ("Stará Ves
    (Kolín)", "Nová Ves (Kolín)")."""
    (old_name, old_qualifier), (new_name, new_qualifier) = map(name_and_qualifier, (old, new))
    return old_name.split(" ")[0] == new_name.split(" ")[0] or old_qualifier == new_qualifier


def renames(gone, new):
    """{old text: new text} where a gone text's codes are exactly the codes of
    one new text and of no other gone text, and the two can name one place
    (one_place).  `gone` and `new` map texts to their codes."""
    gone_sets = Counter(frozenset(codes) for codes in gone.values())
    new_by_set = {}
    for text, codes in new.items():
        new_by_set.setdefault(frozenset(codes), []).append(text)
    found = {}
    for text, codes in gone.items():
        codes = frozenset(codes)
        if gone_sets[codes] == 1 and len(new_by_set.get(codes, ())) == 1 \
                and one_place(text, new_by_set[codes][0]):
            found[text] = new_by_set[codes][0]
    return found


def compare(previous, current):
    """Changes from `previous` to `current`, each a list of (code, stored text)."""
    old = {(code, visible(stored)) for code, stored in previous}
    now = {(code, visible(stored)) for code, stored in current}
    old_codes, new_codes = codes_by_text(old), codes_by_text(now)
    changed = [CodesChanged(text, tuple(sorted(old_codes[text])), tuple(sorted(new_codes[text])))
               for text in sorted(old_codes)
               if text in new_codes and old_codes[text] != new_codes[text]]
    gone = {text: codes for text, codes in old_codes.items() if text not in new_codes}
    new = {text: codes for text, codes in new_codes.items() if text not in old_codes}
    renamed = renames(gone, new)
    renamed_to = set(renamed.values())
    added, removed = now - old, old - now
    countries = []
    for country in COUNTRIES:
        countries.append(CountryChanges(
            country=country,
            rows_added=sum(1 for code, _ in added if country_of(code) == country),
            rows_removed=sum(1 for code, _ in removed if country_of(code) == country),
            codes_changed=tuple(move for move in changed
                                if country_of(min(move.old + move.new)) == country),
            renamed=tuple(Renamed(text, renamed[text], tuple(sorted(gone[text])))
                          for text in sorted(renamed)
                          if country_of(min(gone[text])) == country),
            new_texts=tuple(sorted((text, code) for code, text in added
                                   if country_of(code) == country and text in new
                                   and text not in renamed_to)),
            gone_texts=tuple(sorted((text, code) for code, text in removed
                                    if country_of(code) == country and text in gone
                                    and text not in renamed))))
    return Changes(len(previous), len(current), tuple(countries))
