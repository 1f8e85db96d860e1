"""How the Slovak lists write their names, read: "Municipality - Part",
double-barrelled names, remarks in a name, post offices, local names and
house numbers."""

import re
from collections import namedtuple

from .catalogue import SK_MUNICIPALITIES
from .names import clean, fold_name, numbered_office, without_remark
from .record import MAX_VISIBLE
from .reviewed import SK_LONG_NAME_CORRECTIONS, SK_NAME_CORRECTIONS, tool_word


def split_long_name(long_name):
    """'Abramová - Laclavá' as ('Abramová', 'Laclavá'); a municipality alone as (name, None)."""
    long_name = clean(long_name).split(", ")[0]     # "Riečka, ulica Nevoľné"
    long_name = long_name_corrected(long_name)
    if " - " in long_name:
        municipality, part = long_name.split(" - ", 1)
        if part[:1].islower() and part not in SK_NAME_CORRECTIONS:
            # "Sliač - kúpele": the spa of Sliač, one name (it need not lie
            # in the municipality it is named after).
            return "%s-%s" % (municipality, part), None
    else:
        municipality, part = long_name, None
    return without_remark(municipality), part


def long_name_corrected(long_name):
    """A whole name that carries its municipality in a remark, as the
    reviewed table reads it."""
    return SK_LONG_NAME_CORRECTIONS[long_name] if long_name in SK_LONG_NAME_CORRECTIONS \
        else long_name


def name_corrected(name):
    """A name cut short or with a remark in it, as the reviewed table reads it."""
    return SK_NAME_CORRECTIONS[name][0] if name in SK_NAME_CORRECTIONS else name


def houses_in_name(name):
    """The house numbers that a correction takes out of a name ("č. 107-110"),
    or None."""
    return SK_NAME_CORRECTIONS.get(name, (None, ""))[1] or None


def corrected(findings, source, name):
    """name_corrected, and the correction noted for the report."""
    fixed = name_corrected(name)
    if fixed != name:
        houses = houses_in_name(name)
        findings.notes.append((source, name, "read as \"%s\"%s" % (
            fixed, "" if houses is None else ", a code for the houses %s" % houses)))
    return fixed


def list_places_of_row(places, long_name, municipality_names):
    """The places that a municipality-list row names as written: a
    municipality, or "Municipality - Part" where the municipality is one."""
    long_name = long_name_corrected(long_name)
    if " - " not in long_name:
        name = name_corrected(long_name)
        name = without_remark(re.sub(r" \(.*\)$", "", name.split(", ")[0]))
        places.list_place(name, name)
        return
    municipality, part = [clean(x) for x in long_name.split(" - ", 1)]
    if any(fold_name(municipality) == name for name, _ in municipality_names):
        places.list_place(name_corrected(part), municipality)
        joined = "%s-%s" % (municipality, part)
        places.list_place(joined, joined)


def read_double_name(findings, long_name, okres, code, municipality, part, official_parts,
                     municipality_names, own_codes):
    """Reads "Municipality - Part" against the parts list, where the first
    name is no municipality of the district or the two make one name:

    - a double-barrelled place that the list writes in both orders is the
      one part or municipality that the official lists name with a hyphen
      ("Vieska-Bezdedov", a part of Púchov; "Krivosúd-Bodovka");
    - "Lieskov - Podskalie": the part of the municipality of the district
      whose name holds the first name and whose codes hold the row's code
      (Dolný Lieskov), or the municipality that the second name is.
    """
    if part is None or " - " not in long_name:
        return municipality, part
    first, second = [clean(x) for x in long_name.split(" - ", 1)]
    first_is_municipality = (fold_name(first), okres) in municipality_names
    for joined in ("%s-%s" % (first, second), "%s-%s" % (second, first)):
        hosts = official_parts.get(fold_name(joined), set())
        if len(hosts) == 1 and (not first_is_municipality or next(iter(hosts)) == first):
            host = next(iter(hosts))
            findings.notes.append((SK_MUNICIPALITIES, long_name,
                              "read as \"%s - %s\" (the parts list's name)" % (host, joined)))
            return host, joined
        if (fold_name(joined), okres) in municipality_names and not first_is_municipality:
            findings.notes.append((SK_MUNICIPALITIES, long_name,
                              "read as \"%s\" (the municipality's name)" % joined))
            return joined, None
    if first_is_municipality:
        return municipality, part
    if (fold_name(second), okres) in municipality_names:
        findings.notes.append((SK_MUNICIPALITIES, long_name, "read as \"%s\" (a municipality of "
                                                        "the district)" % second))
        return second, None
    hosts = sorted(name for (name_folded, district) in municipality_names
                   for name in [name_folded] if district == okres
                   and fold_name(first) in name.split() and name != fold_name(first))
    hosts = [name for name, codes in own_codes.items()
             if fold_name(name) in hosts and code in codes]
    if len(hosts) == 1:
        findings.notes.append((SK_MUNICIPALITIES, long_name,
                          "read as \"%s - %s\" (the municipality of the district with "
                          "that name and code)" % (hosts[0], second)))
        return hosts[0], second
    return municipality, part


# The municipality that a row names a part of, and its district.
Host = namedtuple("Host", "name okres")


def part_of_another(name, okres, code, official_parts, own_codes, parts):
    """The municipality whose official part a municipality-list row names
    under another district, where the row's code is that municipality's
    (a Host; None when it is not so).  `parts` maps a folded part
    name to its (municipality, district) rows of the parts list."""
    for host, host_okres in parts.get(fold_name(name), ()):
        if host != name and host_okres != okres and code in own_codes.get(host, set()):
            return Host(host, host_okres)
    return None


def office_of(findings, source, full, short, raw_code):
    """The post office of a row: its full name where the list gives one (the
    short column abbreviates, and once names another office)."""
    full, short = clean(full), clean(short)
    if full and numbered_office(full) and numbered_office(short) \
            and full.rsplit(" ", 1)[1] != short.rsplit(" ", 1)[1]:
        findings.notes.append((source, "%s %s" % (short, raw_code),
                          "the full name says %s; taken as %s" % (full, full)))
    return full or short


def local_names(municipality, local_in_name, remark):
    """The local names that a row of the multi-code list gives its code:
    "Obec - časť X" and the comma-separated names of the remark column,
    without the municipality's own name."""
    names = [local_in_name] if local_in_name else []
    for name in remark.split(","):
        name = clean(name)
        if name.startswith(municipality + " - "):
            name = name[len(municipality) + 3:]
        if name:
            names.append(name)
    return [name for name in names if name != municipality]


def certain_houses(municipality, houses):
    """The qualifier of a code that the multi-code list gives only to certain
    house numbers ("č. 659"), or None where it gives the code no houses of
    their own (the reader's `houses`).  A list too long to show reads
    "niektoré č." (the list is Slovak)."""
    if houses is None:
        return None
    text = re.sub(r"\s*-\s*", "-", houses)
    if re.fullmatch(r"[0-9]+(-[0-9]+)?", text) and len("%s (č. %s)" % (municipality, text)) <= MAX_VISIBLE:
        return "č. " + text
    return tool_word("some numbers", "SK")
